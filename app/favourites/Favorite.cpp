/*
 * The favourites window: a button strip, the CFavScheme list below it and a status line along the
 * bottom, all over one FavoritesDocument doc_. The buttons, the menu button's popup and the list's
 * onCommand all lead to RunCommand. RunCommand first settles a running rename, checks
 * favrules::Enabled, then dispatches to file operations or FavoriteList edits and refreshes the
 * view. Operations that replace the document pass through AskToSave first and scroll back to the
 * top. Palette import and export use file dialogs that start in paletteFolder and report failures
 * in message boxes.
 */
#include "Favorite.h"

#include <filesystem>

#include "ControlImages.h"
#include "ControlMessages.h"
#include "ExchangeWriters.h"
#include "FavoriteRules.h"
#include "PaletteExport.h"
#include "PaletteFormats.h"
#include "PaletteImport.h"
#include "ProgramReportSource.h"
#include "ProjectNames.h"
#include "ShellObjects.h"
#include "SwatchSheetPainter.h"
#include "ui/Desktop.h"
#include "ui/DeviceContext.h"
#include "ui/Dialogs.h"
#include "ui/Image.h"
#include "ui/Palette.h"
#include "ui/PopupMenu.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr ui::Rect kNewButton{6, 2, 26, 22};
constexpr ui::Rect kDeleteButton{32, 2, 52, 22};
constexpr ui::Rect kMenuButton{58, 2, 82, 22};
constexpr int kListTop = 25;
constexpr int kListWidth = 345;
constexpr int kStripWidth = 352;  // the width of the window's background picture
constexpr int kStatusHeight = 18;
constexpr const char* kFspFilter = "FSP Files (*.fsp)";

// A button is sized to its skin image; without a valid image it keeps the given rectangle.
ui::Rect ImageRect(const ui::Rect& at, const char* key)
{
    const SkinImage& image = ControlImage(key);
    if (!image.IsValid())
        return at;
    return {at.left, at.top, at.left + image.Width(), at.top + image.Height()};
}

}  // namespace

CFavorite::CFavorite() : view_(std::make_unique<CFavScheme>(doc_)) { }

CFavorite::~CFavorite() = default;

void CFavorite::OnCreate()
{
    newButton_.Create(ImageRect(kNewButton, "NEW_OFF"), this, kChildVisible);
    newButton_.SetImages(&ControlImage("NEW_ON"), &ControlImage("NEW_OFF"), nullptr);
    deleteButton_.Create(ImageRect(kDeleteButton, "DELETE_OFF"), this, kChildVisible);
    deleteButton_.SetImages(&ControlImage("DELETE_ON"), &ControlImage("DELETE_OFF"), nullptr);
    menuButton_.Create(ImageRect(kMenuButton, "MENU_OFF"), this, kChildVisible);
    menuButton_.SetImages(&ControlImage("MENU_ON"), &ControlImage("MENU_OFF"), nullptr);

    const ui::Rect client = ClientRect();
    // The list's bottom never rises above kListTop: with client.bottom 30, the bottom is max(25,
    // 12) = 25 instead of an inverted rectangle.
    view_->Create({0, kListTop, kListWidth, std::max(kListTop, client.bottom - kStatusHeight)}, this, kChildVisible,
        "CFavScheme");
    view_->onPick = [this](int row) {
        if (onLoadScheme)
            onLoadScheme(doc_.List().Schemes()[row]);
    };
    view_->onCommand = [this](int id) { RunCommand(id); };
    view_->onChanged = [this] { Changed(); };
    UpdateTitle();
    AcceptDrops(true);
}

void CFavorite::OnSize(int width, int height)
{
    // Resizing can come before OnCreate built the list, hence the check. From here on the list
    // takes the full width.
    if (view_->IsCreated())
        view_->MoveWindow({0, kListTop, width, std::max(kListTop, height - kStatusHeight)});
    Invalidate();
}

void CFavorite::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    DrawSkinBackground(dc, "Back_Fav", client.Width(), client.Height());
    // The picture behind the buttons is as wide as the window starts; a wider
    // window carries its last column on to the right edge, so that the strip
    // and the line under it span the whole window.
    if (client.Width() > kStripWidth) {
        ui::Image column(1, kListTop);
        // The background's last column (x = kStripWidth - 1) is copied into a one-pixel image,
        // then stretched across the extra width.
        ui::DeviceContext(column).BitBlt(0, 0, 1, kListTop, dc.Target(), kStripWidth - 1, 0);
        dc.StretchBlt(kStripWidth, 0, client.Width() - kStripWidth, kListTop, column, 0, 0, 1, kListTop);
    }
    // The status line: how many schemes, how many chosen, which file.
    const ui::Rect status{0, client.bottom - kStatusHeight, client.right, client.bottom};
    dc.FillSolidRect(status, ui::Palette::kFace);
    dc.FillSolidRect({status.left, status.top, status.right, status.top + 1}, ui::Palette::kShade);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetFont("Arial", 8);
    dc.SetTextColor(ui::Palette::kText);
    dc.DrawText(StatusText(), {status.left + 6, status.top + 1, status.right - 4, status.bottom},
        ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

// The status text comes entirely from favrules for the current document.
std::string CFavorite::StatusText() const { return favrules::StatusText(doc_); }

void CFavorite::Changed()
{
    UpdateTitle();
    Invalidate();
}

void CFavorite::UpdateTitle() { SetWindowText(doc_.Title()); }

bool CFavorite::OnKeyDown(int vk, ui::Modifiers mods)
{
    // Keys pressed while the window (not its list) has the keyboard.
    return view_->HandleKey(vk, mods);
}

bool CFavorite::OnClose()
{
    Show(false);
    if (onHidden)
        onHidden();
    return false;
}

ui::LRESULT CFavorite::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    if (message == CSN_BUTTON_CLICKED) {
        // The button that was clicked is told apart by its AsWParam value.
        if (wParam == newButton_.AsWParam())
            RunCommand(favrules::New);
        else if (wParam == deleteButton_.AsWParam())
            RunCommand(favrules::Delete);
        else if (wParam == menuButton_.AsWParam())
            OpenContextMenu();
        return 0;
    }
    // Press and release notices are consumed; only a full click acts.
    if (message == CSN_BUTTON_PRESSED || message == CSN_BUTTON_RELEASED)
        return 0;
    if (message == WM_FAV_LIST_CHANGED) {
        ListChanged();
        return 0;
    }
    return ui::Window::OnMessage(message, wParam, lParam);
}

void CFavorite::OpenContextMenu()
{
    std::vector<ui::MenuEntry> entries;
    for (const favrules::MenuItem& item : favrules::kMenu)
        entries.push_back(item.id == 0 ? ui::MenuEntry::Separator() : ui::MenuEntry::Command(item.id, item.text));
    // The menu drops from under its button, as a menu button's menu does.
    const ui::Point at = menuButton_.ClientToScreen({0, menuButton_.ClientRect().bottom});
    // Each entry's enabled state is asked of CommandEnabled when the menu shows it; a result of 0
    // means nothing was chosen.
    const int chosen = ui::TrackPopupMenu(this, at, entries, [this](int id) {
        return ui::MenuState{CommandEnabled(id), false};
    });
    if (chosen != 0)
        RunCommand(chosen);
}

bool CFavorite::CommandEnabled(int id) const { return favrules::Enabled(id, doc_); }

void CFavorite::Report(FavoriteList::Status status)
{
    if (status != FavoriteList::Status::Ok)
        ui::MessageBox(this, FavoriteList::MessageText(status), "Warning", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CFavorite::ReportFile(const std::string& what, const std::string& path, const FileResult& r)
{
    ui::MessageBox(this, favrules::FileFailureText(what, path, r.error), "Error", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CFavorite::RunCommand(int id)
{
    // A name being edited is taken before anything else changes the list; a
    // refused one keeps its field and the command waits.
    if (id != favrules::Rename && view_->Renaming()) {
        view_->EndRename(true);
        if (view_->Renaming())
            return;
    }
    // Commands that are disabled for the current document do nothing, even when they arrive
    // through a key.
    if (!CommandEnabled(id))
        return;
    FavoriteList& list = doc_.List();
    switch (id) {
    case favrules::New: NewList(); return;
    case favrules::Load: LoadList(); return;
    case favrules::Save: SaveList(false); return;
    case favrules::SaveAs: SaveList(true); return;
    case favrules::ExportAll: Export(false); return;
    case favrules::ExportSelected: Export(true); return;
    case favrules::ImportPalette: ImportPalette(); return;
    case favrules::CopyAsCss: CopyAsCss(); return;
    // List edits break to the shared Refresh below; the file commands return because each
    // refreshes the view itself when needed. Undo's result is not reported.
    case favrules::Cut: Report(list.Cut()); break;
    case favrules::Copy: Report(list.Copy()); break;
    case favrules::Paste: Report(list.Paste()); break;
    case favrules::Delete: Report(list.Delete()); break;
    case favrules::Rename: view_->BeginRename(); return;
    case favrules::Undo: list.Undo(); break;
    default: return;
    }
    view_->Refresh();
}

std::optional<std::string> CFavorite::ChooseFspFile(bool open)
{
    ui::FileDialogRequest r;
    r.open = open;
    r.title = open ? "FSP File Load" : "FSP File Save";
    // A named document opens the dialog on its own file.
    r.initialPath = doc_.IsNamed() ? doc_.Path() : std::string();
    r.initialDir = favouritesFolder;
    r.defaultExtension = "fsp";
    r.filters = {{kFspFilter, "*.fsp"}};
    // A file to save need not exist yet; overwriting one is asked about.
    r.flags = open ? (ui::OFN_HIDEREADONLY | ui::OFN_PATHMUSTEXIST | ui::OFN_FILEMUSTEXIST)
                   : (ui::OFN_HIDEREADONLY | ui::OFN_PATHMUSTEXIST | ui::OFN_OVERWRITEPROMPT);
    if (!favouritesFolder.empty()) {
        std::error_code ignored;
        // Creating the folder lets the dialog start there; a failure is ignored and the dialog
        // still runs.
        std::filesystem::create_directories(favouritesFolder, ignored);
    }
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, r);
    // Cancel or an empty path both mean no file.
    if (!chosen.ok || chosen.path.empty())
        return std::nullopt;
    return chosen.path;
}

bool CFavorite::AskToSave()
{
    favrules::PromptSteps steps;
    steps.ask = [this](const std::string& text) {
        switch (ui::MessageBox(this, text, "", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION)) {
        case ui::IDYES: return favrules::Answer::Yes;
        case ui::IDNO: return favrules::Answer::No;
        default: return favrules::Answer::Cancel;
        }
    };
    steps.chooseFile = [this] { return ChooseFspFile(false); };
    steps.reportFailure = [this](const std::string& path, const FileResult& r) {
        ReportFile("The favourites could not be saved to", path, r);
    };
    // favrules::AskToSave runs the ask, choose and save steps, and its result tells whether the
    // caller may go on; Changed then updates the title, since a save can rename the document.
    const bool goOn = favrules::AskToSave(doc_, steps);
    Changed();
    return goOn;
}

void CFavorite::NewList()
{
    if (!AskToSave())
        return;
    doc_.New();
    view_->ScrollToFirst();
    view_->Refresh();
}

void CFavorite::LoadList()
{
    if (!AskToSave())
        return;
    const std::optional<std::string> path = ChooseFspFile(true);
    if (!path)
        return;
    if (FileResult r = doc_.Open(*path); !r) {
        ReportFile("The favourites could not be read from", *path, r);
        return;
    }
    view_->ScrollToFirst();
    view_->Refresh();
}

void CFavorite::SaveList(bool saveAs)
{
    std::string path = doc_.Path();
    // The document's own path is used unless Save As was asked for or the document has no name
    // yet.
    if (saveAs || !doc_.IsNamed()) {
        const std::optional<std::string> chosen = ChooseFspFile(false);
        if (!chosen)
            return;
        path = *chosen;
    }
    if (FileResult r = doc_.SaveAs(path); !r) {
        ReportFile("The favourites could not be saved to", path, r);
        return;
    }
    Changed();
}

void CFavorite::Export(bool selectedOnly)
{
    const std::vector<FavoriteScheme> schemes = selectedOnly ? doc_.List().ExportSelection() : doc_.List().ExportAll();
    // An empty result, including Export All on an empty list, is reported as NoSelection.
    if (schemes.empty()) {
        Report(FavoriteList::Status::NoSelection);
        return;
    }
    ui::FileDialogRequest r;
    r.open = false;
    r.title = "Palette File Save";
    r.initialDir = paletteFolder;
    r.filterIndex = 1;
    r.flags = ui::OFN_HIDEREADONLY | ui::OFN_PATHMUSTEXIST | ui::OFN_OVERWRITEPROMPT;
    for (const PaletteExport::Filter& f : PaletteExport::Filters()) r.filters.push_back({f.description, f.pattern});
    if (!paletteFolder.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(paletteFolder, ignored);
    }
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, r);
    if (!chosen.ok || chosen.path.empty())
        return;
    // The dialog settled the name: a palette extension typed picks that format,
    // otherwise the chosen format's extension was added.
    const std::string& path = chosen.path;
    PaletteExport::Context context;
    context.now = PaletteExport::LocalNow();
    context.favoritesPath = doc_.Path();
    // The CSS colour notation follows which filter was chosen in the dialog.
    context.cssColor = PaletteExport::CssColorOfFilter(chosen.filterIndex);
    std::unique_ptr<ReportColorSource> report;
    // A report source is made only for the report format, and `report` keeps it alive until Export
    // returns.
    if (PaletteExport::FormatOf(path) == PaletteExport::Format::Report) {
        report = MakeProgramReportSource(setupFolder);
        context.report = report.get();
    }
    // The sheet painter lives on the stack for the duration of Export only.
    const RasterSwatchSheet sheet;
    context.sheet = &sheet;
    if (FileResult written = PaletteExport::Export(path, schemes, context); !written)
        ReportFile("The palette could not be written to", path, written);
}

bool CFavorite::QueryClose() { return AskToSave(); }

bool CFavorite::OpenIfFavourites(const std::string& path)
{
    // Returns false for a path without the fsp extension, for a refused save prompt and for a
    // failed open.
    if (!HasExtension(path, "fsp"))
        return false;
    if (!AskToSave())
        return false;
    if (FileResult r = doc_.Open(path); !r) {
        ReportFile("The favourites could not be read from", path, r);
        return false;
    }
    view_->ScrollToFirst();
    view_->Refresh();
    return true;
}

void CFavorite::ImportPalette()
{
    ui::FileDialogRequest r;
    r.open = true;
    r.title = "Palette File Load";
    r.initialDir = paletteFolder;
    r.flags = ui::OFN_HIDEREADONLY | ui::OFN_PATHMUSTEXIST | ui::OFN_FILEMUSTEXIST;
    std::string all;
    for (const PaletteFormats::Entry& e : PaletteFormats::Readable())
        all += (all.empty() ? "" : ";") + PaletteFormats::Pattern(e);
    r.filters.push_back({"Palettes", all});
    for (const PaletteFormats::Entry& e : PaletteFormats::Readable())
        r.filters.push_back({std::string(e.description), PaletteFormats::Pattern(e)});
    r.filters.push_back({"All Files", "*"});
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, r);
    if (chosen.ok && !chosen.path.empty())
        ImportPaletteFile(chosen.path);
}

bool CFavorite::ImportPaletteFile(const std::string& path)
{
    FavoriteList& list = doc_.List();
    int added = 0;
    // A snapshot is taken before importing and dropped again when the import failed or added
    // nothing, so Undo never reverts to an identical list.
    list.RememberForUndo();
    const FileResult r = PaletteImport::ImportFile(path, list, &added);
    if (!r || added == 0)
        list.DropLastUndo();
    if (!r) {
        // The reader's message names the file itself.
        const std::string reason = r.error.starts_with(path + ": ") ? r.error.substr(path.size() + 2) : r.error;
        ReportFile("The palette could not be imported from", path, FileResult::Failure(reason));
        return false;
    } else if (!r.note.empty()) {
        // What the reader had to leave out or change is said, not kept quiet.
        ui::MessageBox(this, "The palette was imported from " + path + ": " + r.note + ".", "Import Palette",
            ui::MB_OK | ui::MB_ICONINFORMATION);
    }
    ListChanged();
    Changed();
    // True only when at least one scheme was added.
    return added > 0;
}

void CFavorite::OnFilesDropped(const std::vector<std::string>& paths)
{
    // .fsp files are opened and their result is ignored. Any other file is imported, and the loop
    // stops at the first import that fails or adds nothing.
    for (const std::string& path : paths) {
        if (HasExtension(path, "fsp"))
            OpenIfFavourites(path);
        else if (!ImportPaletteFile(path))
            break;
    }
}

void CFavorite::CopyAsCss()
{
    const std::vector<FavoriteScheme> schemes = doc_.List().ExportSelection();
    if (!schemes.empty())
        ui::SetClipboardText(ExchangeWriters::Css(schemes));
}

bool CFavorite::OpenLinked(const std::string& linked)
{
    // A project made before any favourites file was linked says nothing.
    const std::string path = linked.empty() ? std::string(FavoritesDocument::kNoName) : linked;
    // Nothing happens when the same path is already open and either is unnamed or has no unsaved
    // changes.
    if (path == doc_.Path() && (!doc_.IsNamed() || !doc_.NeedsSave()))
        return true;
    if (!AskToSave())
        return false;
    // The failure text is shown as it is, without a file message around it.
    if (FileResult r = doc_.OpenLinked(path); !r) {
        ui::MessageBox(this, r.error, "", ui::MB_OK);
        return false;
    }
    view_->ScrollToFirst();
    view_->Refresh();
    return true;
}

bool CFavorite::AddScheme(const FavoriteScheme& scheme, bool replace)
{
    FavoriteList& list = doc_.List();
    // With `replace`, an existing scheme of the same name is overwritten in place; otherwise
    // Insert is tried and any refusal is reported.
    if (replace && list.Contains(scheme.name)) {
        list.ReplaceByName(scheme);
    } else if (FavoriteList::Status status = list.Insert(scheme, 0); status != FavoriteList::Status::Ok) {
        Report(status);
        return false;
    }
    list.FocusLast();
    // Refresh comes before ScrollToRow so the scroll clamp already counts the new row.
    view_->Refresh();
    view_->ScrollToRow(list.Count() - 1);
    return true;
}

void CFavorite::ListChanged()
{
    FavoriteList& list = doc_.List();
    list.FocusLast();
    view_->Refresh();
    // An empty list is not scrolled, since its last row would be -1.
    if (!list.Empty())
        view_->ScrollToRow(list.Count() - 1);
}

void CFavorite::ScrollToFirst() { view_->ScrollToFirst(); }

void CFavorite::Reset()
{
    // Unlike NewList, this clears the document without asking to save.
    doc_.New();
    view_->ScrollToFirst();
    view_->Refresh();
}
