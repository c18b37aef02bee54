#pragma once
// CLightsDlg: the "Lights" dialog. Protocol, target, universe (OSC: port),
// start channel, fixture layout and what the fixtures show, and a button that
// turns the lights on and off. Turning on applies the fields to the program's
// LightsOutput; while on, a change to a field that reads as valid settings is
// applied at once. The first problem (a field out of range, a name that does
// not resolve, a refused send) is shown under the fields. Close keeps the
// state; the settings are written to the settings file as the dialog closes.
#include <functional>
#include <string>

#include "ButtonFaces.h"
#include "CsButtonCtrl.h"
#include "LightsDialogRules.h"
#include "LightsOutput.h"
#include "ui/EditField.h"
#include "ui/ListControl.h"
#include "ui/Window.h"

class CLightsDlg : public ui::Window {
public:
    static constexpr int kWidth = 360, kHeight = 252;
    static constexpr int kProtocolId = 1100, kLayoutId = 1101, kFeedId = 1102;

    CLightsDlg(LightsOutput& output, std::string settingsPath);
    ~CLightsDlg() override;
    bool Open(ui::Window* owner);
    // Open, then run until closed.
    int Run(ui::Window* owner);
    // The program's status line follows the lights through this.
    std::function<void()> onChanged;

    ui::ListControl& Protocol() { return protocol_; }
    ui::EditField& Target() { return target_; }
    ui::EditField& Universe() { return universe_; }
    ui::EditField& Start() { return start_; }
    ui::ListControl& Layout() { return layout_; }
    ui::ListControl& Feed() { return feed_; }
    CsButtonCtrl& OnOffButton() { return onOff_; }
    CsButtonCtrl& CloseButton() { return close_; }
    const std::string& Message() const { return message_; }
    // Turns the lights on or off as the on/off button does.
    void Toggle();

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    bool OnClose() override;
    void OnTimer(uint32_t id) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    LightsDialogRules Fields() const;
    // Applies the fields while on; says the problem or the state.
    void Refresh(bool apply);
    void ShowOnOff();
    void Finish();

    LightsOutput& output_;
    std::string settingsPath_;
    ui::ListControl protocol_, layout_, feed_;
    ui::EditField target_, universe_, start_;
    CsButtonCtrl onOff_, close_;
    ButtonFaces onFaces_, offFaces_, closeFaces_;
    std::string message_;
    bool on_ = false;
};
