/*
 * Drives CBCOptimizing, the full-screen window that steps through the optimizer pages. FakePages
 * stands in for the page file, and an Owner window counts WM_OPTIMIZER_CLOSED. Every load attempt,
 * failed or not, is appended to the fixture's loads vector, so a test can tell whether a key
 * caused a reload. Each page paints a grey of its own, so a single grabbed pixel tells which page
 * is on screen.
 */
#include <gtest/gtest.h>

#include <set>

#include "BCOptimizing.h"
#include "ui/Desktop.h"
#include "ui/UiHarness.h"

namespace harness = ui::harness;

namespace {

// Pages that paint their whole picture in a grey of their own (page i in
// level 20 i); entries listed in `broken` cannot be loaded.
class FakePages : public OptimizerPages {
public:
    explicit FakePages(std::set<int> broken, std::vector<int>* loads) : broken_(std::move(broken)), loads_(loads) { }
    bool Load(int index) override
    {
        // Recorded before the broken check, so failed attempts appear too.
        loads_->push_back(index);
        if (broken_.count(index))
            return false;
        // Only a successful load changes what Play paints, so after a failed load the previous
        // grey stays.
        loaded_ = index;
        return true;
    }
    void Play(ui::Image& target) override
    {
        // loaded_ is a 0-based entry: page 1 is entry 0 and paints level 20.
        const int level = 20 * (loaded_ + 1);
        target.Fill(ui::Rgb(level, level, level));
    }

private:
    std::set<int> broken_;
    std::vector<int>* loads_;
    int loaded_ = -1;
};

// The grey expected for a 1-based page number.
ui::Colour GreyOfPage(int page) { return ui::Rgb(20 * page, 20 * page, 20 * page); }

// The main window's part: counts the close messages.
class Owner : public ui::Window {
public:
    int closed = 0;

protected:
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override
    {
        if (message == WM_OPTIMIZER_CLOSED) {
            ++closed;
            return 0;
        }
        return ui::Window::OnMessage(message, wParam, lParam);
    }
};

class OptimizerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        harness::EnsureApplication();
        // The owner must exist before optimizer.Open is handed a pointer to it.
        owner.Create({0, 0, 200, 100}, nullptr, ui::WS_POPUP | ui::WS_CAPTION, "Owner");
    }
    bool Open(std::set<int> broken = {})
    {
        const bool opened = optimizer.Open(&owner, std::make_unique<FakePages>(std::move(broken), &loads));
        harness::Pump();
        return opened;
    }
    void Key(int vk)
    {
        harness::Key(vk, &optimizer);
        harness::Pump();
    }
    void ExpectButtons(bool next, bool previous, bool finish)
    {
        EXPECT_EQ(optimizer.NextButton().IsWindowEnabled(), next);
        EXPECT_EQ(optimizer.PreviousButton().IsWindowEnabled(), previous);
        EXPECT_EQ(optimizer.FinishButton().IsWindowEnabled(), finish);
    }

    Owner owner;
    std::vector<int> loads;
    // Declared last, so it is destroyed first, before the loads vector its pages write to and the
    // owner it notifies.
    CBCOptimizing optimizer;
};

}  // namespace

TEST_F(OptimizerWindow, OpensFullScreenOnTheFirstPage)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(optimizer.Page(), 1);
    ExpectButtons(true, false, false);
    const ui::Rect client = optimizer.ClientRect();
    const ui::Rect area = ui::AvailableArea();
    // The client area fills the desktop's available area.
    EXPECT_EQ(client.Width(), area.Width());
    EXPECT_EQ(client.Height(), area.Height());
    EXPECT_EQ(optimizer.Picture().Width(), client.Width());
    EXPECT_EQ(harness::Grab(optimizer).GetPixel(10, 10), GreyOfPage(1));
    // The buttons keep their size and stay apart.
    const ui::Rect next = optimizer.NextButton().WindowRect(), finish = optimizer.FinishButton().WindowRect(),
                   previous = optimizer.PreviousButton().WindowRect();
    EXPECT_GE(next.Width(), calibration::kMinButtonWidth);
    EXPECT_LE(previous.right, next.left);
    EXPECT_LE(next.right, finish.left);
    EXPECT_LE(finish.right, client.right);
}

TEST_F(OptimizerWindow, KeysStopAtEitherEnd)
{
    ASSERT_TRUE(Open());
    Key(ui::VK_LEFT);  // page 1: nothing
    EXPECT_EQ(optimizer.Page(), 1);
    // Left on page 1 loads nothing beyond the first entry.
    EXPECT_EQ(loads, std::vector<int>{0});
    for (int i = 0; i < 3; ++i) Key(ui::VK_RIGHT);
    for (int i = 0; i < 3; ++i) Key(ui::VK_RETURN);
    EXPECT_EQ(optimizer.Page(), 7);
    ExpectButtons(false, true, true);
    EXPECT_EQ(harness::Grab(optimizer).GetPixel(10, 10), GreyOfPage(7));
    const size_t loadsOnLastPage = loads.size();
    Key(ui::VK_RIGHT);  // page 7: nothing
    Key(ui::VK_RETURN);
    EXPECT_EQ(optimizer.Page(), 7);
    // Right and Return on page 7 load nothing either.
    EXPECT_EQ(loads.size(), loadsOnLastPage);
    EXPECT_EQ(owner.closed, 0);
    // Back from the last page, as the Left key would.
    harness::Click(optimizer.PreviousButton(), {5, 5});
    harness::Pump();
    EXPECT_EQ(optimizer.Page(), 6);
    ExpectButtons(true, true, false);
}

TEST_F(OptimizerWindow, BackFromTwoToOneDisablesPrevious)
{
    ASSERT_TRUE(Open());
    harness::Click(optimizer.NextButton(), {5, 5});
    harness::Pump();
    EXPECT_EQ(optimizer.Page(), 2);
    ExpectButtons(true, true, false);
    harness::Click(optimizer.PreviousButton(), {5, 5});
    harness::Pump();
    EXPECT_EQ(optimizer.Page(), 1);
    ExpectButtons(true, false, false);
    EXPECT_EQ(harness::Grab(optimizer).GetPixel(10, 10), GreyOfPage(1));
    // Keys still reach the window after a button was clicked.
    Key(ui::VK_RIGHT);
    EXPECT_EQ(optimizer.Page(), 2);
}

TEST_F(OptimizerWindow, EscapeAndFinishTellTheOwner)
{
    ASSERT_TRUE(Open());
    Key(ui::VK_ESCAPE);
    EXPECT_EQ(owner.closed, 1);
    // The first window is destroyed before a second one is opened for the same owner.
    optimizer.Destroy();

    CBCOptimizing second;
    ASSERT_TRUE(second.Open(&owner, std::make_unique<FakePages>(std::set<int>{}, &loads)));
    // ShowPage jumps straight to a page; each jump must succeed to reach page 7.
    for (int page = 2; page <= 7; ++page) ASSERT_TRUE(second.ShowPage(page));
    harness::Click(second.FinishButton(), {5, 5});
    harness::Pump();
    EXPECT_EQ(owner.closed, 2);
}

TEST_F(OptimizerWindow, PageThatCannotLoadLeavesEverythingAsItWas)
{
    // Entry 2, which is page 3, cannot load.
    ASSERT_TRUE(Open({2}));
    Key(ui::VK_RIGHT);
    ASSERT_EQ(optimizer.Page(), 2);
    Key(ui::VK_RIGHT);  // entry 2 (page 3) is broken
    EXPECT_EQ(optimizer.Page(), 2);
    ExpectButtons(true, true, false);
    EXPECT_EQ(harness::Grab(optimizer).GetPixel(10, 10), GreyOfPage(2));
    Key(ui::VK_LEFT);
    EXPECT_EQ(optimizer.Page(), 1);

    CBCOptimizing none;
    // When entry 0 cannot load, Open fails and no window is left created.
    EXPECT_FALSE(none.Open(&owner, std::make_unique<FakePages>(std::set<int>{0}, &loads)));
    EXPECT_FALSE(none.IsCreated());
}
