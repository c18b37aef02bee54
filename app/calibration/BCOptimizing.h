#pragma once
// CBCOptimizing: the "B/C Optimizing" window that helps the user set the
// monitor's own brightness and contrast. It covers the available area of the
// screen without a frame and shows seven test pages one at a time, with
// previous, next and finish buttons at the lower right; Enter and Right go
// forward, Left goes back, and finish or Escape close it. The program changes
// no setting.
//
// The pages come from an OptimizerPages source (entry i of the page file for
// page i + 1). A page that cannot be loaded is not shown: the page number and
// the buttons stay as they were. The picture is kept in a 32-bit bitmap of the
// window's size, black at first and not cleared between pages. Closing posts
// WM_OPTIMIZER_CLOSED (wParam and lParam 0) to the window given at Open,
// which destroys the optimiser.
#include <cstdint>
#include <memory>

#include "ButtonFaces.h"
#include "CsButtonCtrl.h"
#include "OptimizerRules.h"
#include "ui/Image.h"
#include "ui/Window.h"

constexpr uint32_t WM_OPTIMIZER_CLOSED = 0x1006;

// The optimiser's pictures.
class OptimizerPages {
public:
    virtual ~OptimizerPages() = default;
    // Makes entry `index` (0..6) the page to draw; false, keeping the page
    // loaded before, when it cannot be read.
    virtual bool Load(int index) = 0;
    // Draws the loaded page scaled into the whole of target.
    virtual void Play(ui::Image& target) = 0;
};

class CBCOptimizing : public ui::Window {
public:
    ~CBCOptimizing() override;
    // Loads page 1 and shows the window full-screen, above `notify`. False,
    // with nothing shown, when the first page cannot be loaded.
    bool Open(ui::Window* notify, std::unique_ptr<OptimizerPages> pages);
    // Shows page 1..7 when its entry loads; false (nothing changed) otherwise.
    bool ShowPage(int page);
    int Page() const { return page_; }
    const ui::Image& Picture() const { return bitmap_; }
    CsButtonCtrl& NextButton() { return next_; }
    CsButtonCtrl& PreviousButton() { return previous_; }
    CsButtonCtrl& FinishButton() { return finish_; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnSize(int width, int height) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    bool OnClose() override;

private:
    void Act(calibration::OptimizerAction action);
    void Close();
    void PlaceButtons();
    void Render();

    ui::Window* notify_ = nullptr;
    std::unique_ptr<OptimizerPages> pages_;
    int page_ = 1;
    bool closing_ = false;
    ui::Image bitmap_;
    CsButtonCtrl next_, previous_, finish_;
    ButtonFaces nextFaces_, previousFaces_, finishFaces_;
};
