// The main window's project files: File › New, Open, Save and Save As, the
// question before a project is left, and projects given at start or dropped.
#include <algorithm>
#include <filesystem>

#include "MainDlg.h"
#include "ProgramPlaces.h"
#include "ProjectNames.h"
#include "SafeFile.h"
#include "SavePrompt.h"
#include "SchemeState.h"
#include "ui/Dialogs.h"

namespace {

constexpr const char* kTnaFilter = "TNA Files (*.tna)";
constexpr int kQuantizeNone = 4;
constexpr int kSystemCode = 5;  // the named colour system "System"

int WithByte(int32_t word, int index, int value)
{
    const uint32_t mask = 0xFFu << (8 * index);
    return static_cast<int32_t>(
        (static_cast<uint32_t>(word) & ~mask) | ((static_cast<uint32_t>(value) & 0xFF) << (8 * index)));
}

// The state of a program just started or renewed, for the parts of it that no
// window holds yet: no quantisation, the plain system, no favourites file.
CProjectDoc StartDocument()
{
    CProjectDoc doc;
    doc.mainModeWord = WithByte(WithByte(0, 2, kQuantizeNone), 3, kSystemCode);
    doc.favoritesPath = "noname";
    return doc;
}

bool ValidCount(int n) { return n >= 2 && n <= kMaxSchemeColors; }

// The contrast word says which of the two arrays is the scheme: the base while
// a contrast step or a slider position is set, the shown colours otherwise.
bool SchemeIsBase(int32_t contrastWord)
{
    return CProjectDoc::Byte(contrastWord, 0) != 0 || CProjectDoc::Byte(contrastWord, 2) != 0 ||
        CProjectDoc::Byte(contrastWord, 3) != 0;
}

ui::FileDialogRequest TnaDialog(bool open, const std::string& initialPath)
{
    ui::FileDialogRequest r;
    r.open = open;
    r.title = open ? "Open TNA File" : "Save TNA File";
    r.initialPath = initialPath;
    r.initialDir = Program().ProjectFolder();
    // The project folder beside the program is where projects go by default.
    std::error_code ec;
    std::filesystem::create_directories(r.initialDir, ec);
    r.filters = {{kTnaFilter, "*.tna"}};
    if (open) {
        r.flags = ui::OFN_PATHMUSTEXIST | ui::OFN_FILEMUSTEXIST | ui::OFN_HIDEREADONLY;
    } else {
        r.defaultExtension = "tna";
        r.flags = ui::OFN_OVERWRITEPROMPT | ui::OFN_HIDEREADONLY;
    }
    return r;
}

}  // namespace

void CMainDlg::StoreAll(CProjectDoc& doc)
{
    const SchemeState& s = scheme_.Get();
    const CProjectDoc carried = currentDoc_;
    doc = carried;

    // The scheme panel's bytes of the two words, the mode and the selection.
    // A favourite or a picture's scheme shown in the harmony or music mode is
    // also the colour edit mode's named scheme: the project keeps it as that,
    // so that it opens on it under its name.
    SchemePanelLogic& panel = panel_.Logic();
    doc.mainModeWord = WithByte(panel.ModeWordBytes(), 0, loadedName_.empty() ? mode_ : ModeEdit);
    doc.mainContrastWord = WithByte(panel.ContrastWordBytes(), 1, s.selectedIndex);
    doc.favoritesPath = favWnd_.LastOpened();
    if (SchemeIsBase(doc.mainContrastWord)) {
        doc.contrastBase = panel.contrastBase;
        doc.contrastShown = s.schemeColors;
    } else {
        doc.contrastShown = s.schemeColors;
    }

    doc.chordWord = static_cast<int32_t>(chordWnd_.ChordWord() | (uint32_t(carried.chordWord) & 0xFF000000u));
    doc.chordHues = chordWnd_.Hues();
    doc.chordName = chordWnd_.ChordName();
    doc.chordColors = s.chordColors;
    doc.chordOctaveColors = s.chordOctaveColors;

    musicWnd_.StoreSettings(doc);
    doc.historyFrameCount = static_cast<int32_t>(carried.history.size());
    doc.musicColors = s.musicColors;
    doc.musicOctaveColors = s.musicOctaveColors;

    doc.editWord = WithByte(editWnd_.EditWordBytes(), 1, editWnd_.Count());
    doc.editCurrent = editWnd_.Color();
    doc.editStart = editWnd_.GetColor(1);
    doc.editColors = s.editColors;
    doc.editName = editWnd_.Name() == "noname" ? std::string() : editWnd_.Name();
    doc.previewPath = previewWnd_.HasImage() ? previewWnd_.LastOpened() : std::string();
}

void CMainDlg::StartUntitled()
{
    Program().SetProjectPath(UntitledProjectPath(Program().ProjectFolder()));
    currentDoc_ = StartDocument();
    StoreAll(baselineDoc_);
}

bool CMainDlg::WriteProject(const CProjectDoc& doc, const std::string& path)
{
    const FileResult written = ProjectFile::Write(doc, path);
    if (!written) {
        ui::MessageBox(this, "The project could not be saved to " + path + ".\n" + written.error, "Error",
            ui::MB_OK | ui::MB_ICONEXCLAMATION);
    }
    return written.ok;
}

std::optional<std::string> CMainDlg::ChooseSavePath(const std::string& initialPath)
{
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, TnaDialog(false, initialPath));
    if (!chosen.ok || chosen.path.empty())
        return std::nullopt;
    return chosen.path;
}

bool CMainDlg::RunProjectPrompt()
{
    const ProgramPlaces& places = Program();
    CProjectDoc snapshot;
    SavePromptSteps steps;
    steps.untitledChanged = [&] {
        StoreAll(snapshot);
        return !IsSame(snapshot, baselineDoc_);
    };
    // The comparison only reads: the file into a document of its own, nothing
    // into the windows, the history or the sound device.
    steps.fileChanged = [&] {
        StoreAll(snapshot);
        CProjectDoc onDisk;
        // A file that is gone or damaged no longer holds this project.
        return !ProjectFile::Read(onDisk, places.projectPath) || !IsSame(snapshot, onDisk);
    };
    steps.ask = [this](const std::string& text) {
        switch (ui::MessageBox(this, text, "", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION)) {
        case ui::IDYES: return PromptAnswer::Yes;
        case ui::IDNO: return PromptAnswer::No;
        default: return PromptAnswer::Cancel;
        }
    };
    steps.chooseFile = [this](const std::string& initial) { return ChooseSavePath(initial); };
    steps.write = [&](const std::string& path) { return WriteProject(snapshot, path); };
    return RunSavePrompt(places.projectPath, steps);
}

bool CMainDlg::OpenProjectFile(const std::string& path)
{
    CProjectDoc doc;
    const FileResult result = ProjectFile::Read(doc, path);
    if (!result) {
        ui::MessageBox(this, path + " cannot be opened as a Tintonia project.\n" + result.error, "Error",
            ui::MB_OK | ui::MB_ICONEXCLAMATION);
        return false;
    }
    std::error_code ec;
    if (!doc.musicPath.empty() && !std::filesystem::is_regular_file(doc.musicPath, ec)) {
        const FileResult linked = CheckLinkedFile(doc.musicPath, "music file");
        ui::MessageBox(this,
            (linked ? "The music file " + doc.musicPath + " that this project links to does not exist."
                    : linked.error) +
                "\nOnly the colour history already taken from it can be played.",
            "", ui::MB_OK);
    }
    currentDoc_ = doc;
    ApplyProject(doc);
    Program().SetProjectPath(path);
    SetWindowText(TitleFor(Program().projectPath));
    // Values the reader had to replace are said once the project is open.
    if (!result.note.empty())
        ui::MessageBox(
            this, path + " was opened with values replaced.\n" + result.note, "", ui::MB_OK | ui::MB_ICONINFORMATION);
    return true;
}

void CMainDlg::ApplyProject(const CProjectDoc& doc)
{
    SchemeState& s = scheme_.Draft();
    loadedName_.clear();
    // The harmony chord window takes its note count; its colours are the project's.
    const int notes = CProjectDoc::Byte(doc.chordWord, 0);
    if (ValidCount(notes))
        chordWnd_.ShowFirstChord(notes);
    s.chordColors = doc.chordColors;
    s.chordOctaveColors = doc.chordOctaveColors;
    if (ValidCount(notes))
        chordWnd_.ApplyDocument(uint32_t(doc.chordWord), doc.chordHues.data(), doc.chordName);
    s.musicColors = doc.musicColors;
    s.musicOctaveColors = doc.musicOctaveColors;
    musicWnd_.RestoreProject(doc);
    s.editColors = doc.editColors;
    const int editCount = CProjectDoc::Byte(doc.editWord, 1);
    if (ValidCount(editCount))
        editWnd_.SetCount(editCount);
    editWnd_.ApplyDocument(doc.editWord, doc.editCurrent, doc.editStart);
    // The name of the scheme the edit mode holds is the project's, or none.
    editWnd_.SetName(doc.editName.empty() ? "noname" : doc.editName);

    const int mode = CProjectDoc::Byte(doc.mainModeWord, 0);
    if (mode <= ModeEdit)
        mode_ = Mode(mode);
    if (Program().soundAvailable == 0)  // without sound the program stays in chord mode; it warned at start-up
        mode_ = ModeChord;
    ShowModeWindow(mode_);
    switch (mode_) {
    case ModeMusic:
        s.colorCount = musicWnd_.ColorCount();
        s.referenceColors = s.musicOctaveColors;
        break;
    case ModeEdit:
        s.colorCount = editWnd_.Count();
        s.referenceColors = {};
        std::copy_n(s.editColors.begin(), s.colorCount, s.referenceColors.begin());
        break;
    case ModeChord:
        s.colorCount = chordWnd_.NoteCount();
        s.referenceColors = s.chordOctaveColors;
        break;
    }
    const int selected = CProjectDoc::Byte(doc.mainContrastWord, 1);
    s.selectedIndex = selected < s.colorCount ? selected : 0;
    s.schemeColors = SchemeIsBase(doc.mainContrastWord) ? doc.contrastBase : doc.contrastShown;
    favWnd_.OpenLinked(doc.favoritesPath);
    scheme_.Changed();
    // The panel hands what it now shows on to the preview.
    panel_.ApplyDocument(doc.mainModeWord, doc.mainContrastWord, doc.contrastBase, doc.contrastShown);
    previewWnd_.ShowProjectPicture(doc.previewPath);
}

void CMainDlg::ShowModeWindow(Mode mode)
{
    tabs_[mode].SetState(1, true);
    panel_.ShowLabel(mode != ModeMusic);
    chordWnd_.Show(mode == ModeChord);
    musicWnd_.Show(mode == ModeMusic);
    editWnd_.Show(mode == ModeEdit);
    if (mode == ModeMusic)
        musicWnd_.Activate(musicWnd_.ColorCount());
    else
        musicWnd_.Pause();
}

void CMainDlg::NewProject()
{
    // The favourites are emptied with the rest: what of them is not saved is
    // asked about as the project is, and Cancel there cancels the New.
    if (!RunProjectPrompt() || !favWnd_.QueryClose())
        return;
    SchemeState& s = scheme_.Draft();
    loadedName_.clear();
    chordWnd_.Show(false);
    musicWnd_.Show(false);
    editWnd_.Show(false);
    s.musicColors = s.musicOctaveColors = s.editColors = s.variedColors = s.namedColors = SchemeColors{};
    chordWnd_.Reset();
    musicWnd_.Reset();
    editWnd_.Reset();
    editWnd_.SetCount(chordWnd_.NoteCount());
    mode_ = ModeChord;
    ShowModeWindow(ModeChord);
    s.selectedIndex = 0;
    s.colorCount = chordWnd_.NoteCount();
    s.schemeColors = s.chordColors;
    s.referenceColors = s.chordOctaveColors;
    favWnd_.Reset();
    favWnd_.ScrollToFirst();
    previewWnd_.ResetRotation();
    panel_.ResetPanel();
    scheme_.Changed();
    StartUntitled();
    SetWindowText(TitleFor(Program().projectPath));
}

void CMainDlg::OpenProject()
{
    if (!RunProjectPrompt())
        return;
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, TnaDialog(true, Program().projectPath));
    if (!chosen.ok || chosen.path.empty())
        return;
    musicWnd_.Pause();
    OpenProjectFile(chosen.path);
}

void CMainDlg::SaveProject()
{
    musicWnd_.Pause();
    StoreAll(currentDoc_);
    WriteProject(currentDoc_, Program().projectPath);
}

void CMainDlg::SaveProjectAs()
{
    const std::optional<std::string> chosen = ChooseSavePath(Program().projectPath);
    if (!chosen)
        return;
    musicWnd_.Pause();
    favWnd_.QueryClose();
    StoreAll(currentDoc_);
    if (!WriteProject(currentDoc_, *chosen))
        return;
    Program().SetProjectPath(PathAfterSaveAs(Program().projectPath, &*chosen));
    SetWindowText(TitleFor(Program().projectPath));
}
