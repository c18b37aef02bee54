#include "OptimizerRules.h"

#include <algorithm>

namespace calibration {

namespace {

// Windows key codes, as the window layer delivers them.
constexpr int kReturn = 0x0D, kEscape = 0x1B, kLeft = 0x25, kRight = 0x27;
constexpr int kGap = 10, kEdge = 8;
// The row's right edge and top as shares of the window, and each button's
// share of the window on a large screen.
constexpr double kRowRight = 0.95, kRowTop = 0.89, kButtonWidth = 0.05, kButtonHeight = 0.04;

}  // namespace

OptimizerButtons ButtonsOfPage(int page)
{
    if (page <= 1)
        return {true, false, false};
    // The last page can still go back, as the Left key does.
    if (page >= kOptimizerPages)
        return {false, true, true};
    return {true, true, false};
}

OptimizerAction ActionOfKey(int vk, int page)
{
    switch (vk) {
    case kEscape: return OptimizerAction::Close;
    case kReturn:
    case kRight: return page < kOptimizerPages ? OptimizerAction::Next : OptimizerAction::None;
    case kLeft: return page > 1 ? OptimizerAction::Previous : OptimizerAction::None;
    default: return OptimizerAction::None;
    }
}

int PageAfter(OptimizerAction action, int page)
{
    if (action == OptimizerAction::Next && page < kOptimizerPages)
        return page + 1;
    if (action == OptimizerAction::Previous && page > 1)
        return page - 1;
    return 0;
}

OptimizerLayout LayoutButtons(int width, int height)
{
    const int w = std::max(kMinButtonWidth, static_cast<int>(kButtonWidth * width));
    const int h = std::max(kMinButtonHeight, static_cast<int>(kButtonHeight * height));
    const int rowWidth = 3 * w + 2 * kGap;
    const int right = std::max(std::min(static_cast<int>(kRowRight * width), width - kEdge), rowWidth);
    const int top = std::max(0, std::min(static_cast<int>(kRowTop * height), height - kEdge - h));
    auto box = [&](int slot) {
        const int left = right - rowWidth + slot * (w + kGap);
        return ButtonBox{left, top, left + w, top + h};
    };
    return {box(1), box(0), box(2)};
}

}  // namespace calibration
