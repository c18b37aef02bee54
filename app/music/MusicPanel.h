#pragma once
// CMusicPanel: the mode window of ModeMusic. It owns the plug-in host and the
// analyser, runs the analysis clock, shows the two visualisers with their
// controls, and keeps the colour history (the main window's project history,
// or its own when none is given).
//
// Without a sound device, or without a readable hearing threshold, the panel
// still shows its controls but has no host, analyser or clock; Unavailable()
// then says why, and the main window refuses the mode with that text.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsScrollCtrl.h"
#include "CsSlideCtrl.h"
#include "CsStaticCtrl.h"
#include "FlowVisual.h"
#include "InstantVisual.h"
#include "LevelMeter.h"
#include "MusicAnalyser.h"
#include "MusicPanelRules.h"
#include "PlugInHost.h"
#include "ProjectDoc.h"
#include "SchemeState.h"
#include "SoundSourceChoice.h"
#include "ui/ToolTip.h"
#include "ui/Window.h"

// A radio button that says in a tooltip what its choice does.
class CsTipRadio : public CsCheckCtrl {
public:
    std::string tip;

protected:
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;

private:
    ui::ToolTip tip_;
};

class CMusicPanel : public ui::Window, private AnalysisSink {
public:
    static constexpr uint32_t kAnalysisTimer = 1;

    CMusicPanel();
    ~CMusicPanel() override;

    // The scheme this panel writes the music's colours into; until one is
    // given it keeps a scheme of its own.
    void UseScheme(SchemeModel& scheme) { scheme_ = &scheme; }
    SchemeModel& SharedScheme() { return *scheme_; }
    // Told with the colour count (0: unchanged) whenever the panel changed the
    // scheme, after the scheme's own listeners.
    std::function<void(int)> onSchemeChanged;
    // Told the reference saturation (percent) of each colour of a scheme taken
    // from the music: the contrast engine's saturation factor of that colour.
    std::function<void(int, double)> onSaturationFactor;
    // Each analysis frame's voices as the analyser gives them (the lights follow them).
    std::function<void(const MusicVoice*, int)> onVoices;
    // Where the frames go; null: the panel's own list.
    void SetHistory(std::vector<HistoryFrame>* history);
    const std::vector<HistoryFrame>& History() const { return *history_; }

    // The main window's calls.
    void Activate(int colorCount);
    void Pause();
    void Reset();
    int ColorCount() const { return colorCount_; }
    const std::string& Name() const { return name_; }
    const std::string& Unavailable() const { return unavailable_; }

    // The project's side: settings, path and history out and back in.
    void StoreSettings(CProjectDoc& doc) const;
    void RestoreProject(const CProjectDoc& doc);
    bool OpenByName(const std::string& path);
    void AppendHistoryFrame(const HistoryFrame& frame);

    // The transport, as its buttons run it (the open button after its dialog).
    bool OpenFile(const std::string& path);
    void PlayPause();
    void StopPlayback();
    // One tick of the analysis clock.
    void Tick();
    // Makes a live source current on the device (empty: its default), stopped
    // until Play. A source that cannot be opened is said in a message box, and
    // nothing stays loaded.
    bool OpenLiveSource(SoundSourceChoice::Kind kind, const std::string& device);
    bool LiveSourceLoaded() const { return loaded_ && liveKind_ != SoundSourceChoice::Kind::File; }
    CLevelMeter& Meter() { return meter_; }
    // The chord the MIDI keyboard holds, by the chord list's name; "" for none.
    const std::string& HeldChord() const { return heldChord_; }

    bool FileLoaded() const { return loaded_; }
    int TimerPeriod() const { return timerMs_; }
    PlugInHost* Host() { return host_.get(); }
    CFlowVisual& Flow() { return flow_; }
    CInstantVisual& Instant() { return instant_; }
    MusicPanelRules::Settings CurrentSettings() const;

    // The analysis of PCM sources, chosen beside the transport ("Analysis:
    // Classic / Notes"); a new project's is Notes.
    MusicAnalysis Analysis() const { return analysis_; }
    bool ShowDrums() const { return showDrums_; }

    CsCheckCtrl flowView, instantView, flowScale, flowOrder, flowStyle, instantStyle;
    CsTipRadio classicRadio, notesRadio;
    // With Notes: the drums shown as a grey voice at their level.
    CsCheckCtrl drumsCheck;
    CsStaticCtrl fileName, timeLabel, countLabel, levelLabel;
    CsButtonCtrl openButton, playButton, stopButton;
    CsSlideCtrl countSlider, levelSlider;
    CsScrollCtrl positionBar, historyBar;

protected:
    void OnCreate() override;
    void OnPaint(ui::DeviceContext& dc) override;
    void OnTimer(uint32_t id) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    void OnVoices(const MusicVoice* voices, int count) override;
    void CreateEngine();
    void CreateAnalyser();
    void ChooseFile();
    void OnCheck(ui::WPARAM sender);
    void ShowView(bool flow);
    void SetLevel(int level);
    void SetAnalysis(MusicAnalysis analysis);
    void SetShowDrums(bool show);
    void SetCount(int position);
    void ShowPlayImage(bool play);
    void ShowPositionBar(bool position);
    void SetLengthAndLabels();
    void ClearVisuals();
    void ApplySettings(const MusicPanelRules::Settings& s);
    void ResetMusicColors();
    // Tells the scheme's listeners, then onSchemeChanged, of a change (count 0: the count stays).
    void TellScheme(int count);
    // A flow column's voices become the scheme, as many colours as they are.
    void TakeScheme(const FlowColumns::Taken& taken);
    void RedrawShown();
    std::string TimeText(uint32_t position) const;
    void ShowLiveError(const std::string& what);
    // Opens a file the user chose; a source that refuses it says why in a box.
    void OpenChosenFile(const std::string& path);
    void ShowLevel();
    void OnSourceFailed();
    void ShowHeldChord();

    CFlowVisual flow_;
    CInstantVisual instant_;
    CLevelMeter meter_;
    SoundSourceChoice::Kind liveKind_ = SoundSourceChoice::Kind::File;
    std::string liveDevice_;
    std::string heldChord_;
    SchemeModel ownScheme_;
    SchemeModel* scheme_ = &ownScheme_;
    std::unique_ptr<PlugInHost> host_;
    std::unique_ptr<CMusicAnalyser> analyser_;
    std::unique_ptr<AnalysisSource> source_;
    std::vector<double> threshold_;
    std::vector<HistoryFrame> ownHistory_;
    std::vector<HistoryFrame>* history_ = &ownHistory_;
    std::string unavailable_;
    std::string path_;
    std::string name_ = "noname";
    int colorCount_ = 7;
    int level_ = 2;
    MusicAnalysis analysis_ = MusicAnalysis::Notes;
    bool showDrums_ = false;
    int timerMs_ = 0;
    bool loaded_ = false;
    bool flowShown_ = true;
    uint32_t bytesPerSecond_ = 0;
    uint32_t lengthSeconds_ = 0;
};
