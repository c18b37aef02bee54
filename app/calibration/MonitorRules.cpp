/*
 * Implements the dialog's rules on a private MonitorState copy, plus three-entry arrays of gammas,
 * test levels, slider positions and texts and a single-gamma flag that mirror the controls. Each
 * action updates both the settings record in the copy and these arrays, and Accept builds the
 * final state from them. Free functions list desktop ICC folders and copy an accepted profile into
 * the Icm folder.
 */
#include "MonitorRules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace calibration {

namespace {

constexpr int kNeutralLevel = 127;  // the test level of gamma 1.00

}  // namespace

std::string FormatGamma(double gamma)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", gamma);
    return text;
}

MonitorDialogRules::MonitorDialogRules(const MonitorState& current) : working_(current) { }

FileResult MonitorDialogRules::Start()
{
    const MonitorSettings& s = working_.settings;
    std::copy(working_.gammas, working_.gammas + 3, gammas_.begin());
    single_ = s.singleGamma != 0;
    // The sliders show the record's positions before any preset reads them,
    // so a user preset keeps the gammas the user set last time.
    sliders_ = {s.redSlider, s.greenSlider, s.blueSlider};
    // The white point is set before the preset, because choosing the sRGB preset tests the white
    // point and the profile path.
    const FileResult white = SelectWhitePoint(s.whitePoint);
    // With single gamma the gammas stay those of the state; only the green slider, its text and
    // the three levels follow the single position.
    if (single_) {
        sliders_[kGreen] = s.singleSlider;
        texts_[kGreen] = FormatGamma(TableGamma(s.singleSlider));
        levels_.fill(::TestLevel(s.singleSlider));
    } else {
        SelectGammaPreset(ItemOfPreset(s.gammaPreset));
    }
    return white;
}

FileResult MonitorDialogRules::SelectWhitePoint(int item)
{
    if (item < 0 || item >= kWhitePointCount)
        return FileResult::Success();
    working_.SelectWhitePoint(item);
    // Without a profile there are no primaries to read (and no folder to open).
    if (working_.profilePath.empty())
        return FileResult::Success();
    return working_.LoadProfile(working_.profilePath);
}

void MonitorDialogRules::SelectGammaPreset(int item)
{
    const int index = PresetOfItem(item);
    if (index < 0)
        return;
    MonitorSettings& s = working_.settings;
    s.gammaPreset = static_cast<uint8_t>(index);
    // The sRGB model has its own primaries and white; a later profile or
    // white point choice replaces them again.
    if (index == kSrgbPreset && (!working_.profilePath.empty() || s.whitePoint != 2))
        working_.UseSrgbPrimaries();
    // Choosing a preset leaves single-gamma mode, and the green slider goes back to its own stored
    // position.
    if (single_) {
        single_ = false;
        s.singleGamma = 0;
        sliders_[kGreen] = s.greenSlider;
    }
    GammaPreset preset;
    // A table preset supplies both gammas and positions; otherwise the gammas are derived from the
    // current positions.
    if (GammaPresetOf(index, preset)) {
        std::copy(preset.gammas, preset.gammas + 3, gammas_.begin());
        std::copy(preset.sliders, preset.sliders + 3, sliders_.begin());
    } else {
        for (int c = 0; c < 3; ++c) gammas_[c] = TableGamma(sliders_[c]);
    }
    // The positions are written back to the record, so a later user preset finds them.
    s.redSlider = sliders_[kRed];
    s.greenSlider = sliders_[kGreen];
    s.blueSlider = sliders_[kBlue];
    ShowGammas();
}

void MonitorDialogRules::ShowGammas()
{
    for (int c = 0; c < 3; ++c) {
        texts_[c] = FormatGamma(gammas_[c]);
        levels_[c] = ::TestLevel(sliders_[c]);
    }
}

void MonitorDialogRules::SetFromSinglePosition(int position)
{
    working_.settings.singleSlider = position;
    // All three gammas and levels follow the single position, but only the green text changes,
    // since red and blue are hidden in this mode.
    sliders_[kGreen] = position;
    gammas_.fill(TableGamma(position));
    levels_.fill(::TestLevel(position));
    texts_[kGreen] = FormatGamma(gammas_[kGreen]);
}

void MonitorDialogRules::MoveSlider(Channel channel, int position)
{
    // E.g. -5 becomes 0, and anything above kGammaSliderMax becomes kGammaSliderMax.
    position = std::clamp(position, 0, kGammaSliderMax);
    MonitorSettings& s = working_.settings;
    s.gammaPreset = kUserPreset;
    if (channel == kGreen && single_) {
        SetFromSinglePosition(position);
        return;
    }
    int32_t* const stored[3] = {&s.redSlider, &s.greenSlider, &s.blueSlider};
    *stored[channel] = position;
    sliders_[channel] = position;
    gammas_[channel] = TableGamma(position);
    levels_[channel] = ::TestLevel(position);
    texts_[channel] = FormatGamma(gammas_[channel]);
}

void MonitorDialogRules::SetSingleGamma(bool on)
{
    working_.settings.singleGamma = on ? 1 : 0;
    // Turning single gamma off selects the item of preset index 0; SelectGammaPreset then clears
    // single_ and restores the green slider.
    if (!on) {
        SelectGammaPreset(ItemOfPreset(0));
        return;
    }
    // The gammas stay as they are until the single slider is moved.
    single_ = true;
    // The green slider restarts at 0 with its text, and every level shows the neutral 127.
    sliders_[kGreen] = 0;
    texts_[kGreen] = FormatGamma(TableGamma(0));
    levels_.fill(kNeutralLevel);
}

FileResult MonitorDialogRules::LoadProfile(const std::string& path)
{
    // Unlike SelectWhitePoint, an empty path here is a failure, not a quiet success.
    if (path.empty())
        return FileResult::Failure("no profile chosen");
    return working_.LoadProfile(path);
}

MonitorState MonitorDialogRules::Accept() const
{
    MonitorState accepted = working_;
    std::copy(gammas_.begin(), gammas_.end(), accepted.gammas);
    accepted.TakeWeightsFromWhiteScale();
    accepted.settings.singleGamma = single_ ? 1 : 0;
    return accepted;
}

std::string MonitorDialogRules::Description() const
{
    return working_.profilePath.empty() ? std::string() : fs::path(working_.profilePath).stem().string();
}

std::vector<std::string> DesktopProfileFolders(const std::string& home, const std::string& dataHome)
{
    std::vector<std::string> folders;
    // With home "/home/u" and no dataHome this gives /home/u/.local/share/icc, /home/u/.color/icc
    // and the five system folders, seven in all; with both empty, only the five.
    if (!dataHome.empty())
        folders.push_back(dataHome + "/icc");
    else if (!home.empty())
        folders.push_back(home + "/.local/share/icc");
    if (!home.empty())
        folders.push_back(home + "/.color/icc");
    for (const char* system : {"/usr/share/color/icc", "/usr/local/share/color/icc", "/var/lib/colord/icc",
             "/var/lib/color/icc", "/usr/share/color/icc/colord"})
        folders.push_back(system);
    return folders;
}

FileResult KeepProfileInFolder(std::string& profilePath, const std::string& icmFolder)
{
    if (profilePath.empty())
        return FileResult::Success();
    const fs::path source(profilePath);
    const fs::path target = fs::path(icmFolder) / source.filename();
    std::error_code ec;
    // A profile already at the target is not copied again, and its path is just rewritten to the
    // target's form; an error in exists counts as not there, so the copy is tried.
    if (fs::exists(target, ec) && fs::equivalent(source, target, ec)) {
        profilePath = target.string();
        return FileResult::Success();
    }
    // A failure to create the folder is not reported by itself; the error is cleared so that
    // copy_file's error alone decides.
    fs::create_directories(icmFolder, ec);
    ec.clear();
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return FileResult::Failure("cannot copy " + profilePath + " to " + icmFolder + ": " + ec.message());
    profilePath = target.string();
    return FileResult::Success();
}

}  // namespace calibration
