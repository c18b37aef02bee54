#include "ConsonaPreview.h"

#include "ControlImages.h"
#include "ProjectNames.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"
#include "ui/Print.h"

namespace {

const char kCaption[] = "Preview";

// The open dialog lists what the preview reads; Save As what it writes.
const std::vector<ui::FileFilter> kOpenFilters = {
    {"All Supported image types", "*.bmp;*.gif;*.tga;*.tif;*.tiff;*.jpg;*.jpeg;*.jpe;*.png"},
    {"Microsoft Bitmap Files (*.bmp)", "*.bmp"}, {"CompuServe GIF Files (*.gif)", "*.gif"},
    {"Targa Files (*.tga)", "*.tga"}, {"Tiff Files (*.tif)", "*.tif;*.tiff"},
    {"Jpeg Files (*.jpe, *.jpg, *.jpeg)", "*.jpe;*.jpg;*.jpeg"}, {"PNG Files (*.png)", "*.png"}};
const std::vector<ui::FileFilter> kSaveFilters = {{"Microsoft Bitmap Files (*.bmp)", "*.bmp"},
    {"CompuServe GIF Files (*.gif)", "*.gif"}, {"Jpeg Files (*.jpe, *.jpg, *.jpeg)", "*.jpe;*.jpg;*.jpeg"},
    {"Targa Files (*.tga)", "*.tga"}, {"PNG Files (*.png)", "*.png"}};
const char* const kSaveExtensions[] = {".bmp", ".gif", ".jpg", ".tga", ".png"};

bool IsRasterPicture(const std::string& path)
{
    const std::string ext = PictureExtension(path);
    for (const char* e : {"bmp", "gif", "tga", "tif", "tiff", "jpg", "jpeg", "jpe", "png"}) {
        if (ext == e)
            return true;
    }
    return false;
}

bool IsMetafile(const std::string& path)
{
    const std::string ext = PictureExtension(path);
    return ext == "wmf" || ext == "emf";
}

std::string WithoutExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

}  // namespace

void CConsonaPreview::SetSchemeColors(const std::array<uint32_t, 7>& colors, int count)
{
    colors_ = colors;
    count_ = count;
    doc_.SetSchemeColors(colors.data(), count);
    Invalidate();
}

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

bool CConsonaPreview::OpenFile(const std::string& path)
{
    if (IsMetafile(path)) {
        ui::MessageBox(
            this, path + ": Windows metafiles cannot be shown yet.", kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return false;
    }
    const FileResult r = doc_.Open(path);
    if (!r) {
        ui::MessageBox(this, r.error, kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return false;
    }
    if (!r.note.empty())
        ui::MessageBox(this, path + ": " + r.note, kCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
    doc_.SetSchemeColors(colors_.data(), count_);
    const ui::Rect client = ClientRect();
    doc_.SetZoom(FitZoom(doc_.Picture().image.Width(), doc_.Picture().image.Height(), client.Width(),
        client.Height() - kPreviewToolbarHeight - kPreviewStatusHeight));
    scrollX_ = scrollY_ = 0;
    SetWindowText(std::string("Preview Files - ") + path.substr(path.find_last_of('/') + 1));
    Invalidate();
    return true;
}

bool CConsonaPreview::OpenSample(const std::string& path)
{
    if (doc_.HasPicture() || !doc_.Open(path))
        return false;
    return OpenFile(path);
}

bool CConsonaPreview::OpenDroppedFile(const std::string& path)
{
    if (!IsRasterPicture(path) && !IsMetafile(path))
        return false;
    // The dropped path is only taken once the question about the old picture is answered.
    if (!SavePrompt())
        return false;
    return OpenFile(path);
}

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

void CConsonaPreview::Save()
{
    if (doc_.HasPicture())
        WriteTo(doc_.Path());
}

void CConsonaPreview::SaveAs()
{
    if (!doc_.HasPicture())
        return;
    ui::FileDialogRequest request;
    request.open = false;
    request.title = "Save File";
    // The document's path is left alone until a name is chosen.
    request.initialPath = WithoutExtension(doc_.Path());
    request.filters = kSaveFilters;
    request.flags = ui::OFN_HIDEREADONLY | ui::OFN_OVERWRITEPROMPT;
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, request);
    if (!chosen.ok)
        return;
    const int index = std::clamp(chosen.filterIndex, 1, int(std::size(kSaveExtensions)));
    WriteTo(WithoutExtension(chosen.path) + kSaveExtensions[index - 1]);
}

void CConsonaPreview::Print()
{
    if (!doc_.HasPicture())
        return;
    // One inch from the paper's corner, four inches wide, at any resolution.
    const ui::PrintResult r =
        ui::PrintImage(this, doc_.Output(), doc_.Path(), [](int dpiX, int dpiY, int width, int height) {
            const PrintBox box = PrintPlacement(dpiX, dpiY, width, height);
            return ui::Rect{box.left, box.top, box.left + box.width, box.top + box.height};
        });
    if (!r.printed && !r.cancelled)
        ui::MessageBox(this, "Printing failed: " + r.error, kCaption, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CConsonaPreview::Close()
{
    if (!SavePrompt())
        return;
    doc_.Close();
    SetWindowText("Preview Files");
    Invalidate();
}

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

ViewPlacement CConsonaPreview::Placement() const
{
    const ui::Rect client = ClientRect();
    const ui::Image& picture = doc_.Picture().image;
    return PlaceView(client.Width(), client.Height() - kPreviewToolbarHeight - kPreviewStatusHeight, picture.Width(),
        picture.Height(), doc_.Zoom(), scrollX_, scrollY_);
}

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

void CConsonaPreview::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods)
{
    if (button != ui::MouseButton::Left)
        return;
    const ui::Rect client = ClientRect();
    switch (PreviewHitAt(p.x, p.y, client.Height())) {
    case PreviewHit::Pan: tool_ = 0; break;
    case PreviewHit::Zoom: tool_ = 1; break;
    case PreviewHit::Pick: tool_ = 2; break;
    case PreviewHit::Fill: tool_ = 3; break;
    case PreviewHit::Rotate: Rotate(); return;
    case PreviewHit::Menu: Open(); return;
    case PreviewHit::View: {
        if (!doc_.HasPicture())
            return;
        const ViewPlacement v = Placement();
        int px = 0, py = 0;
        const bool onPicture = v.PicturePoint(p.x, p.y - kPreviewToolbarHeight, doc_.Zoom(), px, py);
        if (onPicture && (mods.shift || mods.ctrl)) {
            // Shift+click makes the clicked area a place; Ctrl+click frees it again.
            if (mods.ctrl)
                doc_.RemovePlaceAt(px, py);
            else if (const FileResult r = doc_.AddPlaceAt(px, py); !r)
                ui::MessageBox(this, r.error, kCaption, ui::MB_OK | ui::MB_ICONINFORMATION);
        } else if (tool_ == 0) {
            panning_ = true;
            panFrom_ = p;
            SetCapture();
        } else if (tool_ == 1) {
            ZoomAbout(mods.alt ? ZoomOut(doc_.Zoom()) : ZoomIn(doc_.Zoom()), p);
        } else if (tool_ == 2 && onPicture) {
            paintColour_ = doc_.Output().GetPixel(px, py);
        } else if (tool_ == 3 && onPicture) {
            if (doc_.Fill(px, py, paintColour_, false) == PreviewDocument::FillOutcome::NeedsConfirm &&
                ui::MessageBox(this,
                    "This area is auto-colored by selected color.\nDo you want to replace an auto-coloration color "
                    "with a color that you want?",
                    kCaption, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
                doc_.Fill(px, py, paintColour_, true);
        }
        break;
    }
    default: return;
    }
    Invalidate();
}

void CConsonaPreview::OnMouseUp(ui::Point, ui::MouseButton, ui::Modifiers)
{
    if (panning_) {
        panning_ = false;
        ReleaseCapture();
    }
}

void CConsonaPreview::OnMouseMove(ui::Point p, ui::Modifiers)
{
    if (panning_) {
        const ViewPlacement v = Placement();
        scrollX_ = v.scrollX + panFrom_.x - p.x;
        scrollY_ = v.scrollY + panFrom_.y - p.y;
        panFrom_ = p;
        Invalidate();
        return;
    }
    const ViewPlacement v = Placement();
    int px = 0, py = 0;
    uint32_t c = ui::Palette::kWell;
    if (doc_.HasPicture() && v.PicturePoint(p.x, p.y - kPreviewToolbarHeight, doc_.Zoom(), px, py))
        c = doc_.Output().GetPixel(px, py);
    readout_ = "RGB [" + std::to_string(ui::RedOf(c)) + ", " + std::to_string(ui::GreenOf(c)) + ", " +
        std::to_string(ui::BlueOf(c)) + "]";
    Invalidate();
}

void CConsonaPreview::OnMouseWheel(int delta, ui::Point p, ui::Modifiers)
{
    if (!doc_.HasPicture())
        return;
    ZoomAbout(delta > 0 ? ZoomOut(doc_.Zoom()) : ZoomIn(doc_.Zoom()), p);
}

std::string CConsonaPreview::StatusText() const
{
    return doc_.SizeStatus() + "|" + doc_.PixelStatus() + "|" + doc_.TypeStatus() + "|" +
        (doc_.HasPicture() ? ZoomText(doc_.Zoom()) : std::string());
}

void CConsonaPreview::PaintToolbar(ui::DeviceContext& dc)
{
    static const char* const kTools[4][2] = {
        {"HAND_ON", "HAND_OFF"}, {"ZOOM_ON", "ZOOM_OFF"}, {"PICKER_ON", "PICKER_OFF"}, {"BUCKET_ON", "BUCKET_OFF"}};
    static const int kToolX[4] = {5, 31, 56, 81};
    for (int i = 0; i < 4; ++i)
        ControlImage(kTools[i][tool_ == i ? 0 : 1]).DrawTransparent(dc, ui::Palette::kSkinKey, kToolX[i], 5);
    ControlImage("PREVIEW_COLOR").DrawTransparent(dc, ui::Palette::kSkinKey, 115, 5);
    dc.FillSolidRect({118, 8, 139, 28}, paintColour_);
    // The scheme strip: one cell per place, in the place's colour, grey without an area.
    ControlImage("SCHEMERGN_SMALL").DrawTransparent(dc, ui::Palette::kSkinKey, 155, 5);
    const int left = 157, width = 342 - 157;
    const SchemePlaces& places = doc_.Places();
    const int cells = doc_.HasPicture() ? kPlaceCount : count_;
    for (int i = 0; i < cells; ++i) {
        const ui::Rect cell{left + width * i / cells, 7, left + width * (i + 1) / cells, 29};
        if (!doc_.HasPicture())
            dc.FillSolidRect(cell, colors_[size_t(i)]);
        else if (i < places.Count() && places.At(i).HasArea())
            dc.FillSolidRect(cell, places.Colours()[size_t(i)]);
        else
            dc.FillSolidRect({cell.left + 1, cell.top, cell.right - 1, cell.bottom}, ui::Rgb(0xC0, 0xC0, 0xC0));
    }
    ControlImage("ROTATE_OFF").DrawTransparent(dc, ui::Palette::kSkinKey, 355, 5);
    ControlImage("MENU_OFF").DrawTransparent(dc, ui::Palette::kSkinKey, 430, 8);
}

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
    const int widths[] = {40, 30, 90, 64};
    for (int i = 0; i < 4; ++i) {
        x -= widths[i] + 4;
        const ui::Rect pane{x, status.top + 3, x + widths[i], status.bottom - 2};
        dc.FrameRect(pane, ui::Palette::kRule);
        dc.DrawText(texts[i], pane, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
    dc.DrawText(readout_, {6, status.top + 3, 146, status.bottom - 2}, ui::DT_VCENTER | ui::DT_SINGLELINE);
}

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
        scrollX_ = v.scrollX;
        scrollY_ = v.scrollY;
        if (v.destWidth > 0 && v.destHeight > 0 && v.srcWidth > 0 && v.srcHeight > 0)
            dc.StretchBlt(v.destLeft, view.top + v.destTop, v.destWidth, v.destHeight, doc_.Output(), v.srcLeft,
                v.srcTop, v.srcWidth, v.srcHeight);
    } else {
        dc.SetFont("Arial", 9);
        dc.SetTextColor(ui::Palette::kTextFaint);
        dc.SetBkMode(ui::BkMode::Transparent);
        dc.DrawText("Open a picture to see the scheme on it", view, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
    dc.FillSolidRect({view.left, view.top, view.right, view.top + 1}, ui::Palette::kShade);
    dc.FillSolidRect({view.left, view.bottom - 1, view.right, view.bottom}, ui::Palette::kLight);
    PaintStatus(dc, client);
}
