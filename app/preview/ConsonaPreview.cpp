/*
 * Runs the preview window, which shows the current picture or drawing coloured with the scheme and
 * lets the user open, save, print, zoom, pan, pick colours and fill areas. The document object
 * doc_ holds the picture, its places, zoom, undo history and colouring, and this class only routes
 * user actions to it and paints what it returns. Three child tool windows are owned here: the
 * coloration-area popup, the colour picker and the screen picker. While any of them is open the
 * preview is disabled, and each reports back through a message that OnMessage matches against that
 * window's own handle before acting. Scroll offsets are kept loosely and are replaced at every
 * paint by the values Placement computes, so handlers may set them past the picture's edges.
 */
#include "ConsonaPreview.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "ControlImages.h"
#include "ControlMessages.h"
#include "PreviewMessages.h"
#include "ProjectNames.h"
#include "SchemeExtraction.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/MetaCanvas.h"
#include "ui/Palette.h"
#include "ui/PopupMenu.h"
#include "ui/Print.h"

namespace {

// The title of every message box the preview raises.
const char kCaption[] = "Preview";

// The preview menu, opened by the menu button and by a right click.
enum MenuId {
    kMenuOpen = 32798,
    kMenuClose = 32819,
    kMenuSave = 32799,
    kMenuSaveAs = 32800,
    kMenuRefresh = 32813,
    kMenuSelectArea = 32818,
    kMenuSample = 32801,
    kMenuPrint = 32820,
    kMenuPrintPreview = 32821,
    kMenuUndo = 32822,
    kMenuRedo = 32823,
    kMenuSchemeFromPicture = 32824
};
// Empty entries are separators. Which commands are enabled is decided each time the menu opens, in
// ShowMenu.
const std::vector<ui::MenuEntry> kMenu = {ui::MenuEntry::Command(kMenuUndo, "&Undo\tCtrl+Z"),
    ui::MenuEntry::Command(kMenuRedo, "&Redo\tCtrl+Shift+Z"), ui::MenuEntry{},
    ui::MenuEntry::Command(kMenuOpen, "&Open"), ui::MenuEntry::Command(kMenuClose, "&Close"),
    ui::MenuEntry::Command(kMenuSave, "&Save"), ui::MenuEntry::Command(kMenuSaveAs, "Save &As"), ui::MenuEntry{},
    ui::MenuEntry::Command(kMenuRefresh, "Re&fresh Coloration"),
    ui::MenuEntry::Command(kMenuSelectArea, "Select The Coloration Ar&ea"),
    ui::MenuEntry::Command(kMenuSchemeFromPicture, "Sc&heme From Picture"), ui::MenuEntry{},
    ui::MenuEntry::Command(kMenuSample, "Sample &Load"), ui::MenuEntry::Command(kMenuPrintPreview, "Print Pre&view"),
    ui::MenuEntry::Command(kMenuPrint, "&Print")};
// The popup opens 420 pixels wide, centred over the preview, 20 pixels below its top.
constexpr int kPopupWidth = 420, kPopupDrop = 20;
// Room for the popup's title bar and frame above and below its client.
constexpr int kPopupFrame = 40;
constexpr ui::Point kMenuAt{328, 15};
// Style for the toolbar's child controls.
constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
// The toolbar: four tool buttons in one group, Rotate and the menu button.
constexpr ui::Rect kToolRects[4] = {{5, 5, 32, 32}, {31, 5, 57, 32}, {56, 5, 82, 32}, {81, 5, 108, 32}};
// Each tool's image pair in the order of kToolRects, so index 0 is the hand (pan), 1 zoom, 2
// picker and 3 bucket, matching tool_ values used in OnMouseDown.
constexpr const char* kToolImages[4][2] = {
    {"HAND_ON", "HAND_OFF"}, {"ZOOM_ON", "ZOOM_OFF"}, {"PICKER_ON", "PICKER_OFF"}, {"BUCKET_ON", "BUCKET_OFF"}};
constexpr ui::Rect kRotateRect{355, 5, 425, 32}, kMenuRect{430, 8, 454, 28};
// The colour picker opens from 30 to 376 pixels right and 30 to 270 pixels
// below the preview's top-left corner.
constexpr ui::Point kPickerAt{30, 30};

// The open dialog lists what the preview reads; Save As what it writes.
const std::vector<ui::FileFilter> kOpenFilters = {
    {"All Supported image types", "*.bmp;*.gif;*.tga;*.tif;*.tiff;*.jpg;*.jpeg;*.jpe;*.png;*.emf;*.wmf;*.cmf"},
    {"Microsoft Bitmap Files (*.bmp)", "*.bmp"}, {"CompuServe GIF Files (*.gif)", "*.gif"},
    {"Targa Files (*.tga)", "*.tga"}, {"Tiff Files (*.tif)", "*.tif;*.tiff"},
    {"Jpeg Files (*.jpe, *.jpg, *.jpeg)", "*.jpe;*.jpg;*.jpeg"}, {"PNG Files (*.png)", "*.png"},
    {"Enhanced Metafile (*.emf)", "*.emf"}, {"Windows Metafile (*.wmf)", "*.wmf"},
    {"Tintonia Drawing Collection (*.cmf)", "*.cmf"}};
// The formats written for a raster picture, as opposed to kDrawingSaveFilters, which leads with
// the two metafile types.
const std::vector<ui::FileFilter> kSaveFilters = {{"Microsoft Bitmap Files (*.bmp)", "*.bmp"},
    {"CompuServe GIF Files (*.gif)", "*.gif"}, {"Jpeg Files (*.jpe, *.jpg, *.jpeg)", "*.jpe;*.jpg;*.jpeg"},
    {"Targa Files (*.tga)", "*.tga"}, {"PNG Files (*.png)", "*.png"}, {"Tiff Files (*.tif)", "*.tif;*.tiff"}};
// A drawing is saved as a drawing first, or as any of the raster formats.
const std::vector<ui::FileFilter> kDrawingSaveFilters = {{"Enhanced Metafile (*.emf)", "*.emf"},
    {"Windows Metafile (*.wmf)", "*.wmf"}, {"Microsoft Bitmap Files (*.bmp)", "*.bmp"},
    {"CompuServe GIF Files (*.gif)", "*.gif"}, {"Jpeg Files (*.jpe, *.jpg, *.jpeg)", "*.jpe;*.jpg;*.jpeg"},
    {"Targa Files (*.tga)", "*.tga"}, {"PNG Files (*.png)", "*.png"}, {"Tiff Files (*.tif)", "*.tif;*.tiff"}};

// True only for the raster types also listed in kOpenFilters; emf, wmf and cmf are left to
// IsMetafile, so a drop is accepted if either test passes.
bool IsRasterPicture(const std::string& path)
{
    const std::string ext = PictureExtension(path);
    for (const char* e : {"bmp", "gif", "tga", "tif", "tiff", "jpg", "jpeg", "jpe", "png"}) {
        if (ext == e)
            return true;
    }
    return false;
}

bool IsMetafile(const std::string& path) { return IsMetafilePath(path); }

std::string WithoutExtension(const std::string& path)
{
    // Only a dot in the last path component counts: for "/a/b.c/file" the dot lies before the last
    // slash, so the path is returned whole, while "/a/pic.png" becomes "/a/pic".
    const size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

}  // namespace

// Builds the toolbar. The four tools form one radio group, closed by kGroupEnd on the last, so
// checking one unchecks the others.
void CConsonaPreview::OnCreate()
{
    for (int i = 0; i < 4; ++i) {
        tools_[size_t(i)].Create(kToolRects[i], this, kChildVisible,
            CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 3 ? CsCheckCtrl::kGroupEnd : 0));
        tools_[size_t(i)].SetImages(&ControlImage(kToolImages[i][0]), &ControlImage(kToolImages[i][1]), nullptr);
    }
    // Shows the current tool_ as checked, which may have been set through SetTool before the
    // controls existed.
    tools_[size_t(tool_)].SetState(1, true);
    rotate_.Create(kRotateRect, this, kChildVisible);
    rotate_.SetImages(&ControlImage("ROTATE_ON"), &ControlImage("ROTATE_OFF"), nullptr);
    menu_.Create(kMenuRect, this, kChildVisible);
    menu_.SetImages(&ControlImage("MENU_ON"), &ControlImage("MENU_OFF"), nullptr);
}

void CConsonaPreview::SetTool(int tool)
{
    // Clamps to the four tools, so any value outside 0..3 selects the nearest end. The check box
    // is only touched once OnCreate has made it.
    tool_ = std::clamp(tool, 0, 3);
    if (tools_[size_t(tool_)].IsCreated())
        tools_[size_t(tool_)].SetState(1, true);
    Invalidate();
}

// Opens the fill-colour picker at kPickerAt below the client's top-left corner, converted to
// screen pixels. A second call while it is open does nothing.
void CConsonaPreview::OpenColourPicker()
{
    if (picker_)
        return;
    const ui::Point corner = ClientToScreen({0, 0});
    picker_ = std::make_unique<CColorPicker>();
    const ui::Rect at{corner.x + kPickerAt.x, corner.y + kPickerAt.y, corner.x + kPickerAt.x + CColorPicker::kWidth,
        corner.y + kPickerAt.y + CColorPicker::kHeight};
    // If the picker cannot open it is dropped and the preview stays enabled; otherwise the preview
    // is disabled until CloseColourPicker, reached through WM_PREVIEW_PICKED.
    if (!picker_->Open(at, this, paintColour_)) {
        picker_.reset();
        return;
    }
    EnableWindow(false);
}

void CConsonaPreview::CloseColourPicker()
{
    if (!picker_)
        return;
    picker_->Destroy();
    picker_.reset();
    EnableWindow(true);
}

// Starts picking a colour anywhere on the screen; the result or a cancel arrives as
// WM_PREVIEW_SCREENPICK, which destroys the picker and enables the preview again.
void CConsonaPreview::OpenScreenPicker()
{
    if (screenPicker_)
        return;
    screenPicker_ = std::make_unique<CFreePicker>();
    // A screen that cannot be read has been reported and cancelled already.
    if (!screenPicker_->Open(this, screenReader_)) {
        screenPicker_.reset();
        return;
    }
    EnableWindow(false);
}

// Keeps the scheme for later loads and pushes it to the document and to an open popup, so both
// recolour at once.
void CConsonaPreview::SetSchemeColors(const SchemeColors& colors, int count)
{
    colors_ = colors;
    count_ = count;
    // The places are ordered by luminance on the monitor the user set up.
    if (Shell().setup)
        monitor_ = Shell().setup->monitor;
    doc_.SetSchemeColors(colors.data(), count);
    if (popup_)
        popup_->SetSchemeColors(colors.data(), count);
    Invalidate();
}

// The filter is run over the pixels just before they are drawn (see OnPaint), so it changes only
// what is shown, never the document.
void CConsonaPreview::SetViewFilter(std::function<void(uint32_t*, size_t)> filter)
{
    viewFilter_ = std::move(filter);
    Invalidate();
}

// Asks about unsaved changes. Returns false only on Cancel, which callers take as stopping what
// they were about to do; No and Yes both go on, Yes first running SaveAs.
bool CConsonaPreview::SavePrompt()
{
    if (!doc_.HasPicture() || !doc_.Modified())
        return true;
    const int answer = ui::MessageBox(
        this, doc_.Path() + " is changed. Do you want to save it?", kCaption, ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION);
    if (answer == ui::IDCANCEL)
        return false;
    if (answer == ui::IDYES)
        SaveAs();
    return true;
}

// The popup is closed before loading because it holds a reference to the old picture; after a
// successful load it is reopened for the new one.
bool CConsonaPreview::OpenFile(const std::string& path)
{
    // The popup works on the picture shown: it goes before another is read.
    ClosePopup();
    if (!LoadFile(path))
        return false;
    SelectColorationArea();
    return true;
}

// Shows a project's picture without opening the popup. An empty path, or the path already shown,
// counts as done and nothing is reloaded.
bool CConsonaPreview::ShowProjectPicture(const std::string& path)
{
    if (path.empty() || (doc_.HasPicture() && doc_.Path() == path))
        return true;
    if (!SavePrompt())
        return false;
    ClosePopup();
    return LoadFile(path);
}

// Shared by every way of opening: reads the file, reports an error or a note, then gives the new
// picture the scheme, a fitting zoom and a fresh scroll position.
bool CConsonaPreview::LoadFile(const std::string& path)
{
    const FileResult r = doc_.Open(path);
    if (!r) {
        ui::MessageBox(this, r.error, kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return false;
    }
    if (!r.note.empty())
        ui::MessageBox(this, path + ": " + r.note, kCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
    // The document is given the scheme only after it is opened, so the new picture is coloured
    // with the current colours.
    doc_.SetSchemeColors(colors_.data(), count_);
    const ui::Rect client = ClientRect();
    // The zoom is fitted to the view, which is the client less the toolbar above and the status
    // bar below.
    doc_.SetZoom(FitZoom(doc_.Picture().image.Width(), doc_.Picture().image.Height(), client.Width(),
        client.Height() - kPreviewToolbarHeight - kPreviewStatusHeight));
    scrollX_ = scrollY_ = 0;
    readout_.clear();  // the last picture's colour under the pointer
    // The caption shows only the file name, the part after the last slash.
    SetWindowText(std::string("Preview Files - ") + path.substr(path.find_last_of('/') + 1));
    Invalidate();
    return true;
}

// Opens a picture from the sample folder set by OpenSample, after the save question.
void CConsonaPreview::SampleLoad()
{
    if (!SavePrompt())
        return;
    ui::FileDialogRequest request;
    request.title = "Open File";
    request.initialDir = sampleFolder_;
    request.filters = kOpenFilters;
    request.flags = ui::OFN_HIDEREADONLY | ui::OFN_PATHMUSTEXIST | ui::OFN_FILEMUSTEXIST;
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, request);
    if (chosen.ok)
        OpenFile(chosen.path);
}

// The sample folder is taken from the path, up to and including the last slash, even when nothing
// is then loaded. A picture already shown is never replaced here.
bool CConsonaPreview::OpenSample(const std::string& path)
{
    sampleFolder_ = path.substr(0, path.find_last_of('/') + 1);
    if (doc_.HasPicture() || !doc_.Open(path))
        return false;
    return LoadFile(path);
}

// Only picture types the preview reads are taken; any other drop returns false before the save
// question is asked.
bool CConsonaPreview::OpenDroppedFile(const std::string& path)
{
    if (!IsRasterPicture(path) && !IsMetafile(path))
        return false;
    // The dropped path is only taken once the question about the old picture is answered.
    if (!SavePrompt())
        return false;
    return OpenFile(path);
}

// Like SampleLoad, but the dialog starts at the current picture's path.
void CConsonaPreview::Open()
{
    if (!SavePrompt())
        return;
    ui::FileDialogRequest request;
    request.title = "Open File";
    request.initialPath = doc_.Path();
    request.filters = kOpenFilters;
    request.flags = ui::OFN_HIDEREADONLY | ui::OFN_PATHMUSTEXIST | ui::OFN_FILEMUSTEXIST;
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, request);
    if (chosen.ok)
        OpenFile(chosen.path);
}

// Writes the document under `path` and, on success, shows that file's name in the caption; on
// failure the caption is left as it was.
bool CConsonaPreview::WriteTo(const std::string& path)
{
    const FileResult r = doc_.Save(path);
    if (!r) {
        ui::MessageBox(this, r.error, kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return false;
    }
    SetWindowText(std::string("Preview Files - ") + path.substr(path.find_last_of('/') + 1));
    return true;
}

// Does nothing without a picture. Other pictures are written back under their own path.
void CConsonaPreview::Save()
{
    if (!doc_.HasPicture())
        return;
    // A drawing taken from a .cmf collection is saved under a name of its own.
    if (doc_.IsMetafile() && PictureExtension(doc_.Path()) == "cmf")
        SaveAs();
    else
        WriteTo(doc_.Path());
}

// Offers the drawing formats first for a metafile and only raster formats otherwise; a dismissed
// dialog writes nothing.
void CConsonaPreview::SaveAs()
{
    if (!doc_.HasPicture())
        return;
    ui::FileDialogRequest request;
    request.open = false;
    request.title = "Save File";
    // The document's path is left alone until a name is chosen.
    request.initialPath = WithoutExtension(doc_.Path());
    const bool drawing = doc_.IsMetafile();
    request.filters = drawing ? kDrawingSaveFilters : kSaveFilters;
    request.flags = ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT;
    // The dialog settles the name: a typed picture extension picks the format,
    // otherwise the chosen type's extension is added.
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, request);
    if (!chosen.ok)
        return;
    WriteTo(chosen.path);
}

namespace {
// One inch from the paper's corner, four inches wide, at any resolution.
ui::Rect PagePlace(int dpiX, int dpiY, int width, int height)
{
    // PrintPlacement decides the box; this only turns its left, top, width and height into a
    // rectangle.
    const PrintBox box = PrintPlacement(dpiX, dpiY, width, height);
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

// A print job is named by the picture's file name: the print dialog makes the
// name of a PDF to print to from it, in the home folder, which a whole path
// would turn into a folder that does not exist.
std::string JobName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
}  // namespace

// Prints the document's output image. A cancelled job is silent; any other failure is reported
// with the error text.
void CConsonaPreview::Print()
{
    if (!doc_.HasPicture())
        return;
    const ui::PrintResult r = ui::PrintImage(this, doc_.Output(), JobName(doc_.Path()), PagePlace);
    if (!r.printed && !r.cancelled)
        ui::MessageBox(this, "Printing failed: " + r.error, kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// The same as Print, but through the print preview.
void CConsonaPreview::PrintPreview()
{
    if (!doc_.HasPicture())
        return;
    const ui::PrintResult r = ui::PreviewPrint(this, doc_.Output(), JobName(doc_.Path()), PagePlace);
    if (!r.printed && !r.cancelled)
        ui::MessageBox(this, "Printing failed: " + r.error, kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// Closes the picture after the save question; Cancel leaves everything open.
void CConsonaPreview::Close()
{
    if (!SavePrompt())
        return;
    ClosePopup();
    doc_.Close();
    SetWindowText("Preview Files");
    Invalidate();
}

// Opens the coloration-area popup for the picture. Returns true if it is already open and false
// without a picture or if it fails to open.
bool CConsonaPreview::SelectColorationArea()
{
    if (!doc_.HasPicture())
        return false;
    if (popup_)
        return true;
    const ui::Image& reference = doc_.Reference();
    std::vector<ui::Region> places;
    std::vector<uint32_t> picked;
    // Each of the kPlaceCount places passes its current area and picked colour, so the popup
    // starts from what the picture already has.
    const SchemePlaces& slots = std::as_const(doc_).Places();
    for (int k = 0; k < kPlaceCount; ++k) {
        places.push_back(slots.At(k).applied);
        picked.push_back(slots.At(k).picked);
    }
    const ui::Rect outer = WindowRect();
    const int centre = (outer.left + outer.right) / 2;
    const ui::Point top = ClientToScreen({0, 0});
    // The popup fits the screen's work area with its title bar: on a low
    // screen a tall picture gets a smaller thumbnail, and the popup goes up.
    const ui::Rect area = ui::AvailableArea(top);
    // SizeFor(0, 0) is the popup's height without any thumbnail, so the thumbnail may use the work
    // area's height less the frame and those controls.
    const int chrome = CColorSchemeSelection::SizeFor(0, 0).height;
    SetThumbnailHeightLimit(area.Height() - kPopupFrame - chrome);
    const int pictureW = doc_.IsMetafile() ? doc_.Drawing().Width() : reference.Width();
    const int pictureH = doc_.IsMetafile() ? doc_.Drawing().Height() : reference.Height();
    const int height = CColorSchemeSelection::SizeFor(pictureW, pictureH).height;
    // Drops the popup kPopupDrop below the client's top, but keeps it inside the work area. For an
    // area from 0 to 1040, a popup 800 high and a client top at 400: 420 is clamped to 40..240,
    // giving 240. The max keeps the lower bound no larger than the upper when the popup is taller
    // than the area.
    const int y =
        std::clamp(top.y + kPopupDrop, area.top + kPopupFrame, std::max(area.top + kPopupFrame, area.bottom - height));
    // The popup is centred on the preview's outer frame and kPopupWidth wide; its height of 100 is
    // only a start, as Open sets its own.
    const ui::Rect at{centre - kPopupWidth / 2, y, centre + kPopupWidth / 2, y + 100};
    popup_ = std::make_unique<CColorSchemeSelection>(monitor_);
    bool opened = false;
    if (doc_.IsMetafile()) {
        // A drawing is picked on as read, its places as lists of objects.
        std::vector<std::vector<int>> objects;
        for (int k = 0; k < kPlaceCount; ++k) objects.push_back(doc_.PlaceObjects(k));
        opened = popup_->OpenDrawing(this, at, doc_.Drawing(), colors_.data(), count_,
            std::as_const(doc_).Places().ColourOrder(), connectedMode_, places, picked, objects);
    } else {
        // A raster picture is passed its reference image, which stays owned by doc_ while the
        // popup lives.
        opened = popup_->Open(this, at, reference, colors_.data(), count_, std::as_const(doc_).Places().ColourOrder(),
            connectedMode_, places, picked);
    }
    if (!opened) {
        popup_.reset();
        return false;
    }
    // The tolerance is set after opening, from the value the document last used.
    popup_->SetTolerance(doc_.PickTolerance());
    EnableWindow(false);
    return true;
}

// Destroys the popup and enables the preview again; doing nothing when none is open lets every
// path call it freely.
void CConsonaPreview::ClosePopup()
{
    if (!popup_)
        return;
    popup_->Destroy();
    popup_.reset();
    EnableWindow(true);
}

void CConsonaPreview::RefreshColoration()
{
    doc_.RefreshColoration();
    Invalidate();
}

ui::LRESULT CConsonaPreview::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    // Apply from the popup. Its wParam must be the popup's own, and lParam carries the connected
    // check. Everything needed is read from the popup before ClosePopup destroys it.
    if (message == WM_PREVIEW_APPLY && popup_ && wParam == popup_->AsWParam()) {
        connectedMode_ = lParam != 0;
        doc_.Places().SetColourOrder(popup_->ColourOrder());
        // A drawing's places are applied as object lists; a raster picture's as areas with the
        // popup's tolerance.
        const FileResult r = popup_->IsDrawing() ? doc_.ApplyObjectPlaces(popup_->PlaceObjects())
                                                 : doc_.ApplyAreas(popup_->Places(), popup_->Tolerance());
        if (!r)
            ui::MessageBox(this, r.error, kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
        // The places have changed, so the scheme colours are set again to colour them, and the
        // zoom and scroll are refitted afterwards.
        doc_.SetSchemeColors(colors_.data(), count_);
        ClosePopup();
        const ui::Rect client = ClientRect();
        doc_.SetZoom(FitZoom(doc_.Picture().image.Width(), doc_.Picture().image.Height(), client.Width(),
            client.Height() - kPreviewToolbarHeight - kPreviewStatusHeight));
        scrollX_ = scrollY_ = 0;
        Invalidate();
        return 0;
    }
    // The colour picker's choice arrives in lParam; taking it switches to the fill tool.
    if (message == WM_PREVIEW_PICKED && picker_ && wParam == picker_->AsWParam()) {
        paintColour_ = uint32_t(lParam);
        CloseColourPicker();
        SetTool(3);
        return 0;
    }
    if (message == WM_PREVIEW_SCREENPICK && screenPicker_ && wParam == screenPicker_->AsWParam()) {
        screenPicker_->Destroy();
        screenPicker_.reset();
        EnableWindow(true);
        // A cancelled screen pick keeps the current fill colour and tool.
        if (lParam != kScreenPickCancelled) {
            paintColour_ = uint32_t(lParam);
            SetTool(3);
        }
        return 0;
    }
    // Only a check that turned on sets tool_, so the notice from the button being unchecked in the
    // same group is ignored.
    if (message == CSN_CHECK_CHANGED) {
        for (int i = 0; i < 4; ++i) {
            if (wParam == tools_[size_t(i)].AsWParam() && tools_[size_t(i)].GetState())
                tool_ = i;
        }
        return 0;
    }
    if (message == CSN_BUTTON_CLICKED) {
        if (wParam == rotate_.AsWParam())
            Rotate();
        else if (wParam == menu_.AsWParam())
            ShowMenu(kMenuAt);
        return 0;
    }
    // The popup was closed through its frame or Escape: nothing is applied.
    if (message == WM_PREVIEW_POPUP_CLOSED && popup_ && wParam == popup_->AsWParam()) {
        ClosePopup();
        Invalidate();
        return 0;
    }
    return ui::Window::OnMessage(message, wParam, lParam);
}

// Builds a new scheme from the picture's colours and hands it to onSchemeTaken with a name made
// from the file name.
bool CConsonaPreview::SchemeFromPicture()
{
    if (!doc_.HasPicture())
        return false;
    const std::vector<ColourWeight> colours =
        doc_.IsMetafile() ? DrawingColours(doc_.Drawing()) : PictureColours(doc_.Reference());
    // As many colours as the picture has places, so that each place gets one;
    // without two places, as many as the current scheme has.
    int places = 0;
    for (int i = 0; i < kPlaceCount; ++i) places += std::as_const(doc_).Places().At(i).HasArea() ? 1 : 0;
    // With three places 3 colours are sought; with one place and a 5-colour scheme, 5. The clamp
    // keeps the count between 2 and kMaxSchemeColors.
    const int wanted = places >= 2 ? places : count_;
    std::vector<ExtractedColour> taken = ClusterColours(colours, std::clamp(wanted, 2, kMaxSchemeColors), monitor_);
    // Fewer than two clusters means the picture cannot give a scheme, and nothing is handed on.
    if (taken.size() < 2) {
        ui::MessageBox(this, "The picture has one colour only; a scheme needs two at least.", kCaption,
            ui::MB_OK | ui::MB_ICONINFORMATION);
        return false;
    }
    // The colours are put in the order the places use, so each place takes the matching colour.
    OrderAsPlaces(taken, std::as_const(doc_).Places().ColourOrder(), monitor_);
    SchemeColors scheme{};
    for (size_t i = 0; i < taken.size(); ++i) scheme[i] = taken[i].colour;
    const std::string name = "From " + std::filesystem::path(doc_.Path()).filename().string();
    if (onSchemeTaken)
        onSchemeTaken(scheme, int(taken.size()), name);
    return true;
}

void CConsonaPreview::ShowMenu(ui::Point at)
{
    // The callback decides each entry's state while the menu is shown: most need a picture,
    // Refresh also needs changes, Undo and Redo follow the document's history; the rest are
    // enabled.
    const int chosen = ui::TrackPopupMenu(this, ClientToScreen(at), kMenu, [this](int id) {
        switch (id) {
        case kMenuClose:
        case kMenuSave:
        case kMenuSaveAs:
        case kMenuSelectArea:
        case kMenuSchemeFromPicture:
        case kMenuPrint:
        case kMenuPrintPreview: return ui::MenuState{doc_.HasPicture(), false};
        case kMenuRefresh: return ui::MenuState{doc_.HasPicture() && doc_.Modified(), false};
        case kMenuUndo: return ui::MenuState{doc_.CanUndo(), false};
        case kMenuRedo: return ui::MenuState{doc_.CanRedo(), false};
        default: return ui::MenuState{};
        }
    });
    // The chosen id is acted on after the menu has closed; 0 or an unknown id does nothing.
    switch (chosen) {
    case kMenuUndo: Undo(); break;
    case kMenuRedo: Redo(); break;
    case kMenuOpen: Open(); break;
    case kMenuClose: Close(); break;
    case kMenuSave: Save(); break;
    case kMenuSaveAs: SaveAs(); break;
    case kMenuRefresh: RefreshColoration(); break;
    case kMenuSelectArea: SelectColorationArea(); break;
    case kMenuSchemeFromPicture: SchemeFromPicture(); break;
    case kMenuSample: SampleLoad(); break;
    case kMenuPrint: Print(); break;
    case kMenuPrintPreview: PrintPreview(); break;
    default: break;
    }
}

bool CConsonaPreview::OnKeyDown(int vk, ui::Modifiers mods)
{
    // The same keys as the main window's Edit menu, so a fill can be taken
    // back from whichever of the two windows is active.
    if (vk == 'Z' && mods.ctrl && !mods.alt) {
        // Ctrl+Z undoes, Ctrl+Shift+Z redoes; Alt makes the key pass on unhandled.
        mods.shift ? Redo() : Undo();
        return true;
    }
    if (vk == 'Y' && mods.ctrl && !mods.alt && !mods.shift) {
        Redo();
        return true;
    }
    return false;
}

// Repaints only when the document had something to undo.
void CConsonaPreview::Undo()
{
    if (doc_.Undo())
        Invalidate();
}

void CConsonaPreview::Redo()
{
    if (doc_.Redo())
        Invalidate();
}

void CConsonaPreview::Rotate()
{
    doc_.Rotate();
    Invalidate();
}

// Lays out the picture in the view area, from the client size less toolbar and status, the picture
// size, zoom and the requested scroll; its scroll values are those actually used.
ViewPlacement CConsonaPreview::Placement() const
{
    const ui::Rect client = ClientRect();
    const ui::Image& picture = doc_.Picture().image;
    return PlaceView(client.Width(), client.Height() - kPreviewToolbarHeight - kPreviewStatusHeight, picture.Width(),
        picture.Height(), doc_.Zoom(), scrollX_, scrollY_);
}

// Zooms to `tenths` while keeping the picture point under `p` in place. The pointer's offset into
// the picture is taken in view coordinates, so the toolbar height is removed from y first.
void CConsonaPreview::ZoomAbout(int tenths, ui::Point p)
{
    const ViewPlacement before = Placement();
    const int y = p.y - kPreviewToolbarHeight;
    const int from = doc_.Zoom();
    doc_.SetZoom(tenths);
    scrollX_ = ScrollAfterZoom(before.scrollX, p.x - before.offsetX, from, doc_.Zoom(), 1 << 30);
    scrollY_ = ScrollAfterZoom(before.scrollY, y - before.offsetY, from, doc_.Zoom(), 1 << 30);
    Invalidate();
}

// Right click always opens the menu at the click. Left click acts by area: the swatch opens the
// colour picker, the view is handled below, and anything else does nothing.
void CConsonaPreview::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods)
{
    if (button == ui::MouseButton::Right) {
        ShowMenu(p);
        return;
    }
    if (button != ui::MouseButton::Left)
        return;
    const ui::Rect client = ClientRect();
    switch (PreviewHitAt(p.x, p.y, client.Height())) {
    case PreviewHit::Swatch: OpenColourPicker(); return;
    case PreviewHit::View: {
        if (!doc_.HasPicture())
            return;
        // The scroll bars take the click first; the point is passed in view coordinates.
        if (PressScrollBar({p.x, p.y - kPreviewToolbarHeight}))
            break;
        const ViewPlacement v = Placement();
        int px = 0, py = 0;
        const bool onPicture = v.PicturePoint(p.x, p.y - kPreviewToolbarHeight, doc_.Zoom(), px, py);
        // Shift or Ctrl override the tool, but only over the picture.
        if (onPicture && (mods.shift || mods.ctrl)) {
            // Shift+click makes the clicked area a place; Ctrl+click frees it again.
            if (mods.ctrl)
                doc_.RemovePlaceAt(px, py);
            else if (const FileResult r = doc_.AddPlaceAt(px, py); !r)
                ui::MessageBox(this, r.error, kCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
        } else if (tool_ == 0) {
            // The hand tool starts panning; capture keeps mouse moves coming if the pointer leaves
            // the window.
            panning_ = true;
            panFrom_ = p;
            SetCapture();
        } else if (tool_ == 1) {
            // Alt zooms out, otherwise in, about the click.
            ZoomAbout(mods.alt ? ZoomOut(doc_.Zoom()) : ZoomIn(doc_.Zoom()), p);
        } else if (tool_ == 2 && onPicture) {
            // The picker takes the clicked pixel as the fill colour.
            paintColour_ = doc_.PixelAt(px, py);
        } else if (tool_ == 3 && mods.alt) {
            // Alt with the fill tool takes the fill colour from anywhere on the screen.
            OpenScreenPicker();
            // Returns without repainting, since the screen picker is now in charge.
            return;
        } else if (tool_ == 3 && onPicture) {
            // The first Fill does not overwrite an auto-coloured area; when it answers
            // NeedsConfirm and the user says Yes, the second call forces it.
            if (doc_.Fill(px, py, paintColour_, false) == PreviewDocument::FillOutcome::NeedsConfirm &&
                ui::MessageBox(this,
                    "This area is auto-colored by selected color.\nDo you want to replace an auto-coloration color "
                    "with a color that you want?",
                    kCaption, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
                doc_.Fill(px, py, paintColour_, true);
        }
        break;
    }
    // Clicks on the toolbar outside the swatch fall here; its buttons are child controls and
    // report through OnMessage.
    default: return;
    }
    Invalidate();
}

// The view area's size: the client without the toolbar and status bar.
ui::Size CConsonaPreview::ViewSize() const
{
    const ui::Rect client = ClientRect();
    return {client.Width(), client.Height() - kPreviewToolbarHeight - kPreviewStatusHeight};
}

// Handles a press on either scroll bar, with `p` in view coordinates. Returns true if a bar took
// it.
bool CConsonaPreview::PressScrollBar(ui::Point p)
{
    const ViewPlacement v = Placement();
    const ui::Size view = ViewSize();
    for (bool vertical : {false, true}) {
        const ScrollBar bar = PlaceScrollBar(v, view.width, view.height, vertical);
        if (!bar.shown || !bar.track.Contains(p))
            continue;
        int& scroll = vertical ? scrollY_ : scrollX_;
        const int along = vertical ? p.y : p.x;
        const int thumbFrom = vertical ? bar.thumb.top : bar.thumb.left;
        const int thumbTo = vertical ? bar.thumb.bottom : bar.thumb.right;
        // The scroll starts from the value the placement really uses, not from a possibly
        // out-of-range stored one.
        scroll = vertical ? v.scrollY : v.scrollX;
        if (along < thumbFrom || along >= thumbTo) {
            // A click beside the thumb pages by the view's size.
            const int page = vertical ? view.height : view.width;
            // For a view 600 high, a click above the thumb moves the scroll by -600, below by
            // +600; the next paint limits the result.
            scroll += along < thumbFrom ? -page : page;
        } else {
            // On the thumb a drag begins: 1 is horizontal, 2 vertical, 0 none, as read by
            // OnMouseMove and OnMouseUp.
            barDrag_ = vertical ? 2 : 1;
            barFrom_ = along;
            barStartScroll_ = scroll;
            SetCapture();
        }
        Invalidate();
        return true;
    }
    return false;
}

// Ends a pan or thumb drag and gives up the capture taken when it started.
void CConsonaPreview::OnMouseUp(ui::Point, ui::MouseButton, ui::Modifiers)
{
    if (panning_ || barDrag_) {
        panning_ = false;
        barDrag_ = 0;
        ReleaseCapture();
    }
}

void CConsonaPreview::OnMouseMove(ui::Point p, ui::Modifiers)
{
    // During a thumb drag the scroll follows the pointer's travel from where the drag began,
    // measured along the bar, with y made view-relative.
    if (barDrag_) {
        const ViewPlacement v = Placement();
        const ui::Size view = ViewSize();
        const bool vertical = barDrag_ == 2;
        const ScrollBar bar = PlaceScrollBar(v, view.width, view.height, vertical);
        const int along = vertical ? p.y - kPreviewToolbarHeight : p.x;
        (vertical ? scrollY_ : scrollX_) =
            ScrollForThumbDrag(bar, v, view.width, view.height, barStartScroll_, along - barFrom_);
        Invalidate();
        return;
    }
    if (panning_) {
        const ViewPlacement v = Placement();
        // The picture moves with the pointer: dragging 10 pixels right lowers scrollX by 10.
        // panFrom_ advances so each move adds only its own step.
        scrollX_ = v.scrollX + panFrom_.x - p.x;
        scrollY_ = v.scrollY + panFrom_.y - p.y;
        panFrom_ = p;
        Invalidate();
        return;
    }
    const ViewPlacement v = Placement();
    int px = 0, py = 0;
    // Off the picture, or with none, the readout shows the view's background colour.
    uint32_t c = ui::Palette::kWell;
    if (doc_.HasPicture() && v.PicturePoint(p.x, p.y - kPreviewToolbarHeight, doc_.Zoom(), px, py))
        c = doc_.PixelAt(px, py);
    readout_ = "RGB [" + std::to_string(ui::RedOf(c)) + ", " + std::to_string(ui::GreenOf(c)) + ", " +
        std::to_string(ui::BlueOf(c)) + "]";
    Invalidate();
}

void CConsonaPreview::OnMouseWheel(int delta, ui::Point p, ui::Modifiers)
{
    if (!doc_.HasPicture())
        return;
    // Only zooms with a picture shown; a positive delta zooms out about the pointer.
    ZoomAbout(delta > 0 ? ZoomOut(doc_.Zoom()) : ZoomIn(doc_.Zoom()), p);
}

// Size, pixels, type and zoom joined by '|'; the zoom field is empty without a picture.
std::string CConsonaPreview::StatusText() const
{
    return doc_.SizeStatus() + "|" + doc_.PixelStatus() + "|" + doc_.TypeStatus() + "|" +
        (doc_.HasPicture() ? ZoomText(doc_.Zoom()) : std::string());
}

// Draws the fill-colour swatch and the scheme strip beside it.
void CConsonaPreview::PaintToolbar(ui::DeviceContext& dc)
{
    ControlImage("PREVIEW_COLOR").DrawTransparent(dc, ui::Palette::kSkinKey, 115, 5);
    dc.FillSolidRect({118, 8, 139, 28}, paintColour_);
    // The scheme strip: one cell per place, in the place's colour, grey without an area.
    ControlImage("SCHEMERGN_SMALL").DrawTransparent(dc, ui::Palette::kSkinKey, 155, 5);
    const int left = 157, width = 342 - 157;
    const SchemePlaces& places = std::as_const(doc_).Places();
    // With a picture one cell per place; without one, one per scheme colour, so a count of 0 draws
    // no cell.
    const int cells = doc_.HasPicture() ? kPlaceCount : count_;
    for (int i = 0; i < cells; ++i) {
        // The strip is 185 pixels wide, split by integer division: with 5 cells the first runs
        // from 157 to 194 and the second from 194 to 231.
        const ui::Rect cell{left + width * i / cells, 7, left + width * (i + 1) / cells, 29};
        if (!doc_.HasPicture())
            dc.FillSolidRect(cell, colors_[size_t(i)]);
        else if (i < places.Count() && places.At(i).HasArea())
            dc.FillSolidRect(cell, places.Colours()[size_t(i)]);
        else
            dc.FillSolidRect({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, ui::Rgb(0xC0, 0xC0, 0xC0));
    }
}

// Draws the status bar: four framed panes packed from the right and the colour readout on the
// left.
void CConsonaPreview::PaintStatus(ui::DeviceContext& dc, const ui::Rect& client)
{
    const ui::Rect status{0, client.bottom - kPreviewStatusHeight, client.right, client.bottom};
    dc.FillSolidRect(status, ui::Palette::kPanel);
    dc.FillSolidRect({status.left, status.top, status.right, status.top + 1}, ui::Palette::kRule);
    dc.SetFont("Arial", 8);
    dc.SetTextColor(ui::Palette::kText);
    dc.SetBkMode(ui::BkMode::Transparent);
    const std::string texts[] = {doc_.HasPicture() ? ZoomText(doc_.Zoom()) : std::string(), doc_.TypeStatus(),
        doc_.PixelStatus(), doc_.SizeStatus()};
    int x = client.right;
    // With a client 460 wide the panes land at 416..456 for zoom, 387..412 for type, 293..383 for
    // pixels and 229..289 for size.
    const int widths[] = {40, 25, 90, 60};  // zoom, type, pixels, size
    for (int i = 0; i < 4; ++i) {
        x -= widths[i] + 4;
        const ui::Rect pane{x, status.top + 3, x + widths[i], status.bottom - 2};
        dc.FrameRect(pane, ui::Palette::kRule);
        dc.DrawText(texts[i], pane, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
    dc.DrawText(readout_, {6, status.top + 3, 146, status.bottom - 2}, ui::DT_VCENTER | ui::DT_SINGLELINE);
}

// Paints the toolbar, then the view with the picture and its scroll bars, then the status bar.
void CConsonaPreview::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    dc.FillSolidRect(client, ui::Palette::kPanel);
    PaintToolbar(dc);
    const ui::Rect view{0, kPreviewToolbarHeight, client.right, client.bottom - kPreviewStatusHeight};
    dc.FillSolidRect(view, ui::Palette::kWell);
    if (doc_.HasPicture()) {
        // Only the part of the zoomed picture that shows is drawn.
        const ViewPlacement v = Placement();
        // The placement's scroll, which may differ from the requested one, is stored, so later
        // handlers start from what is shown.
        scrollX_ = v.scrollX;
        scrollY_ = v.scrollY;
        // Only the visible part is drawn, into an image the size of the destination on a white
        // ground.
        if (doc_.IsMetafile() && v.destWidth > 0 && v.destHeight > 0) {
            // A drawing is drawn at the zoom itself, so that enlarging keeps its edges sharp.
            ui::Image shown(v.destWidth, v.destHeight);
            shown.Fill(ui::Rgb(255, 255, 255));
            // The drawing is shifted by the hidden part at the zoom, taken in 64 bits: zoom 20
            // with srcLeft 50 gives -100.
            const int left = -int(int64_t(v.srcLeft) * doc_.Zoom() / 10);
            const int top = -int(int64_t(v.srcTop) * doc_.Zoom() / 10);
            ui::DrawMetafile(
                doc_.ColouredDrawing().EmfBits(), shown, {left, top, left + v.zoomedWidth, top + v.zoomedHeight});
            if (viewFilter_)
                viewFilter_(shown.Bits(), size_t(shown.Width()) * size_t(shown.Height()));
            dc.BitBlt(v.destLeft, view.top + v.destTop, v.destWidth, v.destHeight, shown, 0, 0);
        } else if (v.destWidth > 0 && v.destHeight > 0 && v.srcWidth > 0 && v.srcHeight > 0) {
            // Only the visible part, composed at the size it is shown (a
            // zoom above 100 % enlarges it from the picture's own pixels).
            const ui::Image& shown = doc_.Shown(
                {v.srcLeft, v.srcTop, v.srcLeft + v.srcWidth, v.srcTop + v.srcHeight}, v.destWidth, v.destHeight);
            const ui::Image* part = &shown;
            ui::Image filtered;
            // The filter is run on a separate image, filtered, not on the const image Shown
            // returns.
            if (viewFilter_) {
                filtered = shown;
                viewFilter_(filtered.Bits(), size_t(filtered.Width()) * size_t(filtered.Height()));
                part = &filtered;
            }
            // Shown may hand back a part not at the destination size; it is then stretched to fit.
            if (part->Width() == v.destWidth && part->Height() == v.destHeight)
                dc.BitBlt(v.destLeft, view.top + v.destTop, v.destWidth, v.destHeight, *part, 0, 0);
            else
                dc.StretchBlt(v.destLeft, view.top + v.destTop, v.destWidth, v.destHeight, *part, 0, 0, part->Width(),
                    part->Height());
        }
        // The bars' rectangles are in view coordinates; `down` moves them below the toolbar before
        // drawing.
        for (bool vertical : {false, true}) {
            const ScrollBar bar = PlaceScrollBar(v, view.Width(), view.Height(), vertical);
            if (!bar.shown)
                continue;
            auto down = [&](ui::Rect r) { return ui::Rect{r.left, r.top + view.top, r.right, r.bottom + view.top}; };
            dc.FillSolidRect(down(bar.track), ui::Palette::kRule);
            const ui::Rect thumb = down(bar.thumb);
            dc.FillSolidRect({thumb.left + 2, thumb.top + 2, thumb.right - 2, thumb.bottom - 2}, ui::Palette::kShade);
        }
    } else {
        dc.SetFont("Arial", 9);
        dc.SetTextColor(ui::Palette::kTextFaint);
        dc.SetBkMode(ui::BkMode::Transparent);
        dc.DrawText("Open a picture to see the scheme on it", view, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
    // A dark line above and a light line below set off the view from the toolbar and status bar.
    dc.FillSolidRect({view.left, view.top, view.right, view.top + 1}, ui::Palette::kShade);
    dc.FillSolidRect({view.left, view.bottom - 1, view.right, view.bottom}, ui::Palette::kLight);
    PaintStatus(dc, client);
}
