/*
 * Tests the optimizer's rules that need no window: which of Next, Previous and Finish each of the
 * seven pages enables, what a key does on a page and which page follows, and where LayoutButtons
 * places the three buttons for a given screen size.
 */
#include <gtest/gtest.h>

#include "OptimizerRules.h"

using namespace calibration;

namespace {

// The Windows virtual-key codes for Return, Escape, Left, Right and Space.
constexpr int kReturn = 0x0D, kEscape = 0x1B, kLeft = 0x25, kRight = 0x27, kSpace = 0x20;

// Edges are half-open, so boxes that only touch do not overlap.
bool Overlap(const ButtonBox& a, const ButtonBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

TEST(OptimizerRules, ButtonsOfEachPage)
{
    // Fields are in the order next, previous, finish: page 1 offers only Next, and the last page
    // offers Previous and Finish.
    const OptimizerButtons first{true, false, false}, middle{true, true, false}, last{false, true, true};
    // Index 0 is unused because pages count from 1.
    const OptimizerButtons expected[8] = {{}, first, middle, middle, middle, middle, middle, last};
    for (int page = 1; page <= kOptimizerPages; ++page) EXPECT_EQ(ButtonsOfPage(page), expected[page]) << page;
}

TEST(OptimizerRules, KeysStepWithinTheSevenPages)
{
    const struct {
        int vk, page;
        OptimizerAction action;
        int after;
    } cases[] = {
        {kRight, 1, OptimizerAction::Next, 2},
        {kReturn, 6, OptimizerAction::Next, 7},
        {kRight, 7, OptimizerAction::None, 0},
        {kReturn, 7, OptimizerAction::None, 0},
        {kLeft, 2, OptimizerAction::Previous, 1},
        {kLeft, 1, OptimizerAction::None, 0},
        {kEscape, 1, OptimizerAction::Close, 0},
        {kEscape, 7, OptimizerAction::Close, 0},
        {kSpace, 3, OptimizerAction::None, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActionOfKey(c.vk, c.page), c.action) << c.vk << " on " << c.page;
        // PageAfter gives 0 for None and Close, and the neighbouring page for Next and Previous.
        EXPECT_EQ(PageAfter(ActionOfKey(c.vk, c.page), c.page), c.after) << c.vk << " on " << c.page;
    }
}

TEST(OptimizerRules, ButtonsNeverOverlapAndKeepTheirSize)
{
    const struct {
        int width, height;
    } sizes[] = {{1920, 1050}, {3840, 2100}, {1024, 740}, {640, 480}, {330, 200}, {120, 60}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        const OptimizerLayout l = LayoutButtons(s.width, s.height);
        for (const ButtonBox* b : {&l.previous, &l.next, &l.finish}) {
            EXPECT_GE(b->right - b->left, kMinButtonWidth);
            EXPECT_GE(b->bottom - b->top, kMinButtonHeight);
            EXPECT_GE(b->top, 0);
            // Below 330 wide only size and top are checked, so the row may then run past the
            // screen's edges.
            if (s.width >= 330) {
                EXPECT_GE(b->left, 0);
                EXPECT_LE(b->right, s.width);
                EXPECT_LE(b->bottom, s.height);
            }
        }
        EXPECT_FALSE(Overlap(l.previous, l.next));
        EXPECT_FALSE(Overlap(l.next, l.finish));
        EXPECT_FALSE(Overlap(l.previous, l.finish));
        EXPECT_LT(l.previous.left, l.next.left);
        EXPECT_LT(l.next.left, l.finish.left);
    }
    // On a large screen the row sits at the lower right, as a share of the screen.
    const OptimizerLayout big = LayoutButtons(1920, 1050);
    EXPECT_EQ(big.finish.right, 1824);
    EXPECT_EQ(big.finish.top, 934);
}
