#include "MainDlg.h"

#include "FavSchemeInput.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "ChordIcons.h"
#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "FavoriteRules.h"
#include "LightSettingsFile.h"
#include "LightsDlg.h"
#include "MidiDeviceDlg.h"
#include "MonitorDlg.h"
#include "PageFile.h"
#include "ProgramIcon.h"
#include "ProgramPlaces.h"
#include "ProjectNames.h"
#include "SafeFile.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellGeometry.h"
#include "ShellObjects.h"
#include "SkinArchive.h"
#include "UserPlaces.h"
#include "WaveOut.h"
#include "ui/Application.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

namespace {

constexpr uint32_t kAnswerOne1 = 0x0ABD, kAnswerOne2 = 0x0ABE;
constexpr uint32_t kChild = ui::WS_CHILD, kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr uint32_t kCompanionStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_THICKFRAME;
constexpr int kStartPauseMs = 300;
constexpr ui::Rect kModeArea{0, 14, 346, 280};
constexpr const char* kTabImages[3] = {"CONSONACHORD", "MUSIC", "COLOREDIT"};

constexpr int kIdleUpdateMs = 200;
// The companions shrink no further than their toolbars (the favourites' buttons
// and title, the preview's tools up to its menu button), their status strips
// and a little of their lists and pictures.
constexpr ui::Size kFavouritesMinimum{200, 80};
constexpr ui::Size kPreviewMinimum{450, 120};

// The program's icon at the sizes a window system asks for.
std::vector<ui::Image> ProgramIcon()
{
    const ColorSystem* colors = Shell().colors.get();
    uint32_t notes[12];
    for (int i = 0; i < 12; ++i) {
        const ui::Colour c = colors ? colors->HHlsToRgb(float(i * 30), 127.5f, 255, 255) : 0x808080;
        notes[i] = uint32_t(ui::RedOf(c)) << 16 | uint32_t(ui::GreenOf(c)) << 8 | ui::BlueOf(c);
    }
    std::vector<ui::Image> sizes;
    for (int size : {16, 32, 48, 64}) {
        ui::Image icon(size, size);
        const std::vector<uint32_t> pixels = ProgramIconPixels(size, notes);
        for (int y = 0; y < size; ++y) std::copy_n(pixels.begin() + ptrdiff_t(y) * size, size, icon.Row(y));
        sizes.push_back(std::move(icon));
    }
    return sizes;
}

UserPlaces UserPlacesNow()
{
    const std::string& folder = Program().programFolder;
    return ChooseUserPlaces(folder, CurrentUserEnvironment(folder));
}

bool Readable(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::ifstream(path).good();
}

// The command table as the frame's menu description and accelerators.
ui::MenuEntry ToEntry(const MenuItem& item)
{
    if (item.IsSeparator())
        return ui::MenuEntry::Separator();
    if (item.IsPopup()) {
        std::vector<ui::MenuEntry> children;
        for (const MenuItem& child : item.children) children.push_back(ToEntry(child));
        return ui::MenuEntry::Popup(item.text, std::move(children));
    }
    const bool checkable = item.id == cmd::MagneticAlign || item.id == cmd::FavoriteWindow ||
        item.id == cmd::PreviewWindow || item.id == cmd::FigureWcag || item.id == cmd::FigureApca;
    return ui::MenuEntry::Command(item.id, item.text, checkable);
}

std::vector<ui::MenuEntry> MenuEntries()
{
    std::vector<ui::MenuEntry> entries;
    for (const MenuItem& top : MainMenu()) entries.push_back(ToEntry(top));
    return entries;
}

std::vector<ui::Accelerator> Accelerators()
{
    std::vector<ui::Accelerator> keys;
    for (const Accelerator& a : AcceleratorTable())
        keys.push_back({a.key, ui::Modifiers{a.shift, a.ctrl, false}, a.command});
    return keys;
}

}  // namespace

CMainDlg::Services& CMainDlg::SystemServices()
{
    static Services services{
        [] { return tna::WaveOutDeviceCount(); }, [](const std::string& path) { return ui::OpenWithDesktop(path); }};
    return services;
}

CMainDlg::CMainDlg() = default;

CMainDlg::~CMainDlg()
{
    if (frame_ && !shutDown_)
        Shutdown();
    // The windows go after this one's panel: they no longer reach it.
    scheme_.Forget(schemeListener_);
}

bool CMainDlg::Missing(const char* file, const std::string& folder)
{
    ui::MessageBox(nullptr,
        std::string("Tintonia cannot start: the file \"") + file +
            "\" is missing or cannot be read.\n"
            "It was looked for in " +
            folder,
        "Error", ui::MB_OK | ui::MB_ICONSTOP);
    return false;
}

bool CMainDlg::CreateObjects()
{
    ShellObjects& shell = Shell();
    try {
        shell.consona = std::make_unique<ConsonaSystem>();
        Log("ConsonaSystem");
        shell.colors = std::make_unique<ColorSystem>();
        Log("ColorSystem");
        shell.setup = std::make_unique<CSetupData>(*shell.colors, Program().SetupFolder());
        Log("CSetupData");
    } catch (const std::exception& e) {
        ui::MessageBox(nullptr, e.what(), "Error", ui::MB_OK | ui::MB_ICONSTOP);
        shell.Release();
        return false;
    }
    return true;
}

bool CMainDlg::ReadSetupData()
{
    ShellObjects& shell = Shell();
    const ProgramPlaces& s = Program();
    if (!Readable(s.SetupFolder() + "Consona.csd") || !shell.setup->ReadChords(s.SetupFolder() + "Consona.csd")) {
        return Missing("Consona.csd", s.SetupFolder());
    }
    Log("chords");
    for (const char* name : {"Image1.cif", "Image2.cif"}) {
        if (SkinArchive::Reload(s.ImageFolder() + name).Count() == 0)
            return Missing(name, s.ImageFolder());
    }
    shell.chordIcons = std::make_unique<ChordIcons>();
    shell.chordIcons->LoadChordIcons(
        s.SetupFolder() + "UI_ChordIcon.ini", s.ImageFolder() + "Image1.cif", shell.setup->chordSet);
    Log("chord icons");
    LoadControlImages((s.SetupFolder() + "UI_ControlIcon.ini").c_str(), (s.ImageFolder() + "Image1.cif").c_str());
    Log("control images");
    Log("accelerators");
    if (!Readable(s.SetupFolder() + "Monitor.csd") || !shell.setup->ReadMonitorSettings()) {
        return Missing("Monitor.csd", s.SetupFolder());
    }
    Log("monitor settings");
    Log("scheme bar boxes");
    return true;
}

bool CMainDlg::Create(const std::string& commandLine)
{
    scheme_.Draft() = SchemeState{};
    ProgramPlaces& s = Program();
    const std::string folder = s.programFolder;
    s = ProgramPlaces{};
    s.programFolder = folder;
    const UserPlaces places = ChooseUserPlaces(folder, CurrentUserEnvironment(folder));
    if (places.projectFolder != folder + "/TNA/")
        s.userProjectFolder = places.projectFolder;
    mode_ = ModeChord;
    magneticAlign_ = true;
    if (!CreateObjects())
        return false;
    Shell().setup->SetSettingsFolder(places.settingsFolder);
    {
        LightSettings lights;
        ReadLightSettings(LightsSettingsPath(), lights);
        lights_.Apply(lights);
    }
    figure_ = ReadContrastFigure(PanelSettingsPath());
    Log("wave device check");
    // Without a device the warning comes once, when the main window is up.
    if (SystemServices().waveOutDevices() == 0)
        s.soundAvailable = 0;
    if (!ReadSetupData()) {
        Shell().Release();
        return false;
    }
    return InitDialog(commandLine);
}

bool CMainDlg::InitDialog(const std::string& commandLine)
{
    ProgramPlaces& s = Program();
    frame_ = std::make_unique<ui::FrameWindow>(static_cast<ui::FrameClient&>(*this));
    frame_->AcceptDrops(true);
    frame_->SetMenu(MenuEntries(), Accelerators());
    // The menu's states follow the program while it is idle, so accelerators
    // find their commands enabled or disabled as the menu would show them.
    frame_->SetIdleUpdate(kIdleUpdateMs);
    ui::Window::Create({0, 0, kMainWidth, kMainClientHeight}, nullptr, ui::WS_POPUP, "CMainDlg");
    frame_->SetClient(*this);
    ui::Application::SetWindowIcon(ProgramIcon());
    s.startPath = commandLine;
    Log("icon and drops");

    PlaceMain();
    Log("placement");

    chordWnd_.UseScheme(scheme_);
    chordWnd_.Create(kModeArea, this, kChildVisible, "CConsonaCord");
    musicWnd_.SetHistory(&currentDoc_.history);
    musicWnd_.UseScheme(scheme_);
    musicWnd_.onSchemeChanged = [this](int) { loadedName_.clear(); };
    musicWnd_.onSaturationFactor = [this](int i, double percent) {
        panel_.Logic().Engine().SetSaturationFactor(i, percent);
    };
    musicWnd_.onVoices = [this](const MusicVoice* voices, int count) { lights_.SetVoices(voices, count); };
    musicWnd_.Create(kModeArea, this, kChild, "CMusicPanel");
    editWnd_.Create(kModeArea, this, kChild, "CConsonaChord");
    // Hidden for good, so that showing the main window leaves them hidden.
    musicWnd_.Show(false);
    editWnd_.Show(false);
    Log("mode windows");
    chordWnd_.ShowFirstChord(2);
    Log("first chord");

    panel_.Create(this, scheme_);
    panel_.Logic().ChooseFigure(figure_);
    const ui::Rect tabRects[3] = {{0, 0, 107, 16}, {102, 0, 171, 16}, {167, 0, 241, 16}};
    for (int i = 0; i < 3; ++i) {
        const int kind = CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 2 ? CsCheckCtrl::kGroupEnd : 0);
        tabs_[i].Create(tabRects[i], this, kChildVisible, kind);
    }
    tabs_[ModeChord].SetState(1, true);
    panel_.SetLabel(chordWnd_.Label());
    ConnectPanel();
    lights_.SetScheme(panel_.Logic().Shown().data(), scheme_.Get().colorCount);
    Log("scheme panel and tabs");

    Log("tooltip");
    frame_->Show(true);
    Log("show");
    // The window system frames the window while we wait; then its frame is
    // known and the window goes exactly where it belongs.
    WaitForWindowSystem();
    PlaceMain();

    favWnd_.onLoadScheme = [this](const FavoriteScheme& scheme) { LoadFavourite(scheme); };
    // The Window menu's tick reads the window itself, so its close box needs no word here.
    favWnd_.favouritesFolder = UserPlacesNow().favouritesFolder;
    favWnd_.paletteFolder = UserPlacesNow().paletteFolder;
    favWnd_.setupFolder = s.SetupFolder();
    // The companions are owned by the main window: desktops that place windows
    // themselves keep them with it.
    favWnd_.Create({0, 0, kMainWidth, kFavouritesHeight}, nullptr, kCompanionStyle | ui::WS_TOOLWINDOW, "CFavorite");
    favWnd_.SetOwner(this);
    favWnd_.SetMinimumClientSize(kFavouritesMinimum);
    PlaceAt(favWnd_, StartFavouritesRect(mainRect_, ScreenWorkArea()));
    favWnd_.Show(true);
    Log("favourites");
    previewWnd_.Create(
        {0, 0, kPreviewWidth, mainHeight_ + kFavouritesHeight}, nullptr, kCompanionStyle, "CConsonaPreview");
    previewWnd_.SetWindowText("Preview");
    previewWnd_.SetMinimumClientSize(kPreviewMinimum);
    previewWnd_.SetOwner(this);
    PlaceAt(previewWnd_, StartPreviewRect(mainRect_, OuterPlace(favWnd_), ScreenWorkArea()));
    previewWnd_.Show(true);
    previewWnd_.SetSchemeColors(scheme_.Get().schemeColors, scheme_.Get().colorCount);
    // A scheme taken from the picture goes the way a favourite does.
    previewWnd_.onSchemeTaken = [this](const SchemeColors& colors, int count, const std::string& name) {
        LoadFavourite(FavoriteScheme{name, count, colors});
    };
    Log("preview");
    // From here on the panel, and through it the preview and the lights,
    // follow every change of the scheme, whoever makes it.
    schemeListener_ = scheme_.Listen([this](const SchemeState& now) { OnSchemeChanged(now.colorCount); });
    // A move of the chord's controls makes its own scheme again, of its own
    // note count, in place of a loaded one.
    chordWnd_.SetSchemeChanged([this](int count) {
        if (count == 0 && mode_ == ModeChord && !loadedName_.empty())
            scheme_.Draft().colorCount = chordWnd_.NoteCount();
        loadedName_.clear();
    });
    WaitForWindowSystem();
    mainRect_ = OuterPlace(*frame_);
    PlaceAt(favWnd_, StartFavouritesRect(mainRect_, ScreenWorkArea()));
    PlaceAt(previewWnd_, StartPreviewRect(mainRect_, OuterPlace(favWnd_), ScreenWorkArea()));

    s.startPath = CleanStartPath(s.startPath);
    const StartProject start = ProjectForStart(s.startPath, s.ProjectFolder());
    // A project that cannot be read is reported, and the program starts untitled.
    if (!start.readProject || !OpenProjectFile(start.projectPath))
        StartUntitled();
    Log("command line");

    favWnd_.OpenIfFavourites(s.startPath);
    previewWnd_.OpenDroppedFile(s.startPath);
    // The sample shows the idea on the first start only; a file in the
    // settings folder remembers that it was shown.
    const std::string sampleShown = Shell().setup->SettingsFolder() + "PreviewSample.shown";
    previewWnd_.SetSampleFolder(s.SetupFolder() + "Preview_Samples/");
    if (!std::filesystem::exists(sampleShown) && previewWnd_.OpenSample(s.SetupFolder() + "Preview_Samples/House.bmp"))
        SaveFileSafely(sampleShown, "The preview's sample was shown on the first start.\n");
    Log("companion files");

    SetWindowText(TitleFor(s.projectPath));
    Log("title");
    // The music panel's sources are bound now that every window is up, not on the
    // way to the first one.
    if (PlugInHost* host = musicWnd_.Host())
        host->LoadPending();
    Log("audio sources");
    frame_->KeepSize(true);  // the layout is fixed: the window keeps its size as a dialog does
    if (s.soundAvailable == 0)
        SoundCardWarning();
    return true;
}

void CMainDlg::PlaceMain()
{
    // The window's outer height: menu, frame and caption around the client, as
    // the window system frames it.
    const ui::Margins m = ui::FrameMargins(*frame_);
    FrameMetrics metrics;
    metrics.menuHeight = frame_->MenuHeight();
    metrics.frameHeight = m.bottom;
    metrics.captionHeight = m.top - m.bottom;
    mainHeight_ = MainWindowHeight(metrics);
    mainRect_ = StartMainRect(ScreenWorkArea(), mainHeight_);
    PlaceAt(*frame_, mainRect_);
}

void CMainDlg::WaitForWindowSystem() { ui::Application::ProcessEventsFor(kStartPauseMs); }

void CMainDlg::SetWindowText(const std::string& title)
{
    if (frame_)
        frame_->SetTitle(title);
}

std::string CMainDlg::WindowText() const { return frame_ ? frame_->Title() : std::string(); }

void CMainDlg::SoundCardWarning()
{
    ui::MessageBox(this, kSoundCardText, "Warning", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CMainDlg::ChooseTab(Mode chosen)
{
    // A panel that could not start (its hearing threshold is missing) says why.
    if (chosen == ModeMusic && mode_ != ModeMusic && Program().soundAvailable != 0 &&
        !musicWnd_.Unavailable().empty()) {
        ui::MessageBox(this, musicWnd_.Unavailable(), "Error", ui::MB_OK | ui::MB_ICONEXCLAMATION);
        tabs_[mode_].SetState(1, true);
        return;
    }
    const TabChoice choice = ChooseModeTab(scheme_.Draft(), mode_, chosen, Program().soundAvailable != 0);
    if (!choice.accepted) {
        if (choice.warnNoSound)
            SoundCardWarning();
        if (choice.recheckCurrent)
            tabs_[mode_].SetState(1, true);
        return;
    }
    mode_ = choice.mode;
    tabs_[mode_].SetState(1, true);
    SwitchWindows(mode_);
    loadedName_.clear();
}

void CMainDlg::SwitchWindows(Mode mode)
{
    SchemeState& s = scheme_.Draft();
    switch (mode) {
    case ModeChord:
        if (chordWnd_.IsVisible())
            break;
        panel_.ShowLabel(true);
        musicWnd_.Show(false);
        editWnd_.Show(false);
        musicWnd_.Pause();
        chordWnd_.ShowFirstChord(s.colorCount);
        TakeModeColors(s, ModeChord);
        favWnd_.ScrollToFirst();
        chordWnd_.Show(true);
        chordWnd_.Invalidate();
        break;
    case ModeMusic:
        if (musicWnd_.IsVisible())
            break;
        panel_.ShowLabel(false);
        chordWnd_.Show(false);
        editWnd_.Show(false);
        musicWnd_.Activate(s.colorCount);
        TakeModeColors(s, ModeMusic);
        favWnd_.ScrollToFirst();
        musicWnd_.Show(true);
        musicWnd_.Invalidate();
        break;
    case ModeEdit:
        if (editWnd_.IsVisible())
            break;
        // The scheme being edited keeps its name under the bar (a loaded
        // favourite's, or the mode's).
        panel_.ShowLabel(true);
        if (chordWnd_.IsVisible()) {
            chordWnd_.Show(false);
            editWnd_.SetName(loadedName_.empty() ? chordWnd_.Label() : loadedName_);
        }
        if (musicWnd_.IsVisible()) {
            musicWnd_.Show(false);
            editWnd_.SetName(loadedName_.empty() ? musicWnd_.Name() : loadedName_);
        }
        musicWnd_.Pause();
        editWnd_.SetCount(s.colorCount);
        TakeModeColors(s, ModeEdit);
        editWnd_.SetColor(s.editColors[s.selectedIndex], s.referenceColors[s.selectedIndex]);
        editWnd_.Show(true);
        editWnd_.Invalidate();
        break;
    }
    scheme_.Changed();
}

void CMainDlg::OnSchemeChanged(int count)
{
    panel_.OnSchemeChanged(count, mode_);
    if (mode_ == ModeEdit && !editWnd_.Name().empty())
        panel_.SetLabel(editWnd_.Name());
    else
        panel_.SetLabel(loadedName_.empty() ? chordWnd_.Label() : loadedName_);
    panel_.Invalidate();
    Invalidate();
}

void CMainDlg::ConnectPanel()
{
    SchemePanel::Hooks& h = panel_.hooks;
    h.shownChanged = [this](const SchemeColors& shown, int count) {
        previewWnd_.SetSchemeColors(shown, count);
        lights_.SetScheme(shown.data(), count);
        ShowLightsStatus();
    };
    h.visionChanged = [this](const VisionSimulator& sim) {
        if (sim.IsIdentity())
            previewWnd_.SetViewFilter(nullptr);
        else
            previewWnd_.SetViewFilter([sim](uint32_t* px, size_t n) { sim.ApplyPixels(px, n); });
    };
    h.selected = [this](int i) {
        const SchemeState& s = scheme_.Get();
        editWnd_.SetColor(s.schemeColors[i], s.referenceColors[i]);
    };
    // A double click edits the selected colour: the tab's rules apply, but the
    // selection stays.
    h.openEdit = [this] {
        SchemeState& s = scheme_.Draft();
        const int selected = s.selectedIndex;
        ChooseModeTab(s, mode_, ModeEdit, Program().soundAvailable != 0);
        s.selectedIndex = selected;
        mode_ = ModeEdit;
        tabs_[ModeEdit].SetState(1, true);
        SwitchWindows(ModeEdit);
        loadedName_.clear();
    };
    editWnd_.onOk = [this](uint32_t color) {
        scheme_.Change(
            [color](SchemeState& s) { s.editColors[s.selectedIndex] = s.schemeColors[s.selectedIndex] = color; });
    };
    h.favourites = [this] { return &favWnd_.Model(); };
    // The rows follow once the panel has added to the list (not before: the
    // name is asked in between).
    h.favouriteAdded = [this] { favWnd_.ListChanged(); };
    h.quantizeChanged = [this](int kind) { chordWnd_.SetQuantizeKind(kind); };
    // The windows that make colours tell the contrast engine each colour's
    // reference saturation.
    chordWnd_.SetSaturationFactorSink(
        [this](int i, double percent) { panel_.Logic().Engine().SetSaturationFactor(i, percent); });
    chordWnd_.PublishSaturationFactors();
    h.modeName = [this] {
        if (mode_ != ModeEdit && !loadedName_.empty())
            return loadedName_;
        return mode_ == ModeChord ? chordWnd_.Label() : mode_ == ModeMusic ? musicWnd_.Name() : editWnd_.Name();
    };
    h.askName = [this](const std::string& proposed, int) { return CFavSchemeInput::Run(this, proposed); };
    h.loadScheme = [this](const FavoriteScheme& scheme) { LoadFavourite(scheme); };
}

void CMainDlg::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    DrawSkinBackground(dc, "Back_Main", client.Width(), client.Height());
    ControlImage(kTabImages[mode_]).DrawTransparent(dc, ui::Palette::kSkinKey, 4, 0);
}

bool CMainDlg::OnKeyDown(int vk, ui::Modifiers)
{
    // Escape would end a dialog; the main window stays.
    return SwallowsKey(vk);
}

ui::LRESULT CMainDlg::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case CSN_CHECK_CHANGED:
        for (int i = 0; i < 3; ++i) {
            if (wParam == tabs_[i].AsWParam())
                ChooseTab(Mode(i));
        }
        return 0;
    case WM_ABOUT_CLOSED: about_.reset(); return 0;
    case WM_OPTIMIZER_CLOSED: optimizer_.reset(); return 0;
    case kAnswerOne1:
    case kAnswerOne2: return 1;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}

ui::MenuState CMainDlg::OnFrameUpdate(int id) const
{
    const CommandState state = UpdateCommand(id);
    return {state.enabled, state.checked};
}

CommandState CMainDlg::UpdateCommand(int id) const
{
    CommandContext c;
    c.projectPath = Program().projectPath;
    c.projectFiles = true;
    c.favouriteSelected = favWnd_.HasSelection();
    c.favouriteClipboard = favWnd_.ClipboardFilled();
    c.hasPreview = true;
    c.previewCanSave = previewWnd_.CanSave();
    c.previewCanSaveAs = previewWnd_.CanSaveAs();
    c.previewHasImage = previewWnd_.HasImage();
    c.previewCanUndo = previewWnd_.CanUndo();
    c.previewCanRedo = previewWnd_.CanRedo();
    // The ticks follow the windows, which their own close boxes may hide.
    c.favouritesShown = favWnd_.IsVisible();
    c.previewShown = previewWnd_.IsVisible();
    c.magneticAlign = magneticAlign_;
    c.apcaFigure = figure_ == ContrastFigure::Apca;
    c.hasMidiDialog = true;
    c.hasMonitorDialog = Shell().setup != nullptr;
    c.hasOptimizer = true;
    return StateOf(id, c);
}

void CMainDlg::OnCommand(int id)
{
    if (shutDown_ || !UpdateCommand(id).enabled)
        return;
    switch (id) {
    case cmd::FileNew: NewProject(); break;
    case cmd::MidiDevice: {
        CMidiDeviceDlg dialog;
        dialog.Run(this);
        chordWnd_.SetMidiDevice(Program().midiOutDevice);
        break;
    }
    case cmd::MonitorSelection: OpenMonitorDialog(); break;
    case cmd::Lights: OpenLights(); break;
    case cmd::FigureWcag: ChooseFigure(ContrastFigure::Wcag); break;
    case cmd::FigureApca: ChooseFigure(ContrastFigure::Apca); break;
    case cmd::BcOptimizing: OpenOptimizer(); break;
    case cmd::FileOpen: OpenProject(); break;
    case cmd::FileSave: SaveProject(); break;
    case cmd::FileSaveAs: SaveProjectAs(); break;
    case cmd::Exit: Exit(); break;
    case cmd::DefaultAlign: DefaultAlign(); break;
    case cmd::MagneticAlign:
        magneticAlign_ = !magneticAlign_;
        if (magneticAlign_)
            DockCompanions();
        break;
    case cmd::FavoriteWindow: ShowFavourites(!favWnd_.IsVisible()); break;
    case cmd::FavoriteCut: favWnd_.RunCommand(favrules::Cut); break;
    case cmd::FavoriteCopy: favWnd_.RunCommand(favrules::Copy); break;
    case cmd::FavoritePaste: favWnd_.RunCommand(favrules::Paste); break;
    case cmd::FavoriteDelete: favWnd_.RunCommand(favrules::Delete); break;
    case cmd::PreviewWindow: ShowPreview(!previewWnd_.IsVisible()); break;
    case cmd::PreviewImageOpen: previewWnd_.Open(); break;
    case cmd::PreviewImageSave: previewWnd_.Save(); break;
    case cmd::PreviewImageSaveAs: previewWnd_.SaveAs(); break;
    case cmd::PreviewPrint: previewWnd_.Print(); break;
    case cmd::PreviewUndo: previewWnd_.Undo(); break;
    case cmd::PreviewRedo: previewWnd_.Redo(); break;
    case cmd::About: OpenAbout(); break;
    case cmd::Help: OpenHelp(); break;
    default: break;
    }
    if (frame_)
        frame_->UpdateMenuStates();
}

void CMainDlg::ShowFavourites(bool show) { favWnd_.Show(show); }

void CMainDlg::LoadFavourite(const FavoriteScheme& scheme)
{
    // A scheme needs two colours at least to be shown by any mode.
    if (scheme.count < 2 || scheme.count > kMaxSchemeColors)
        return;
    SchemeColors colours{};
    std::copy_n(scheme.colors.begin(), scheme.count, colours.begin());
    // The mode on show stays: it shows the loaded scheme as its own until the
    // person moves its controls, and the colour edit mode takes it as well.
    loadedName_ = mode_ == ModeEdit ? std::string() : scheme.name;
    editWnd_.SetCount(scheme.count);
    editWnd_.SetName(scheme.name);
    editWnd_.SetColor(colours[0], colours[0]);
    if (mode_ == ModeMusic)
        musicWnd_.Activate(scheme.count);
    if (mode_ == ModeEdit)
        editWnd_.Invalidate();
    previewWnd_.ResetRotation();
    const Mode mode = mode_;
    scheme_.Change([&](SchemeState& s) {
        s.editColors = s.schemeColors = s.referenceColors = colours;
        ModeColors(s, mode) = colours;
        if (mode == ModeMusic)
            s.musicOctaveColors = colours;
        s.colorCount = scheme.count;
        s.selectedIndex = 0;
    });
}

void CMainDlg::ShowPreview(bool show) { previewWnd_.Show(show); }

void CMainDlg::OnMove()
{
    if (!frame_ || shutDown_)
        return;
    mainRect_ = OuterPlace(*frame_);
    if (magneticAlign_)
        DockCompanions();
}

void CMainDlg::DockCompanions()
{
    if (favWnd_.IsCreated()) {
        const PlaceRect now = OuterPlace(favWnd_);
        PlaceAt(favWnd_, DockFavourites(mainRect_, {now.Width(), now.Height()}));
    }
    if (previewWnd_.IsCreated()) {
        const PlaceRect now = OuterPlace(previewWnd_);
        PlaceAt(previewWnd_, DockPreview(mainRect_, {now.Width(), now.Height()}));
    }
}

void CMainDlg::DefaultAlign()
{
    const Arrangement a = ::DefaultAlign(ScreenWorkArea(), mainHeight_);
    frame_->Show(true);
    PlaceAt(*frame_, a.main);
    mainRect_ = a.main;
    if (favWnd_.IsCreated())
        PlaceAt(favWnd_, a.favourites);
    if (previewWnd_.IsCreated())
        PlaceAt(previewWnd_, a.preview);
}

void CMainDlg::ComeForward()
{
    if (!frame_ || shutDown_)
        return;
    frame_->ShowNormal();
    const PlaceRect now = OuterPlace(*frame_);
    PlaceAt(*frame_, RaisedMainRect(ScreenPlaceSize(), {now.Width(), now.Height()}));
    frame_->Activate();
}

std::string CMainDlg::LightsSettingsPath() const
{
    return (std::filesystem::path(Shell().setup->SettingsFolder()) / kLightSettingsFile).string();
}

std::string CMainDlg::PanelSettingsPath() const
{
    return (std::filesystem::path(Shell().setup->SettingsFolder()) / kSchemePanelSettingsFile).string();
}

void CMainDlg::ChooseFigure(ContrastFigure figure)
{
    figure_ = figure;
    panel_.Logic().ChooseFigure(figure);
    // Not kept, the choice still holds while the program runs.
    WriteContrastFigure(PanelSettingsPath(), figure);
}

void CMainDlg::OpenLights()
{
    // The scheme on show before the lights came in reach (the first chord's).
    lights_.SetScheme(panel_.Logic().Shown().data(), scheme_.Get().colorCount);
    CLightsDlg dialog(lights_, LightsSettingsPath());
    dialog.onChanged = [this] { ShowLightsStatus(); };
    dialog.Run(this);
    ShowLightsStatus();
}

void CMainDlg::ShowLightsStatus()
{
    if (frame_)
        frame_->SetStatusText(lights_.StatusText());
}

void CMainDlg::OpenMonitorDialog()
{
    CSetupData& setup = *Shell().setup;
    CMonitorDlg dialog;
    dialog.Run(this, setup.monitor, (std::filesystem::path(setup.SettingsFolder()) / "Icm").string());
}

void CMainDlg::OpenOptimizer()
{
    // One optimiser at a time: asking again brings it forward.
    if (optimizer_) {
        optimizer_->Activate();
        return;
    }
    auto optimizer = std::make_unique<CBCOptimizing>();
    if (optimizer->Open(this, OpenOptimizerPages(Program().ImageFolder() + "BC.cmf")))
        optimizer_ = std::move(optimizer);
}

void CMainDlg::OpenAbout()
{
    about_ = std::make_unique<CAboutWnd>();
    about_->Open(mainRect_.left, mainRect_.top, this);
}

void CMainDlg::OpenHelp()
{
    const std::string page = Program().HelpPage();
    if (!Readable(page)) {
        ui::MessageBox(this, "File Not Found...", "", ui::MB_OK);
        return;
    }
    // Without a program of the desktop for web pages, our own window shows it.
    if (!SystemServices().openDocument(page) && !ui::ShowHelpWindow(page, "Tintonia Help"))
        ui::MessageBox(this, "The help page " + page + " cannot be shown.", "", ui::MB_OK);
}

void CMainDlg::OnDropFiles(const std::vector<std::string>& files)
{
    const std::string path = LastDroppedFile(files);
    if (path.empty())
        return;
    Program().startPath = path;
    if (HasExtension(path, "tna")) {
        if (!RunProjectPrompt())
            return;
        OpenProjectFile(path);
    }
    favWnd_.OpenIfFavourites(path);
    previewWnd_.OpenDroppedFile(path);
}

bool CMainDlg::OnClose()
{
    if (closing_ || shutDown_)
        return true;
    if (!previewWnd_.QueryClose() || !favWnd_.QueryClose() || !RunProjectPrompt())
        return false;
    closing_ = true;
    Shutdown();
    return true;
}

void CMainDlg::Exit()
{
    // The same way out as the close box: the project's question comes first.
    if (frame_) {
        frame_->Close();
        return;
    }
    closing_ = true;
    Shutdown();
}

void CMainDlg::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    // The main window goes away first, which also ends the message loop.
    if (frame_)
        frame_->Show(false);
    ui::Application::Quit();

    ShellObjects& shell = Shell();
    if (shell.setup) {
        if (const FileResult saved = shell.setup->WriteMonitorSettings(); !saved) {
            ui::MessageBox(nullptr,
                "The monitor settings could not be saved to \"Monitor.csd\" in " + shell.setup->SettingsFolder() +
                    (saved.error.empty() ? std::string() : "\n" + saved.error),
                "Error", ui::MB_OK | ui::MB_ICONEXCLAMATION);
        }
    }
    // Whether or not the settings were saved, everything is taken down.
    ui::CloseHelpWindow();
    about_.reset();
    chordWnd_.Destroy();
    musicWnd_.Destroy();
    editWnd_.Destroy();
    favWnd_.Destroy();
    previewWnd_.Destroy();
    ui::Window::Destroy();
    frame_.reset();
    shell.Release();
}
