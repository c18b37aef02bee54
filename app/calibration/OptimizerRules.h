#pragma once
// The rules of the brightness and contrast optimiser, apart from its window:
// seven test pages shown one at a time, the buttons each page enables, what a
// key does on a page, and where the buttons go in a window of a given size.
// Pages count from 1; the page file's entries from 0.
namespace calibration {

constexpr int kOptimizerPages = 7;

struct OptimizerButtons {
    bool next = false, previous = false, finish = false;
    friend bool operator==(const OptimizerButtons&, const OptimizerButtons&) = default;
};
// Page 1: next only; pages 2..6: next and previous; page 7: previous and finish.
OptimizerButtons ButtonsOfPage(int page);

enum class OptimizerAction { None, Close, Next, Previous };
// Escape closes; Enter and Right go forward below the last page; Left goes
// back above the first. Other keys, and steps past either end, do nothing.
OptimizerAction ActionOfKey(int vk, int page);
// The page a step leads to, or 0 when there is none.
int PageAfter(OptimizerAction action, int page);

// Button rectangles in client pixels. They sit in a row at the lower right
// (previous, next, finish), each at least kMinButtonWidth x kMinButtonHeight
// and never overlapping, inside the window whatever its size.
struct ButtonBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct OptimizerLayout {
    ButtonBox next, previous, finish;
};
constexpr int kMinButtonWidth = 96, kMinButtonHeight = 32;
OptimizerLayout LayoutButtons(int width, int height);

}  // namespace calibration
