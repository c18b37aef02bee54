#pragma once
// CMainDlg: the main window. It makes the program-wide objects and reads the
// setup data while it is created, then lays out the mode windows, the scheme
// panel and the two companion windows, runs the commands of the menu, keeps the
// companions aligned, takes dropped files and shuts everything down in order.
// Creation that cannot find its setup data names the missing file and the
// folder it looked in, and fails; the program then ends. The window is the
// client of a frame window that carries the menu bar built from the command
// table and hands back commands, moves, close requests and dropped files.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AboutWnd.h"
#include "BCOptimizing.h"
#include "CommandTable.h"
#include "ConsonaChord.h"
#include "ConsonaCord.h"
#include "ConsonaPreview.h"
#include "CsCheckCtrl.h"
#include "Favorite.h"
#include "LightsOutput.h"
#include "ModeTabs.h"
#include "MusicPanel.h"
#include "Placement.h"
#include "ProjectDoc.h"
#include "SchemePanel.h"
#include "StartTrace.h"
#include "ui/Frame.h"
#include "ui/Window.h"

class CMainDlg : public ui::Window, private ui::FrameClient {
public:
    // What the main window asks of the system; tests put their own answers here.
    struct Services {
        std::function<unsigned()> waveOutDevices;              // number of wave output devices
        std::function<bool(const std::string&)> openDocument;  // the desktop's opener
    };
    static Services& SystemServices();

    static constexpr const char* kSoundCardText =
        "A sound card installation within your PC is required for executing 'by music' mode.\n"
        "Please check your PC.\n"
        "To run without one, start Tintonia with TINTONIA_AUDIO=null: sound then goes to a silent device.";

    CMainDlg();
    ~CMainDlg() override;

    // Window creation and dialog initialisation, in that order, with the command
    // line's first argument. False: the program ends.
    bool Create(const std::string& commandLine);
    // Shutdown: writes the monitor settings back, destroys the windows and
    // releases the program-wide objects. Runs once.
    void Shutdown();

    // Operations the other windows call.
    void OnSchemeChanged(int count);
    void DrawModeTab() { Invalidate(); }
    void SetWindowText(const std::string& title);
    std::string WindowText() const;

    // The frame's entry points.
    void OnCommand(int id);
    CommandState UpdateCommand(int id) const;
    void OnMove();
    bool OnClose() override;
    void OnDropFiles(const std::vector<std::string>& files);
    // A later start of the program knocked: come forward at a tenth of the screen.
    void ComeForward();
    // The mode tab of `mode` was chosen.
    void ChooseTab(Mode chosen);

    Mode CurrentMode() const { return mode_; }
    bool MagneticAlign() const { return magneticAlign_; }
    bool FavouritesShown() const { return favWnd_.IsVisible(); }
    bool PreviewShown() const { return previewWnd_.IsVisible(); }
    const PlaceRect& MainRect() const { return mainRect_; }
    int MainHeight() const { return mainHeight_; }
    const std::vector<std::string>& StartupLog() const { return startupLog_; }
    ui::FrameWindow* Frame() const { return frame_.get(); }
    // The program's one scheme; every window that shows it follows it.
    SchemeModel& SharedScheme() { return scheme_; }
    CConsonaCord& ChordWindow() { return chordWnd_; }
    CMusicPanel& MusicWindow() { return musicWnd_; }
    CConsonaChord& EditWindow() { return editWnd_; }
    CFavorite& Favourites() { return favWnd_; }
    CConsonaPreview& Preview() { return previewWnd_; }
    SchemePanel& Panel() { return panel_; }
    LightsOutput& Lights() { return lights_; }
    CAboutWnd* About() const { return about_.get(); }
    CBCOptimizing* Optimizer() const { return optimizer_.get(); }
    CsCheckCtrl& Tab(Mode m) { return tabs_[m]; }
    bool IsShutDown() const { return shutDown_; }

    // Project files. StoreAll gathers the program's state into a document;
    // fields no window holds come from the project last read, so a project read
    // and saved again keeps them.
    void StoreAll(CProjectDoc& doc);
    const CProjectDoc& CurrentDoc() const { return currentDoc_; }
    const CProjectDoc& BaselineDoc() const { return baselineDoc_; }

protected:
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    void OnPaint(ui::DeviceContext& dc) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;

private:
    // The frame hands its menu commands, close requests, moves and drops here.
    void OnFrameCommand(int id) override { OnCommand(id); }
    ui::MenuState OnFrameUpdate(int id) const override;
    void OnFrameMoved() override { OnMove(); }
    bool OnFrameClose() override { return OnClose(); }
    void OnFilesDropped(const std::vector<std::string>& paths) override { OnDropFiles(paths); }

    bool CreateObjects();
    bool ReadSetupData();
    bool InitDialog(const std::string& commandLine);
    bool Missing(const char* file, const std::string& folder);
    void PlaceMain();
    void WaitForWindowSystem();
    void SwitchWindows(Mode mode);
    void SoundCardWarning();
    void DefaultAlign();
    void DockCompanions();
    void ShowFavourites(bool show);
    // A favourite clicked in the favourites window becomes the scheme of the
    // colour edit mode, its first colour selected.
    void LoadFavourite(const FavoriteScheme& scheme);
    void ShowPreview(bool show);
    void OpenMonitorDialog();
    // Window › Lights…, the lights' settings file and the status line that says what goes out.
    void OpenLights();
    std::string LightsSettingsPath() const;
    // File › Preference › Contrast Figure: the figure the scheme panel shows,
    // kept in the settings folder.
    void ChooseFigure(ContrastFigure figure);
    std::string PanelSettingsPath() const;
    void ShowLightsStatus();
    void OpenOptimizer();
    void OpenAbout();
    void OpenHelp();
    void Exit();
    // File › New, Open, Save and Save As, and the question before New, Open, a
    // dropped project and Close. RunProjectPrompt: true to go on.
    void NewProject();
    void OpenProject();
    void SaveProject();
    void SaveProjectAs();
    bool RunProjectPrompt();
    // Reads a project and makes it the program's. A file that cannot be read is
    // reported and changes nothing, the project path included.
    bool OpenProjectFile(const std::string& path);
    void ApplyProject(const CProjectDoc& doc);
    void ShowModeWindow(Mode mode);
    void ConnectPanel();
    bool WriteProject(const CProjectDoc& doc, const std::string& path);
    std::optional<std::string> ChooseSavePath(const std::string& initialPath);
    void StartUntitled();
    void Log(const char* step)
    {
        startupLog_.push_back(step);
        StartTrace(step);
    }

    std::unique_ptr<ui::FrameWindow> frame_;
    Mode mode_ = ModeChord;
    bool magneticAlign_ = true;
    ContrastFigure figure_ = ContrastFigure::Wcag;
    bool shutDown_ = false;
    bool closing_ = false;
    PlaceRect mainRect_;
    int mainHeight_ = 0;
    SchemeModel scheme_;
    int schemeListener_ = 0;
    // The name of a favourite loaded into the harmony or music mode, shown
    // until that mode makes a scheme of its own again.
    std::string loadedName_;
    CConsonaCord chordWnd_;
    CMusicPanel musicWnd_;
    CConsonaChord editWnd_;
    CFavorite favWnd_;
    CConsonaPreview previewWnd_;
    std::unique_ptr<CAboutWnd> about_;
    std::unique_ptr<CBCOptimizing> optimizer_;
    CsCheckCtrl tabs_[3];
    SchemePanel panel_;
    std::vector<std::string> startupLog_;
    CProjectDoc currentDoc_;
    CProjectDoc baselineDoc_;
    LightsOutput lights_;
};
