#pragma once
// CMonitorDlg: the "Monitor Selection" dialog. The monitor's description (its
// ICC profile) with "Load...", the white point as a colour temperature, the
// gamma preset, "View Single Gamma", three gamma swatches with a slider and
// the gamma of each channel, and OK and Cancel. The rules live in
// MonitorDialogRules; this window shows them and turns the user's actions
// into calls on them. Enter is OK; Escape and the close box are Cancel.
//
// The dialog works on a copy of the monitor state. On OK the copy replaces
// the caller's state, and a profile loaded from elsewhere is copied into the
// settings' "Icm" folder, where the settings file will find it next time (a
// failed copy is reported; the profile then serves this run only). On Cancel
// the caller's state stays exactly as it was.
#include <array>
#include <optional>
#include <string>

#include "ButtonFaces.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsSlideCtrl.h"
#include "CsStaticCtrl.h"
#include "MonitorRules.h"
#include "ui/ListControl.h"
#include "ui/Window.h"

class CMonitorDlg : public ui::Window {
public:
    static constexpr int kWidth = 360, kHeight = 366;

    ~CMonitorDlg() override;
    // Shows the dialog on a copy of `monitor` and waits for OK or Cancel; on
    // OK `monitor` takes the dialog's state. True on OK.
    bool Run(ui::Window* owner, MonitorState& monitor, const std::string& icmFolder);
    // Creates and shows the dialog without waiting (Run, and the tests).
    bool Open(ui::Window* owner, const MonitorState& monitor, const std::string& icmFolder);
    // The state taken on OK; nothing before OK or after Cancel.
    const std::optional<MonitorState>& Result() const { return result_; }
    bool Closed() const { return closed_; }

    const calibration::MonitorDialogRules& Rules() const { return *rules_; }
    ui::ListControl& WhitePointList() { return whitePoint_; }
    ui::ListControl& PresetList() { return preset_; }
    CsSlideCtrl& Slider(calibration::Channel c) { return sliders_[c]; }
    CsStaticCtrl& GammaLabel(calibration::Channel c) { return gammaTexts_[c]; }
    CsCheckCtrl& SingleCheck() { return single_; }
    CsButtonCtrl& LoadButton() { return load_; }
    CsButtonCtrl& OkButton() { return ok_; }
    CsButtonCtrl& CancelButton() { return cancel_; }
    // Swatch i (0..2) as drawn at its place in the client.
    static ui::Rect SwatchRect(int i);

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    bool OnClose() override;

private:
    void CreateControls();
    void ShowRules();
    void Report(const FileResult& result);
    void ChooseProfile();
    void Finish(bool ok);

    std::optional<calibration::MonitorDialogRules> rules_;
    std::optional<MonitorState> result_;
    std::string icmFolder_;
    bool closed_ = false;
    ui::ListControl whitePoint_, preset_;
    std::array<CsSlideCtrl, 3> sliders_;
    std::array<CsStaticCtrl, 3> gammaTexts_;
    CsCheckCtrl single_;
    CsButtonCtrl load_, ok_, cancel_;
    ButtonFaces loadFaces_, okFaces_, cancelFaces_;
};
