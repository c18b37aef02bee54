/*
 * The music panel lays out the controls and two visualisers, and owns the plug-in host, the
 * analysis source and the analyser. When there is no sound card or no hearing threshold, none of
 * the three exists. A timer drives Tick, which moves the position bar and asks the analyser for a
 * frame. The analyser calls back OnVoices, and AppendHistoryFrame feeds the same trimmed frame to
 * the flow columns, the instant frames and the history. Files, live inputs and MIDI keyboards are
 * opened through the host. Settings go into and come back from a project document, and colours
 * taken from the flow view are written into the scheme state.
 */
#include "MusicPanel.h"

#include <algorithm>

#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "HearingThreshold.h"
#include "HeldChord.h"
#include "HostAnalysisSource.h"
#include "ProgramPlaces.h"
#include "SafeFile.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "SoundSourceChooser.h"
#include "ui/Dialogs.h"

namespace {

using namespace MusicPanelRules;

// The instant visualiser and the level meter are created hidden; ShowView and ShowPositionBar show
// them.
constexpr uint32_t kChild = ui::WS_CHILD, kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;

// Where everything goes, in the panel's client pixels.
constexpr ui::Rect kVisual{10, 10, 248, 170};
constexpr ui::Rect kBars{8, 176, 338, 192};
constexpr ui::Rect kMeter{14, 180, 332, 188};  // in the bars' place while a live input records
constexpr ui::Rect kFlowView{254, 37, 297, 52}, kInstantView{254, 120, 305, 135};
constexpr ui::Rect kFlowScale{263, 56, 353, 71}, kFlowOrder{263, 74, 343, 89}, kFlowStyle{263, 92, 318, 107};
constexpr ui::Rect kInstantStyle{263, 139, 343, 154};
// The analysis choice, on the row above the file name, left of the transport.
constexpr ui::Rect kClassicRadio{62, 226, 114, 241}, kNotesRadio{120, 226, 166, 241};
constexpr ui::Rect kDrumsCheck{254, 157, 304, 172};  // the drums as a grey voice, with Notes
constexpr ui::Rect kFileName{10, 243, 172, 258}, kTime{174, 243, 257, 258};
constexpr ui::Rect kOpen{258, 232, 284, 259}, kPlay{283, 232, 310, 259}, kStop{310, 232, 336, 259};
constexpr ui::Rect kCountSlider{5, 199, 170, 209}, kLevelSlider{184, 199, 344, 209};
constexpr ui::Rect kCountLabel{119, 209, 134, 224}, kLevelLabel{315, 209, 330, 224};
constexpr int kLabelPoints = 9;
constexpr unsigned kLeft = 4, kCentred = 5;
// The history bar runs over 0..1000000, and kHistoryScale maps that to 0..1: 500000 gives 0.5.
constexpr int kHistoryRange = 1000000;
constexpr float kHistoryScale = 0.000001f;
constexpr std::uint32_t kBufferCount = 20, kBufferSize = 47040;
constexpr uint32_t kGrey = 0xA1A1A1;  // RGB(161, 161, 161)

const char* const kAllTypes = "All Supported types";
// The newest samples the level meter looks at: about 23 ms of 16-bit stereo at 44.1 kHz.
constexpr std::int32_t kMeterBytes = 4096;

}  // namespace

void CsTipRadio::OnMouseMove(ui::Point p, ui::Modifiers mods)
{
    CsCheckCtrl::OnMouseMove(p, mods);
    // Shown again on every move: the toolkit hides it when the pointer
    // leaves, and keeps it where it is while its text stays the same.
    if (tip.empty())
        return;
    // Runs on every pointer move, so the tip follows the pointer.
    tip_.Create(this);
    tip_.SetMaxTipWidth(260);
    tip_.Activate(true);
    tip_.Show(tip, p);
}

CMusicPanel::CMusicPanel() = default;

CMusicPanel::~CMusicPanel()
{
    // host_ exists only when OnCreate got as far as CreateEngine.
    if (host_)
        host_->UnloadAll();
}

// The panel never owns the vector it is given. A null argument returns to the panel's own history.
void CMusicPanel::SetHistory(std::vector<HistoryFrame>* history) { history_ = history ? history : &ownHistory_; }

void CMusicPanel::OnCreate()
{
    flow_.Create(kVisual, this, kChildVisible, "CFlowVisual");
    instant_.Create(kVisual, this, kChild, "CInstantVisual");
    flow_.onSchemeTaken = [this](const FlowColumns::Taken& taken) { TakeScheme(taken); };
    meter_.Create(kMeter, this, kChild, "CLevelMeter");

    auto check = [this](CsCheckCtrl& c, const ui::Rect& r, int kind, bool radio) {
        c.Create(r, this, kChildVisible, kind);
        if (radio)
            c.SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
        else
            c.SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    };
    check(flowView, kFlowView, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember, true);
    check(instantView, kInstantView, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | CsCheckCtrl::kGroupEnd, true);
    check(flowScale, kFlowScale, CsCheckCtrl::kToggle, false);
    check(flowOrder, kFlowOrder, CsCheckCtrl::kToggle, false);
    check(flowStyle, kFlowStyle, CsCheckCtrl::kToggle, false);
    check(instantStyle, kInstantStyle, CsCheckCtrl::kToggle, false);
    check(classicRadio, kClassicRadio, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember, true);
    check(notesRadio, kNotesRadio, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | CsCheckCtrl::kGroupEnd, true);
    classicRadio.tip = AnalysisTip(MusicAnalysis::Classic);
    notesRadio.tip = AnalysisTip(MusicAnalysis::Notes);
    check(drumsCheck, kDrumsCheck, CsCheckCtrl::kToggle, false);

    auto label = [this](CsStaticCtrl& s, const ui::Rect& r, unsigned format, const char* text) {
        s.Create(r, this, kChildVisible, format);
        s.SetText(text, "MS Sans Serif", kLabelPoints);
    };
    label(fileName, kFileName, kLeft, "");
    label(timeLabel, kTime, kLeft, "");
    label(countLabel, kCountLabel, kCentred, "7");
    label(levelLabel, kLevelLabel, kCentred, "3");

    openButton.Create(kOpen, this, kChildVisible);
    openButton.SetImages(&ControlImage("OPEN_ON"), &ControlImage("OPEN_OFF"), nullptr);
    playButton.Create(kPlay, this, kChildVisible);
    stopButton.Create(kStop, this, kChildVisible);
    stopButton.SetImages(&ControlImage("STOP_ON"), &ControlImage("STOP_OFF"), nullptr);
    ShowPlayImage(true);

    for (CsSlideCtrl* slider : {&countSlider, &levelSlider}) {
        slider->Create(slider == &countSlider ? kCountSlider : kLevelSlider, this, kChildVisible);
        slider->SetImages(&ControlImage("SLIDE_L"), &ControlImage("THUMB_ON"), &ControlImage("THUMB_OFF"));
        slider->SetMargins(5, 0);
    }
    countSlider.SetRange(kCountPositions - 1);
    levelSlider.SetRange(kLevels - 1);

    positionBar.Create(kBars, this, kChildVisible, false);
    positionBar.SetImages(&ControlImage("MUSIC_BAR"), &ControlImage("THUMB_ON"));
    positionBar.range = 0;
    historyBar.Create(kBars, this, kChild, true);
    historyBar.SetImages(&ControlImage("HISTORY_BAR"), &ControlImage("THUMB_ON"));
    historyBar.range = kHistoryRange;
    const SkinImage& thumb = ControlImage("THUMB_ON");
    positionBar.SetThumbHalfWidth(thumb.Width() / 2);
    historyBar.SetThumbHalfWidth(thumb.Width() / 2);

    // Applied before the engine exists, so SetLevel only sets the slider and label here and starts
    // no timer.
    ApplySettings(Settings{});

    if (Program().soundAvailable == 0) {
        unavailable_ = "A sound card installation within your PC is required for executing 'by music' mode.\n"
                       "Please check your PC.";
        return;
    }
    const std::string athPath = Program().SetupFolder() + "ath.dat";
    // If the threshold cannot be read, no engine or timer is made. Every later method checks host_
    // and does nothing.
    if (FileResult r = ReadAthFile(athPath, threshold_); !r) {
        unavailable_ = "By music mode needs the hearing threshold " + athPath + ", which cannot be read:\n" + r.error;
        threshold_.clear();
        return;
    }
    // The engine comes only after threshold_ is filled, because the analyser borrows threshold_'s
    // storage. threshold_ must not be resized while the analyser lives.
    CreateEngine();
    timerMs_ = kStartTimerMs;
    SetTimer(kAnalysisTimer, static_cast<unsigned>(timerMs_));
}

void CMusicPanel::CreateEngine()
{
    host_ = std::make_unique<PlugInHost>();
    host_->Init(CoreHandle(), kBufferCount, kBufferSize, "");
    CreateAnalyser();
}

void CMusicPanel::CreateAnalyser()
{
    // A new analyser starts at Classic with the drums hidden, so the panel's analysis, drums
    // choice and threshold are applied to it again.
    source_ = std::make_unique<HostAnalysisSource>(*host_);
    analyser_ = std::make_unique<CMusicAnalyser>();
    analyser_->SetAnalysis(analysis_);
    analyser_->SetShowDrums(showDrums_);
    analyser_->SetThreshold(threshold_.data(), static_cast<int>(threshold_.size()));
}

void CMusicPanel::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    DrawSkinBackground(dc, "Back_Mode_Music", client.Width(), client.Height());
}

MusicPanelRules::Settings CMusicPanel::CurrentSettings() const
{
    Settings s;
    s.flowView = flowShown_ ? 1 : 0;
    s.flowScale = flow_.Columns().Scale();
    s.flowOrder = flow_.Columns().OrderSetting();
    // The flow style is stored inverted: a true Style() is saved as 0. ApplySettings inverts it
    // back.
    s.flowStyle = flow_.Columns().Style() ? 0 : 1;
    s.instantStyle = instant_.Frames().Style();
    // The inverse of SetCount: 7 colours are saved as position 5.
    s.countPosition = colorCount_ - 2;
    s.levelPosition = level_;
    s.notesAnalysis = analysis_ == MusicAnalysis::Notes ? 1 : 0;
    return s;
}

void CMusicPanel::ApplySettings(const Settings& s)
{
    flowView.SetState(s.flowView, false);
    instantView.SetState(s.flowView ? 0 : 1, false);
    flowScale.SetState(s.flowScale, false);
    flowOrder.SetState(s.flowOrder, false);
    flowStyle.SetState(s.flowStyle, false);
    instantStyle.SetState(s.instantStyle, false);
    notesRadio.SetState(s.notesAnalysis ? 1 : 0, false);
    classicRadio.SetState(s.notesAnalysis ? 0 : 1, false);
    // This also updates the analyser when it exists; otherwise CreateAnalyser picks the value up
    // later.
    SetAnalysis(s.notesAnalysis ? MusicAnalysis::Notes : MusicAnalysis::Classic);
    flow_.Columns().SetScale(s.flowScale);
    flow_.Columns().SetOrder(s.flowOrder);
    flow_.Columns().SetStyle(s.flowStyle ? 0 : 1);
    instant_.Frames().SetStyle(s.instantStyle);
    flowShown_ = s.flowView != 0;
    flow_.Show(flowShown_);
    instant_.Show(!flowShown_);
    // SetCount and SetLevel ignore positions out of range, so an odd stored value keeps the
    // current one.
    SetCount(s.countPosition);
    SetLevel(s.levelPosition);
    RedrawShown();
}

void CMusicPanel::Activate(int colorCount)
{
    // Counts outside 2..kMaxSchemeColors are ignored.
    if (colorCount < 2 || colorCount > kMaxSchemeColors)
        return;
    SetCount(colorCount - 2);
    RedrawShown();
}

void CMusicPanel::SetAnalysis(MusicAnalysis analysis)
{
    analysis_ = analysis;
    if (analyser_)
        analyser_->SetAnalysis(analysis);
}

void CMusicPanel::SetShowDrums(bool show)
{
    showDrums_ = show;
    if (analyser_)
        analyser_->SetShowDrums(show);
}

void CMusicPanel::SetCount(int position)
{
    if (position < 0 || position >= kCountPositions)
        return;
    // Slider position 0 means 2 colours.
    colorCount_ = position + 2;
    countSlider.SetPosition(position);
    countLabel.SetText(std::to_string(colorCount_), "MS Sans Serif", kLabelPoints);
    flow_.Columns().SetItems(colorCount_);
}

void CMusicPanel::SetLevel(int level)
{
    // A MIDI keyboard has no beat of its own: it is analysed at the level's rate.
    const bool midi = host_ && host_->IsMidiSource() && !host_->IsLiveSource();
    const std::optional<int> period = TimerPeriodMs(level, midi);
    // A level that TimerPeriodMs rejects changes nothing, not even the slider.
    if (!period)
        return;
    level_ = level;
    levelSlider.SetPosition(level);
    levelLabel.SetText(std::to_string(level + 1), "MS Sans Serif", kLabelPoints);
    if (!host_)
        return;
    timerMs_ = *period;
    SetTimer(kAnalysisTimer, static_cast<unsigned>(timerMs_));
    if (midi)
        host_->SetBeatLevel(static_cast<char>('0' + std::min(level, 4)));
}

void CMusicPanel::ShowPlayImage(bool play)
{
    // While a song plays the button pauses it, and says so; a skin without a
    // pause picture shows the play picture held down instead.
    if (play)
        playButton.SetImages(&ControlImage("PLAY_ON"), &ControlImage("PLAY_OFF"), nullptr);
    else if (ControlImage("PAUSE_OFF").IsValid() && ControlImage("PAUSE_ON").IsValid())
        playButton.SetImages(&ControlImage("PAUSE_ON"), &ControlImage("PAUSE_OFF"), nullptr);
    else
        playButton.SetImages(&ControlImage("PLAY_OFF"), &ControlImage("PLAY_ON"), nullptr);
    playButton.Redraw();
}

void CMusicPanel::ShowPositionBar(bool position)
{
    // A live input has no position to show: its level stands in the bar's place.
    const bool meter = position && LiveSourceLoaded() && liveKind_ == SoundSourceChoice::Kind::LiveInput;
    // true shows the position bar, or the meter for a live input. false shows the history bar.
    positionBar.Show(position && !meter);
    meter_.Show(meter);
    if (!meter)
        meter_.SetFraction(0);
    historyBar.Show(!position);
}

void CMusicPanel::ClearVisuals()
{
    flow_.Columns().Clear();
    instant_.Frames().Clear();
    RedrawShown();
}

void CMusicPanel::RedrawShown()
{
    if (flowShown_)
        flow_.Redraw();
    else
        instant_.Redraw();
}

std::string CMusicPanel::TimeText(uint32_t position) const
{
    if (LiveSourceLoaded())
        return TimeLabel(liveKind_ == SoundSourceChoice::Kind::MidiKeyboard ? std::optional<uint32_t>(position / 1000)
                                                                            : SecondsOf(position, bytesPerSecond_),
            std::nullopt);
    if (host_ && host_->IsMidiSource())
        return TimeLabel(position / 1000, lengthSeconds_);
    const std::optional<uint32_t> length = SecondsOf(host_ ? host_->GetLength() : 0, bytesPerSecond_);
    return TimeLabel(SecondsOf(position, bytesPerSecond_), length);
}

void CMusicPanel::SetLengthAndLabels()
{
    if (host_->IsLiveSource()) {
        // Bytes per second, worked out in 64 bits: 16 bits, 2 channels and 44100 Hz give 176400.
        // The result is capped to fit 32 bits.
        const uint64_t rate =
            static_cast<uint64_t>(host_->GetBitsPerSample()) * host_->GetChannels() * host_->GetSampleRate() / 8;
        bytesPerSecond_ = static_cast<uint32_t>(std::min<uint64_t>(rate, UINT32_MAX));
        lengthSeconds_ = 0;
        positionBar.range = 0;
        timeLabel.SetText(TimeText(0), "MS Sans Serif", kLabelPoints);
        return;
    }
    if (host_->IsMidiSource()) {
        bytesPerSecond_ = 0;
        lengthSeconds_ = host_->GetLengthMs() / 1000;
        // For MIDI the position bar runs in seconds, and for PCM in bytes. Tick and the seek in
        // OnMessage use the same units.
        positionBar.range = static_cast<int>(lengthSeconds_);
        host_->SetMidiDevice(static_cast<uint32_t>(Program().midiOutDevice));
        timeLabel.SetText(TimeLabel(0, lengthSeconds_), "MS Sans Serif", kLabelPoints);
        return;
    }
    const uint64_t rate =
        static_cast<uint64_t>(host_->GetBitsPerSample()) * host_->GetChannels() * host_->GetSampleRate() / 8;
    bytesPerSecond_ = static_cast<uint32_t>(std::min<uint64_t>(rate, UINT32_MAX));
    lengthSeconds_ = SecondsOf(host_->GetLength(), bytesPerSecond_).value_or(0);
    positionBar.range = static_cast<int>(std::min<uint32_t>(host_->GetLength(), INT32_MAX));
    timeLabel.SetText(TimeLabel(0, SecondsOf(host_->GetLength(), bytesPerSecond_)), "MS Sans Serif", kLabelPoints);
}

bool CMusicPanel::OpenFile(const std::string& path)
{
    if (!host_ || !host_->IsSupported(path.c_str()))
        return false;
    if (!host_->OpenFile(path.c_str())) {
        // Nothing of the old file may stay on show.
        loaded_ = false;
        path_.clear();
        name_ = "noname";
        fileName.SetText("", "MS Sans Serif", kLabelPoints);
        timeLabel.SetText("", "MS Sans Serif", kLabelPoints);
        return false;
    }
    path_ = path;
    loaded_ = true;
    liveKind_ = SoundSourceChoice::Kind::File;
    ShowPlayImage(false);
    // Called after OpenFile, so the timer period follows the kind of the new source.
    SetLevel(level_);
    ClearVisuals();
    history_->clear();
    // A file opened from the button plays at once, and its position bar replaces the history bar.
    host_->Play();
    name_ = DisplayName(path);
    fileName.SetText(name_, "MS Sans Serif", kLabelPoints);
    SetLengthAndLabels();
    ShowPositionBar(true);
    return true;
}

bool CMusicPanel::OpenByName(const std::string& path)
{
    ClearVisuals();
    if (const std::optional<SoundSourceChoice> live = LiveSourceOfPath(path)) {
        // path_ is set even when the device fails, so the project still names it when saved.
        const bool opened = OpenLiveSource(live->kind, live->device);
        // The project keeps its source even where the device is missing now.
        path_ = path;
        return opened;
    }
    liveKind_ = SoundSourceChoice::Kind::File;
    path_ = path;
    if (path.empty() || !host_)
        return false;
    name_ = DisplayName(path);
    fileName.SetText(name_, "MS Sans Serif", kLabelPoints);
    // A FIFO or a device would hold the source that opens it until something wrote
    // to it; a name that does not exist may still be a source's own (a disc track).
    if (!CheckLinkedFile(path, "music file") || !host_->OpenFile(path.c_str())) {
        loaded_ = false;
        return false;
    }
    loaded_ = true;
    history_->clear();
    SetLengthAndLabels();
    // A file opened from a project stays stopped, and its history bar stays on show.
    ShowPositionBar(false);
    return true;
}

void CMusicPanel::ChooseFile()
{
    // Where the sources offer more than a file to play (the discs' tracks, the
    // live inputs) the button first offers the choice.
    const std::vector<SoundSourceChoice> choices =
        SoundSourceChoices(host_ ? host_->OfferedItems() : std::vector<PlugInHost::OfferedItem>{});
    if (choices.size() > 1) {
        const ui::Rect button = openButton.WindowRect();
        const int row = CSoundSourceChooser::Run(this, choices, ClientToScreen({button.left, button.bottom}));
        // A negative row means the chooser was cancelled.
        if (row < 0)
            return;
        const SoundSourceChoice& chosen = choices[size_t(row)];
        if (chosen.kind != SoundSourceChoice::Kind::File) {
            OpenLiveSource(chosen.kind, chosen.device);
            return;
        }
        // A file entry with no name of its own falls through to the file dialog.
        if (!chosen.fileName.empty()) {
            OpenChosenFile(chosen.fileName);
            return;
        }
    }
    ui::FileDialogRequest request;
    request.title = "Open Sound File";
    request.defaultExtension = "mp3";
    request.flags = ui::OFN_FILEMUSTEXIST | ui::OFN_PATHMUSTEXIST | ui::OFN_HIDEREADONLY;
    // Every plug-in's own filters, led by one that takes them all.
    std::string all;
    std::vector<ui::FileFilter> each;
    for (int i = 0; host_ && i < host_->PlugInCount(); ++i) {
        const AudioSourceInterface* source = host_->PlugIn(i);
        if (!source || !source->filter)
            continue;
        for (const ui::FileFilter& f : ui::ParseFilterString(source->filter)) {
            each.push_back(f);
            // The all-types filter joins every pattern with ';'.
            all += (all.empty() ? "" : ";") + f.patterns;
        }
    }
    request.filters.push_back({kAllTypes, all});
    request.filters.insert(request.filters.end(), each.begin(), each.end());
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, request);
    if (chosen.ok && !chosen.path.empty())
        OpenChosenFile(chosen.path);
}

void CMusicPanel::OpenChosenFile(const std::string& path)
{
    // Only a supported path that failed to open gets a message; an unsupported one is ignored
    // without a word.
    if (OpenFile(path) || !host_ || !host_->IsSupported(path.c_str()))
        return;
    const std::string why = host_->ErrorText();
    // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is shown.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    ui::MessageBox(this, name + " cannot be played" + (why.empty() ? "." : ":\n" + why), "By music",
        ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CMusicPanel::PlayPause()
{
    if (!host_ || !loaded_)
        return;
    if (host_->IsStopped()) {
        SetLevel(level_);
        // A live device lost or refused earlier is tried once more.
        if (LiveSourceLoaded() && !host_->Play() && !(OpenLiveSource(liveKind_, liveDevice_) && host_->Play())) {
            ShowPlayImage(true);
            return;
        }
        ClearVisuals();
        history_->clear();
        if (!LiveSourceLoaded())
            host_->Play();
        ShowPlayImage(false);
        ShowPositionBar(true);
    } else if (host_->IsPlaying()) {
        // A pause shows the history bar from its start.
        historyBar.SetPosition(0);
        host_->Pause();
        ShowPositionBar(false);
        ShowPlayImage(true);
    } else if (host_->IsPaused()) {
        SetLevel(level_);
        host_->Resume();
        ShowPlayImage(false);
        ShowPositionBar(true);
    }
}

void CMusicPanel::Pause()
{
    // Pause only acts while playing, so it never resumes a paused song through PlayPause.
    if (host_ && loaded_ && host_->IsPlaying())
        PlayPause();
}

void CMusicPanel::StopPlayback()
{
    if (!host_ || !loaded_)
        return;
    ShowPlayImage(true);
    historyBar.SetPosition(0);
    ShowPositionBar(false);
    host_->Stop();
    positionBar.SetPosition(0);
}

void CMusicPanel::Tick()
{
    if (!host_)
        return;
    if (!host_->IsPlaying()) {
        if (loaded_) {
            ShowPlayImage(true);
            // Once playback ends by itself, the play picture and the history bar come back.
            ShowPositionBar(false);
        }
        return;
    }
    const bool midi = host_->IsMidiSource() != 0;
    if (LiveSourceLoaded())
        ShowLevel();
    const uint32_t position = midi ? host_->GetPositionMs() : host_->GetPosition();
    // The bar is not moved while the user drags it, so the drag is not fought.
    if (!positionBar.IsDragging()) {
        positionBar.SetPosition(static_cast<int>(std::min<uint32_t>(midi ? position / 1000 : position, INT32_MAX)));
        timeLabel.SetText(TimeText(position), "MS Sans Serif", kLabelPoints);
    }
    flow_.Columns().FollowNewest();
    // While playing, the instant view follows the newest frame.
    instant_.Frames().SetOffset(0);
    instant_.Frames().SetPosition(0.99999988f);
    // PCM gets a frame on every tick. A MIDI file gets its frames from WM_MIDI_BEAT, and a live
    // MIDI keyboard gets them here, along with its chord.
    if (!midi)
        analyser_->Analyse(1, *source_, *this);
    else if (LiveSourceLoaded()) {
        analyser_->Analyse(0, *source_, *this);
        ShowHeldChord();
    }
}

void CMusicPanel::ShowHeldChord()
{
    MidiNoteTable table;
    const ShellObjects& shell = Shell();
    std::string chord;
    if (shell.setup && host_->GetNoteTable(table))
        chord = HeldChordName(shell.setup->chordSet, table);
    // The label is only set again when the chord name changes.
    if (chord == heldChord_)
        return;
    heldChord_ = chord;
    fileName.SetText(chord.empty() ? name_ : name_ + ": " + chord, "MS Sans Serif", kLabelPoints);
}

void CMusicPanel::ShowLevel()
{
    // The meter reads only 16-bit live input, because Fraction takes 16-bit samples.
    if (liveKind_ != SoundSourceChoice::Kind::LiveInput || host_->GetBitsPerSample() != 16)
        return;
    std::int16_t samples[kMeterBytes / 2];
    uint32_t offset = 0;
    const std::int32_t bytes =
        host_->GetPlayedDataAligned(reinterpret_cast<uint8_t*>(samples), kMeterBytes, &offset, 2);
    // bytes / 2 is the number of samples fetched. No data shows an empty bar.
    meter_.SetFraction(bytes > 0 ? CLevelMeter::Fraction(samples, size_t(bytes) / 2) : 0);
}

bool CMusicPanel::OpenLiveSource(SoundSourceChoice::Kind kind, const std::string& device)
{
    if (!host_ || kind == SoundSourceChoice::Kind::File)
        return false;
    const bool midi = kind == SoundSourceChoice::Kind::MidiKeyboard;
    const std::string shown = midi ? "MIDI keyboard" : device.empty() ? "Live input" : "Live input: " + device;
    // The kind, device, path and name are set before opening, so a failed device is still named
    // and remembered.
    liveKind_ = kind;
    liveDevice_ = device;
    path_ = LiveSourcePath(kind, device);
    name_ = DisplayName(shown);
    fileName.SetText(name_, "MS Sans Serif", kLabelPoints);
    ShowPlayImage(true);
    ClearVisuals();
    // On failure the error is shown, and the panel is left unloaded with the history bar on show.
    if (!host_->OpenLive(midi ? kSourceMidiNoFile : kSourcePcmNoFile, device.c_str())) {
        loaded_ = false;
        timeLabel.SetText("", "MS Sans Serif", kLabelPoints);
        ShowPositionBar(false);
        ShowLiveError(host_->ErrorText());
        return false;
    }
    loaded_ = true;
    history_->clear();
    SetLevel(level_);
    SetLengthAndLabels();
    ShowPositionBar(false);
    return true;
}

void CMusicPanel::ShowLiveError(const std::string& what)
{
    const std::string text = what.empty() ? "The live source cannot be used." : what;
    ui::MessageBox(
        this, text + "\nSound files can still be opened and played.", "By music", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CMusicPanel::OnSourceFailed()
{
    // A failure report matters only while a live source is loaded.
    if (!LiveSourceLoaded())
        return;
    ShowPlayImage(true);
    ShowPositionBar(false);
    ShowLiveError(host_->ErrorText());
}

void CMusicPanel::OnTimer(uint32_t id)
{
    if (id == kAnalysisTimer)
        Tick();
}

void CMusicPanel::OnVoices(const MusicVoice* voices, int count)
{
    // Listeners see the voices before they are trimmed and stored.
    if (onVoices)
        onVoices(voices, count);
    AppendHistoryFrame(ToHistory(voices, count));
}

void CMusicPanel::AppendHistoryFrame(const HistoryFrame& frame)
{
    // Frames are cut to kMaxFrameItems voices, and that one kept frame goes to both visualisers
    // and the history, so all three agree.
    HistoryFrame kept(frame.begin(), frame.begin() + std::min<size_t>(frame.size(), CProjectDoc::kMaxFrameItems));
    flow_.Columns().AddColumn(ToFlow(kept));
    const std::vector<InstantItem> items = ToInstant(kept);
    instant_.Frames().SetVoices(items.data(), static_cast<int>(items.size()));
    history_->push_back(std::move(kept));
    RedrawShown();
}

void CMusicPanel::TellScheme(int count)
{
    scheme_->Change([count](SchemeState& s) {
        // A count of 0 or less leaves the scheme's count alone, but listeners are still told.
        if (count > 0)
            s.colorCount = count;
    });
    if (onSchemeChanged)
        onSchemeChanged(count);
}

void CMusicPanel::ResetMusicColors()
{
    SchemeState& s = scheme_->Draft();
    flow_.Columns().ClearSelection();
    instant_.Frames().Select(-1);
    s.musicColors.fill(kGrey);
    s.musicOctaveColors.fill(kGrey);
    s.schemeColors = s.musicColors;
    s.referenceColors = s.musicOctaveColors;
}

void CMusicPanel::TakeScheme(const FlowColumns::Taken& taken)
{
    const auto& colours = taken.colours;
    SchemeState& s = scheme_->Draft();
    s.musicColors = {};
    // Slots past taken.count stay zero, from the reset on the line above.
    std::copy_n(colours.begin(), taken.count, s.musicColors.begin());
    s.schemeColors = s.musicColors;
    s.musicOctaveColors = s.musicColors;
    s.referenceColors = s.musicColors;
    ShellObjects& shell = Shell();
    if (onSaturationFactor && shell.colors && shell.consona) {
        for (std::size_t i = 0; i < std::size_t(taken.count); ++i) {
            const double noteHue = shell.colors->OutColorData(&colours[i], ColorSystem::cmNoteHue);
            double percent = 0;
            shell.consona->ToSaturation(noteHue / 30.0, &percent);
            onSaturationFactor(int(i), percent);
        }
    }
    TellScheme(taken.count);
}

void CMusicPanel::ShowView(bool flow)
{
    flowShown_ = flow;
    flow_.Show(flow);
    instant_.Show(!flow);
    ResetMusicColors();
    if (!flow && flow_.Columns().Selected() >= 0) {
        instant_.Frames().SetOffset(0);
        // The offset is zeroed first, so ShownFrame gives the unshifted frame. The instant view is
        // then shifted onto the frame selected in the flow view.
        instant_.Frames().SetOffset(flow_.Columns().Selected() - instant_.Frames().ShownFrame());
    }
    RedrawShown();
    // A view change starts the music colours afresh and tells listeners the current count.
    TellScheme(colorCount_);
}

void CMusicPanel::OnCheck(ui::WPARAM sender)
{
    // Only a change of view starts the music colours afresh: a click on the
    // view already shown keeps the scheme.
    if (sender == flowView.AsWParam()) {
        if (!flowShown_)
            ShowView(true);
    } else if (sender == instantView.AsWParam()) {
        if (flowShown_)
            ShowView(false);
    } else if (sender == flowScale.AsWParam())
        flow_.Columns().SetScale(flowScale.GetState() != 0);
    else if (sender == flowOrder.AsWParam())
        flow_.Columns().SetOrder(flowOrder.GetState() != 0);
    else if (sender == flowStyle.AsWParam())
        flow_.Columns().SetStyle(flowStyle.GetState() == 0);
    else if (sender == instantStyle.AsWParam())
        instant_.Frames().SetStyle(instantStyle.GetState() != 0);
    else if (sender == classicRadio.AsWParam())
        SetAnalysis(MusicAnalysis::Classic);
    else if (sender == notesRadio.AsWParam())
        SetAnalysis(MusicAnalysis::Notes);
    else if (sender == drumsCheck.AsWParam())
        SetShowDrums(drumsCheck.GetState() != 0);
    RedrawShown();
}

ui::LRESULT CMusicPanel::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case CSN_BUTTON_CLICKED:
        if (wParam == openButton.AsWParam())
            ChooseFile();
        else if (wParam == playButton.AsWParam())
            PlayPause();
        else if (wParam == stopButton.AsWParam())
            StopPlayback();
        return 0;
    case CSN_CHECK_CHANGED: OnCheck(wParam); return 0;
    case CSN_SLIDER_MOVED:
        if (wParam == countSlider.AsWParam()) {
            const int before = colorCount_;
            SetCount(static_cast<int>(lParam));
            RedrawShown();
            // Listeners hear only of a real change of count.
            if (before != colorCount_)
                TellScheme(colorCount_);
        } else if (wParam == levelSlider.AsWParam()) {
            SetLevel(static_cast<int>(lParam));
        }
        return 0;
    case CSN_SCROLL_CLICKED: return 0;
    case CSN_SCROLL_MOVED:
        if (wParam == positionBar.AsWParam() && host_) {
            // A MIDI position bar is in seconds, and the host seeks in milliseconds; PCM seeks in
            // bytes.
            if (host_->IsMidiSource())
                host_->SeekMs(static_cast<uint32_t>(lParam) * 1000);
            else
                host_->Seek(static_cast<uint32_t>(lParam));
        } else if (wParam == historyBar.AsWParam()) {
            const float where = static_cast<float>(lParam) * kHistoryScale;
            flow_.Columns().SetPosition(where);
            instant_.Frames().SetPosition(where);
            RedrawShown();
        }
        return 0;
    case WM_SOURCE_FAILED: OnSourceFailed(); return 0;
    case WM_MIDI_BEAT:
        // Only MIDI files are analysed on the beat; live sources are analysed in Tick.
        if (analyser_ && source_ && !LiveSourceLoaded())
            analyser_->Analyse(0, *source_, *this);
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}

void CMusicPanel::Reset()
{
    colorCount_ = kMaxSchemeColors;
    name_ = "noname";
    path_.clear();
    loaded_ = false;
    liveKind_ = SoundSourceChoice::Kind::File;
    liveDevice_.clear();
    bytesPerSecond_ = 0;
    lengthSeconds_ = 0;
    ClearVisuals();
    ResetMusicColors();
    history_->clear();
    fileName.SetText("", "MS Sans Serif", kLabelPoints);
    timeLabel.SetText("", "MS Sans Serif", kLabelPoints);
    positionBar.range = 0;
    positionBar.SetPosition(0);
    historyBar.SetPosition(0);
    ShowPositionBar(true);
    ShowPlayImage(true);
    // Defaults are applied before the engine is rebuilt, so SetLevel does not restart the timer
    // here.
    ApplySettings(Settings{});
    if (!host_)
        return;
    // A fresh analyser and clock; the plug-ins stay loaded with their sources
    // closed, as they are loaded once for the program's life.
    KillTimer(kAnalysisTimer);
    host_->CloseAll();
    CreateAnalyser();
    timerMs_ = kMidiTimerMs;
    SetTimer(kAnalysisTimer, static_cast<unsigned>(timerMs_));
}

void CMusicPanel::StoreSettings(CProjectDoc& doc) const
{
    const Settings s = CurrentSettings();
    doc.musicWord1 = PackChecks(s);
    doc.musicWord2 = PackSliders(s);
    doc.musicPosition = positionBar.GetPosition();
    doc.historyPosition = historyBar.GetPosition();
    doc.musicPath = path_;
}

void CMusicPanel::RestoreProject(const CProjectDoc& doc)
{
    // OpenByName clears the history. The saved frames are then replayed through
    // AppendHistoryFrame, so both visualisers are rebuilt.
    OpenByName(doc.musicPath);
    history_->clear();
    for (const HistoryFrame& frame : doc.history) AppendHistoryFrame(frame);
    // Applied after the source is open, so SetLevel picks the timer period for that source.
    ApplySettings(Unpack(doc.musicWord1, doc.musicWord2));
    if (loaded_ && host_) {
        if (host_->IsMidiSource())
            host_->SeekMs(static_cast<uint32_t>(std::max(doc.musicPosition, 0)) * 1000);
        else
            host_->Seek(static_cast<uint32_t>(std::max(doc.musicPosition, 0)));
        host_->Pause();
    }
    positionBar.SetPosition(doc.musicPosition);
    historyBar.SetPosition(doc.historyPosition);
    const float where = static_cast<float>(doc.historyPosition) * kHistoryScale;
    flow_.Columns().SetPosition(where);
    instant_.Frames().SetPosition(where);
    RedrawShown();
}
