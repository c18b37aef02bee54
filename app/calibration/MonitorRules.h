#pragma once
// MonitorDialogRules: what the "Monitor Selection" dialog does, apart from the
// window. It works on a copy of the program's monitor state, so Cancel leaves
// the program's state exactly as it was (matrices included); Accept hands back
// the state to take over on OK: the dialog's gammas, weights from the white
// scale S, the settings record with the single-gamma flag, and the profile,
// white point and matrices computed while the dialog was open.
//
// The dialog's own values mirror its controls: the three slider positions
// shown (with single gamma the green slider shows the single position), the
// three gamma texts, the three grey test levels (0..255) and whether the red
// and blue sliders are shown. A user gamma preset takes its gammas from the
// slider positions of the settings record, which the sliders show from the
// start. A profile that cannot be read is reported in the returned result and
// changes nothing; with no profile chosen nothing is read.
#include <array>
#include <string>
#include <vector>

#include "FileResult.h"
#include "MonitorState.h"

namespace calibration {

enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };

class MonitorDialogRules {
public:
    explicit MonitorDialogRules(const MonitorState& current);

    // The dialog's start: gammas from the monitor state, white point and
    // preset from the settings, sliders and texts from the record. The result
    // is that of reading the profile for the white point.
    FileResult Start();
    FileResult SelectWhitePoint(int item);
    // item is the combo's: 0 sRGB, then "Default Gamma" ... "UserGamma".
    void SelectGammaPreset(int item);
    void MoveSlider(Channel channel, int position);
    void SetSingleGamma(bool on);
    // Reads the primaries of the profile at path and computes the matrices
    // with the dialog's white point; on failure nothing changes.
    FileResult LoadProfile(const std::string& path);
    // The monitor state to take over on OK.
    MonitorState Accept() const;

    const MonitorState& Working() const { return working_; }
    int SliderPosition(Channel c) const { return sliders_[c]; }
    const std::string& GammaText(Channel c) const { return texts_[c]; }
    double Gamma(Channel c) const { return gammas_[c]; }
    int TestLevel(Channel c) const { return levels_[c]; }
    bool Single() const { return single_; }
    bool SideSlidersShown() const { return !single_; }
    int WhitePointItem() const { return working_.settings.whitePoint; }
    int PresetItem() const { return ItemOfPreset(working_.settings.gammaPreset); }
    // The profile's file name without folder and extension ("" without one).
    std::string Description() const;

private:
    void ShowGammas();
    void SetFromSinglePosition(int position);

    MonitorState working_;
    std::array<double, 3> gammas_{2.2, 2.2, 2.2};
    std::array<int, 3> levels_{127, 127, 127};
    std::array<int, 3> sliders_{0, 0, 0};
    std::array<std::string, 3> texts_{"1.00", "1.00", "1.00"};
    bool single_ = false;
};

// "%.2f" of a gamma, in the C locale.
std::string FormatGamma(double gamma);

// Folders where desktops keep ICC profiles, in the order offered: the user's
// own (dataHome/icc, else home/.local/share/icc; home/.color/icc), the
// system's and colord's. Empty names are left out; whether they exist is the
// caller's question.
std::vector<std::string> DesktopProfileFolders(const std::string& home, const std::string& dataHome);

// Keeps a profile where the settings file expects it: a profile outside
// icmFolder is copied into it (replacing a file of the same name) and its new
// path returned. When the copy fails the path stays as it was and the result
// says why, so the profile still serves this run. Empty paths stay empty.
FileResult KeepProfileInFolder(std::string& profilePath, const std::string& icmFolder);

}  // namespace calibration
