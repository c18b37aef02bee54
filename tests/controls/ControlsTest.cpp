/*
 * Drives the skinned controls through a harness that synthesises mouse, key and wheel input, then
 * checks two things: the notifications each control gives its Owner parent, and the pixels it
 * paints on its surface. Fixtures build controls from solid images of distinct colours, so a
 * single pixel probe shows which image is drawn. Owner::From pumps posted messages before
 * filtering, so expectations see sent and posted notes together in order. SlideTrack's step, limit
 * and snapping arithmetic is also checked on its own, without a window.
 */
#include "ControlMessages.h"
#include "ControlTestSupport.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsPianoCtrl.h"
#include "CsScrollCtrl.h"
#include "CsSlideCtrl.h"
#include "CsStaticCtrl.h"
#include "DrawListItem.h"
#include "SlideTrack.h"
#include "ui/Palette.h"
#include "ui/TabOrder.h"

namespace h = ui::harness;
using ui::Rgb;
using N = std::vector<Note>;

namespace {

class Buttons : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // a spans x 10 to 30 and b spans 40 to 60, each 20 by 20 like its images.
        for (CsButtonCtrl* button : {&a, &b}) {
            button->Create(button == &a ? ui::Rect{10, 10, 30, 30} : ui::Rect{40, 10, 60, 30}, &owner, kChild);
            button->SetImages(&pressed, &normal, &disabled);
        }
    }
    // Three distinct colours, so one pixel shows whether the pressed, normal or disabled image is
    // painted.
    SkinImage pressed = Solid(20, 20, Rgb(210, 214, 226)), normal = Solid(20, 20, Rgb(242, 242, 242)),
              disabled = Solid(20, 20, Rgb(200, 200, 200));
    CsButtonCtrl a, b;
};

TEST_F(Buttons, ReleasedOutsideSendsNoClickButEndsThePress)
{
    h::MouseDown(a, {5, 5});
    EXPECT_TRUE(a.HasCapture());
    EXPECT_EQ(a.Surface().GetPixel(3, 3), Rgb(210, 214, 226));
    // x 45 lies outside a's 20-pixel client, so the release ends the press and the capture without
    // a clicked notification, and the released note carries 0.
    h::MouseUp(a, {45, 5});
    EXPECT_FALSE(a.HasCapture());
    EXPECT_EQ(owner.From(a), (N{{CSN_BUTTON_PRESSED, a.AsWParam(), 0}, {CSN_BUTTON_RELEASED, a.AsWParam(), 0}}));
    EXPECT_EQ(a.Surface().GetPixel(3, 3), Rgb(242, 242, 242));
}

TEST_F(Buttons, ClicksFlipOneFlagSharedByAllButtons)
{
    // The flag is static, so its starting value depends on earlier tests; each click flips it and
    // reports the new value, hence !before for a and before again for b.
    const int before = CsButtonCtrl::ClickFlag();
    h::Click(a, {5, 5});
    h::Click(b, {5, 5});
    const N fromA = owner.From(a), fromB = owner.From(b);
    // The three notes are pressed, clicked and released; a release after a click carries 1, unlike
    // the 0 after a release outside.
    ASSERT_EQ(fromA.size(), 3u);
    EXPECT_EQ(fromA[1], (Note{CSN_BUTTON_CLICKED, a.AsWParam(), !before}));
    EXPECT_EQ(fromA[2], (Note{CSN_BUTTON_RELEASED, a.AsWParam(), 1}));
    EXPECT_EQ(fromB[1], (Note{CSN_BUTTON_CLICKED, b.AsWParam(), before}));
}

TEST_F(Buttons, DisablingWhilePressedReleasesCaptureAndPress)
{
    h::MouseDown(a, {5, 5});
    a.Enable(false);
    EXPECT_EQ(ui::Window::Capture(), nullptr);
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(a.Surface().GetPixel(3, 3), Rgb(200, 200, 200));
    h::MouseUp(a, {5, 5});
    h::Click(a, {5, 5});
    // The list holds just one pressed and one released note, so neither the release nor the click
    // made after disabling added anything.
    EXPECT_EQ(owner.From(a), (N{{CSN_BUTTON_PRESSED, a.AsWParam(), 0}, {CSN_BUTTON_RELEASED, a.AsWParam(), 0}}));
}

// The window layer's own enable call is the controls' only enabled state: each
// paints its disabled picture and takes no input, and comes back when enabled.
TEST_F(ControlTest, EnableWindowAloneShowsTheDisabledPicture)
{
    const SkinImage on = Solid(20, 20, Rgb(10, 200, 10)), off = Solid(20, 20, Rgb(242, 242, 242)),
                    grey = Solid(20, 20, Rgb(200, 200, 200));
    CsButtonCtrl button;
    button.Create({0, 0, 20, 20}, &owner, kChild);
    button.SetImages(&on, &off, &grey);
    CsCheckCtrl check;
    check.Create({30, 0, 50, 20}, &owner, kChild, CsCheckCtrl::kToggle);
    check.SetImages(&on, &off, &grey);
    CsSlideCtrl slider;
    const SkinImage track = Solid(202, 6, Rgb(205, 205, 205)), thumbOff = Solid(10, 10, Rgb(200, 200, 200));
    slider.Create({0, 40, 210, 54}, &owner, kChild);
    slider.SetImages(&track, &off, &thumbOff);
    slider.SetRange(100);
    struct Case {
        const char* what;
        CsControl* control;
        ui::Point probe;
    };
    for (const Case& c :
        {Case{"button", &button, {3, 3}}, Case{"check", &check, {3, 3}}, Case{"slider", &slider, {3, 3}}}) {
        const ui::Colour before = c.control->Surface().GetPixel(c.probe.x, c.probe.y);
        // The probe must differ from the grey disabled image, or the checks after
        // EnableWindow(false) would prove nothing.
        EXPECT_NE(before, Rgb(200, 200, 200)) << c.what;
        c.control->EnableWindow(false);
        EXPECT_TRUE(c.control->IsDisabled()) << c.what;
        EXPECT_EQ(c.control->Surface().GetPixel(c.probe.x, c.probe.y), Rgb(200, 200, 200)) << c.what;
        h::Click(*c.control, c.probe);
        // A click on the disabled control reaches the owner as no note at all.
        EXPECT_TRUE(owner.From(*c.control).empty()) << c.what;
        c.control->EnableWindow(true);
        EXPECT_EQ(c.control->Surface().GetPixel(c.probe.x, c.probe.y), before) << c.what;
    }
}

// Tab walks every control of the window in the order they were made, past a
// disabled or hidden one and round again; Shift+Tab walks back. Space presses
// a focused button or check box, the arrows move a slider, and the control
// Tab reached shows a focus frame until the mouse is pressed.
TEST_F(ControlTest, TabReachesEveryControlAndTheKeysWorkThem)
{
    const SkinImage on = Solid(20, 20, Rgb(10, 200, 10)), off = Solid(20, 20, Rgb(242, 242, 242));
    CsButtonCtrl button, disabled, hidden;
    button.Create({0, 0, 20, 20}, &owner, kChild);
    disabled.Create({0, 25, 20, 45}, &owner, kChild);
    // Created without WS_VISIBLE, and disabled is switched off below, so TabStops lists only
    // button, check and slider, in creation order.
    hidden.Create({0, 50, 20, 70}, &owner, ui::WS_CHILD);
    for (CsButtonCtrl* b : {&button, &disabled, &hidden}) b->SetImages(&on, &off, &off);
    disabled.Enable(false);
    CsCheckCtrl check;
    check.Create({30, 0, 50, 20}, &owner, kChild, CsCheckCtrl::kToggle);
    check.SetImages(&on, &off, &off);
    CsSlideCtrl slider;
    const SkinImage track = Solid(202, 6, Rgb(205, 205, 205));
    slider.Create({0, 80, 210, 94}, &owner, kChild);
    slider.SetImages(&track, &off, &off);
    slider.SetRange(100);
    EXPECT_EQ(ui::TabStops(owner), (std::vector<ui::Window*>{&button, &check, &slider}));

    owner.SetFocus();
    h::Key(ui::VK_TAB);
    EXPECT_TRUE(button.HasFocus());
    EXPECT_TRUE(ui::FocusShown(button));
    // The frame shows as black at the corner, where the normal image alone is light grey.
    EXPECT_EQ(h::Grab(button).GetPixel(0, 0), Rgb(0, 0, 0)) << "the focus frame";
    // Space acts like a full click: pressed, clicked, then released with 1.
    h::Type(" ");
    const N fromButton = owner.From(button);
    ASSERT_EQ(fromButton.size(), 3u);
    EXPECT_EQ(fromButton[1].message, CSN_BUTTON_CLICKED);
    EXPECT_EQ(fromButton[2], (Note{CSN_BUTTON_RELEASED, button.AsWParam(), 1}));

    h::Key(ui::VK_TAB);
    EXPECT_TRUE(check.HasFocus());
    EXPECT_EQ(h::Grab(button).GetPixel(0, 0), Rgb(242, 242, 242)) << "the frame went with the focus";
    h::Type(" ");
    EXPECT_EQ(check.GetState(), 1);
    h::Key(ui::VK_TAB);
    EXPECT_TRUE(slider.HasFocus());
    h::Key(ui::VK_RIGHT);
    EXPECT_EQ(owner.From(slider).size(), 1u);
    h::Key(ui::VK_TAB);
    EXPECT_TRUE(button.HasFocus()) << "round to the first";
    // Shift+Tab from the first stop wraps back to the last.
    h::Key(ui::VK_TAB, nullptr, ui::kShift);
    EXPECT_TRUE(slider.HasFocus());
    // Pressing the mouse, here on another control, turns the focus frame off.
    h::MouseDown(check, {3, 3});
    EXPECT_FALSE(ui::FocusShown(slider));
}

TEST_F(Buttons, NothingIsDrawnWithoutAPressedImage)
{
    CsButtonCtrl bare;
    bare.Create({70, 10, 90, 30}, &owner, kChild);
    bare.SetImages(nullptr, &normal, &disabled);
    EXPECT_EQ(bare.Surface().Bits()[0], 0u);  // unpainted: the parent shows through
}

class Checks : public ControlTest {
protected:
    CsCheckCtrl* Make(int kind, int index)
    {
        boxes.push_back(std::make_unique<CsCheckCtrl>());
        // Boxes are 20 by 15 like their images and sit 30 pixels apart along the top.
        boxes.back()->Create({10 + 30 * index, 10, 30 + 30 * index, 25}, &owner, kChild, kind);
        boxes.back()->SetImages(&on, &off, &dis);
        return boxes.back().get();
    }
    SkinImage on = Solid(20, 15, Rgb(30, 60, 150)), off = Solid(20, 15, Rgb(250, 250, 248)),
              dis = Solid(20, 15, Rgb(200, 200, 200));
    std::vector<std::unique_ptr<CsCheckCtrl>> boxes;
};

TEST_F(Checks, RadioClickPostsOneAndClearsTheGroupSilently)
{
    // r0 is set through SetState and, like its later clearing by the click on r2, sends no note.
    CsCheckCtrl *r0 = Make(0x09, 0), *r1 = Make(0x09, 1), *r2 = Make(0x0B, 2);
    r0->SetState(1, true);
    h::Click(*r2, {5, 5});
    EXPECT_EQ(owner.From(*r2), (N{{CSN_CHECK_CHANGED, r2->AsWParam(), 1}}));
    EXPECT_TRUE(owner.From(*r0).empty());
    EXPECT_EQ(r0->GetState(), 0);
    EXPECT_EQ(r1->GetState(), 0);
    EXPECT_EQ(r2->GetState(), 1);
    // The cleared box repaints with the off image at once.
    EXPECT_EQ(r0->Surface().GetPixel(1, 1), Rgb(250, 250, 248));
    EXPECT_EQ(r2->Surface().GetPixel(1, 1), Rgb(30, 60, 150));
    EXPECT_EQ(r0->Group().size(), 2u);
}

TEST_F(Checks, DoubleClicks)
{
    CsCheckCtrl* toggle = Make(0x04, 0);
    // On this box a double click counts as two toggles, 1 then 0, so it ends unchecked.
    h::DoubleClick(*toggle, {5, 5});
    EXPECT_EQ(owner.From(*toggle),
        (N{{CSN_CHECK_CHANGED, toggle->AsWParam(), 1}, {CSN_CHECK_CHANGED, toggle->AsWParam(), 0}}));
    EXPECT_EQ(toggle->GetState(), 0);

    CsCheckCtrl *r0 = Make(0x09, 1), *r1 = Make(0x0B, 2);
    // On r1 the second click of the pair is reported as CSN_CHECK_DBLCLK instead of a second
    // change.
    h::DoubleClick(*r1, {5, 5});
    EXPECT_EQ(owner.From(*r1), (N{{CSN_CHECK_CHANGED, r1->AsWParam(), 1}, {CSN_CHECK_DBLCLK, r1->AsWParam(), 0}}));
    EXPECT_EQ(r0->GetState(), 0);
}

TEST_F(Checks, TwoWayTakesTheSecondChoiceFlag)
{
    CsCheckCtrl *t0 = Make(0x11, 0), *t1 = Make(0x13, 1);
    t0->SetState(2, false);
    h::Click(*t1, {5, 5});  // state 2 clears the group
    EXPECT_EQ(owner.From(*t1), (N{{CSN_CHECK_ALT, t1->AsWParam(), 2}}));
    EXPECT_EQ(t0->GetState(), 0);
    t0->SetState(2, false);
    // Turning the second-choice flag on makes the next click report 1 instead of 2.
    t1->SetSecondChoice(true);
    h::Click(*t1, {5, 5});  // state 1 leaves it alone
    EXPECT_EQ(owner.From(*t1).back(), (Note{CSN_CHECK_ALT, t1->AsWParam(), 1}));
    EXPECT_EQ(t0->GetState(), 2);
    t1->SetState(7, false);  // not a state: kept
    EXPECT_EQ(t1->GetState(), 1);
    t1->Enable(false);
    h::Click(*t1, {5, 5});
    // Two notes in all: the disabled click adds none.
    EXPECT_EQ(owner.From(*t1).size(), 2u);
}

class Piano : public ControlTest { };

TEST_F(Piano, ClicksToggleShapesHonouredGroupsCleared)
{
    SkinImage down = Solid(22, 119, Rgb(214, 220, 238)), up = Solid(22, 119, Rgb(250, 250, 248));
    // The key's shape is its left 14 columns at full height plus columns 14 to 22 below y 70,
    // which leaves a notch at the top right.
    const ui::Region shape = ui::Region(ui::Rect{0, 0, 14, 119}) | ui::Region(ui::Rect{14, 70, 22, 119});
    CsPianoCtrl c, d;
    c.Create({9, 53, 31, 172}, &owner, kChild, 1, &shape);
    d.Create({31, 53, 53, 172}, &owner, kChild, 3);
    c.SetImages(&down, &up);
    d.SetImages(&down, &up);
    h::ClickAt(owner, {9 + 18, 53 + 10});  // in the notch: never reaches the key
    EXPECT_TRUE(owner.notes.empty());
    // Owner coordinates: x 14, y 63 lies inside the left column of key c, whose corner is at 9,53.
    h::ClickAt(owner, {9 + 5, 53 + 10});
    ASSERT_EQ(owner.notes.size(), 1u);  // sent, not posted
    EXPECT_EQ(owner.notes[0], (Note{CSN_PIANO_KEY, c.AsWParam(), 1}));
    EXPECT_TRUE(c.IsDown());
    c.SetLabel("3", 9);
    EXPECT_EQ(c.GetLabelNumber(), 3);
    // y 100 is below 70, inside the lower part of the shape, so this click toggles the key up
    // again and sends 0.
    h::Click(c, {5, 100});
    EXPECT_EQ(owner.notes.back(), (Note{CSN_PIANO_KEY, c.AsWParam(), 0}));
    c.SetState(1, false);
    d.SetState(1, true);
    EXPECT_FALSE(c.IsDown());
    EXPECT_TRUE(d.IsDown());
    d.SetLabel("12", 9);
    d.SetState(1, false);
    EXPECT_EQ(d.GetLabelNumber(), 0);  // a state change empties the label
}

class Scroll : public ControlTest { };

TEST_F(Scroll, PositionsFromTheMouse)
{
    SkinImage track = Solid(120, 4, Rgb(205, 205, 205)), thumb = Solid(10, 10, Rgb(242, 242, 242));
    CsScrollCtrl bar;
    bar.Create({0, 100, 120, 112}, &owner, kChild, true);
    bar.SetImages(&track, &thumb);
    bar.SetThumbHalfWidth(10);  // track T = 100
    bar.range = 1000;
    // Worked: position = (x minus half width) / T * range, so (60 - 10) / 100 * 1000 = 500, and x
    // 35 below gives 250.
    h::MouseDown(bar, {60, 5});
    EXPECT_EQ(bar.GetPosition(), 500);
    h::MouseMove(bar, {35, 5});
    h::MouseUp(bar, {400, 5});  // right of the track
    // The press reports clicked with 0 rather than its position, and the release at x 400 is
    // clamped to the full range 1000.
    EXPECT_EQ(owner.From(bar),
        (N{{CSN_SCROLL_CLICKED, bar.AsWParam(), 0}, {CSN_SCROLL_MOVED, bar.AsWParam(), 250},
            {CSN_SCROLL_MOVED, bar.AsWParam(), 1000}}));
    bar.SetPosition(500);
    // 500 of 1000 puts the thumb halfway along the 100-pixel track: offset 50.
    EXPECT_FLOAT_EQ(bar.ThumbOffset(), 50.0f);
    EXPECT_EQ(bar.Surface().GetPixel(50, 2), Rgb(242, 242, 242));
    EXPECT_EQ(bar.Surface().GetPixel(5, 8), Rgb(205, 205, 205));

    // No range, or no track: position 0, never a division by zero.
    bar.range = 0;
    bar.SetPosition(7);
    h::Click(bar, {60, 5});
    EXPECT_EQ(bar.GetPosition(), 0);
    bar.range = 10;
    // Half width 60 on a bar 120 wide leaves a track of 0.
    bar.SetThumbHalfWidth(60);
    h::Click(bar, {60, 5});
    EXPECT_EQ(bar.GetPosition(), 0);
}

TEST(SlideTrackNumbers, StepsLimitsAndSnapping)
{
    struct Case {
        int length, range, percent;
        float step;
        int limit;
    } cases[] = {
        {200, 100, 40, 2.0f, 79},  // 8000 x 0.01f lands just below 80
        {203, 100, 40, 2.0f, 81},
        {200, 100, 50, 2.0f, 99},
        {200, 100, 64, 2.0f, 127},
        {60, 7, 100, 8.0f, 59},
    };
    // Step is length / range cut to a whole pixel, so 203 / 100 gives 2 and 60 / 7 gives 8, not
    // 8.57. The limit is the float product cut to an integer, and it lands just below the exact
    // value, so 200 at 64 percent gives 127 instead of 128.
    for (const Case& c : cases) {
        SlideTrack t;
        t.SetTrackLength(c.length);
        t.SetRange(c.range);
        t.SetLimitPercent(c.percent);
        EXPECT_FLOAT_EQ(t.StepSize(), c.step) << c.length;
        EXPECT_EQ(t.Limit(), c.limit) << c.length << " " << c.percent;
    }
    float snapped = 0;
    // Snap divides the offset by the step, rounds halves down, and also returns the snapped
    // offset: 51 / 2 = 25.5 gives 25 and 50.
    EXPECT_EQ(SlideTrack::Snap(2, 51, &snapped), 25);
    EXPECT_FLOAT_EQ(snapped, 50);
    EXPECT_EQ(SlideTrack::Snap(2, 85, &snapped), 42);  // ties go down
    EXPECT_EQ(SlideTrack::Snap(2, 85.5f, &snapped), 43);
    EXPECT_EQ(SlideTrack::Snap(0, 85, &snapped), 0);
    SlideTrack t;
    t.SetTrackLength(200);
    t.SetRange(100);
    t.SetPosition(37);
    EXPECT_EQ(t.GetPosition(), 37);
    t.SetRange(0);
    t.SetPosition(5);
    EXPECT_EQ(t.GetPosition(), 0);
    t.SetTrackLength(-2);
    EXPECT_EQ(t.GetPosition(), 0);
}

class Slider : public ControlTest {
protected:
    CsSlideCtrl* Make(int trackWidth, int width)
    {
        track = Solid(trackWidth, 6, Rgb(205, 205, 205));
        slider.Create({0, 0, width, 14}, &owner, kChild);
        slider.SetImages(&track, &thumb, &thumbOff);
        return &slider;
    }
    N Indices()
    {
        N out = owner.From(slider);
        return out;
    }
    SkinImage track, thumb = Solid(10, 10, Rgb(242, 242, 242)), thumbOff = Solid(10, 10, Rgb(230, 230, 230));
    CsSlideCtrl slider;
};

TEST_F(Slider, IndicesFromPressesAndDrags)
{
    Make(202, 210)->SetRange(100);
    // The track length is 2 pixels less than the 202-pixel track image.
    EXPECT_EQ(slider.Track().Length(), 200);
    // The press at x 51 gives index 25, since 51 / 2 = 25.5 rounds down.
    h::MouseDown(slider, {51, 5});
    h::MouseMove(slider, {52, 5});  // still index 26? 52 snaps to 52: a new index
    h::MouseMove(slider, {52, 5});  // same index: nothing
    h::MouseUp(slider, {52, 5});
    EXPECT_EQ(Indices(), (N{{CSN_SLIDER_MOVED, slider.AsWParam(), 25}, {CSN_SLIDER_MOVED, slider.AsWParam(), 26}}));
    // The press also takes keyboard focus.
    EXPECT_TRUE(slider.HasFocus());
    EXPECT_EQ(slider.Surface().GetPixel(53, 3), Rgb(242, 242, 242));  // the thumb at p = 52
}

TEST_F(Slider, APressThenADragOnTheSameIndexSpeaksOnce)
{
    Make(202, 210)->SetRange(100);
    h::MouseDown(slider, {51, 5});  // index 25
    h::MouseMove(slider, {51, 6});  // still 25
    h::MouseMove(slider, {53, 5});  // 26
    h::MouseMove(slider, {51, 5});  // back to 25: a new index again
    h::MouseUp(slider, {51, 5});
    // Only a change of index sends a note, whichever direction the change goes.
    EXPECT_EQ(Indices(),
        (N{{CSN_SLIDER_MOVED, slider.AsWParam(), 25}, {CSN_SLIDER_MOVED, slider.AsWParam(), 26},
            {CSN_SLIDER_MOVED, slider.AsWParam(), 25}}));
}

TEST_F(Slider, RoundedStepsReachPastTheRange)
{
    Make(205, 215)->SetRange(100);
    EXPECT_FLOAT_EQ(slider.Track().StepSize(), 2.0f);
    // The track is 203 long with a step of 2, so x 203 gives 203 / 2 = 101.5, rounded down to 101,
    // one past the range.
    h::Click(slider, {203, 5});
    EXPECT_EQ(Indices().back().value, 101);
}

TEST_F(Slider, LimitStopsTheWheelButNotTheDrag)
{
    Make(202, 210);
    slider.ShowLimitMarks();
    slider.SetMargins(5, 3);
    slider.SetRange(100);
    slider.SetLimitPercent(40);
    EXPECT_EQ(slider.Track().Limit(), 79);
    EXPECT_EQ(slider.ActiveArea(), (ui::Rect{0, 0, 85, 14}));
    h::Click(slider, {0, 5});  // focus; index 0
    // Each wheel notch moves one index while the offset stays within the limit of 79: index 39 is
    // offset 78, and index 40 would be 80.
    for (int i = 0; i < 60; ++i) h::Wheel(slider, 120);
    N sent = Indices();
    EXPECT_EQ(sent.back().value, 39);
    EXPECT_EQ(sent.size(), 40u);  // the click, then 39 turns; the rest were undone
    EXPECT_FLOAT_EQ(slider.Track().Offset(), 78.0f);
    h::Wheel(slider, -120);
    EXPECT_EQ(Indices().back().value, 38);
    // A drag passes the limit: it ends at index 42, offset 84, beyond 79.
    h::MouseDown(slider, {10, 5});
    h::MouseMove(slider, {300, 5});
    h::MouseUp(slider, {300, 5});
    EXPECT_EQ(Indices().back().value, 42);
    EXPECT_FLOAT_EQ(slider.Track().Offset(), 84.0f);
    h::Click(slider, {100, 5});  // outside the active area: ignored
    EXPECT_EQ(Indices().back().value, 42);
}

TEST_F(Slider, NoRangeOrNoTrackMeansNoInput)
{
    // With no range the control counts as disabled and paints the thumbOff image.
    Make(202, 210)->SetRange(0);
    EXPECT_TRUE(slider.IsDisabled());
    EXPECT_EQ(slider.Surface().GetPixel(3, 3), Rgb(230, 230, 230));  // the disabled thumb
    h::Click(slider, {50, 5});
    h::Wheel(slider, 120);
    EXPECT_TRUE(Indices().empty());
    SkinImage stub = Solid(1, 6, 0);
    // A 1-pixel track gives step 0, so clicks still send nothing and the position stays 0.
    slider.SetImages(&stub, &thumb, &thumbOff);
    slider.SetRange(5);
    EXPECT_FLOAT_EQ(slider.Track().StepSize(), 0.0f);
    h::Click(slider, {50, 5});
    EXPECT_TRUE(Indices().empty());
    EXPECT_EQ(slider.GetPosition(), 0);
}

class Statics : public ControlTest { };

TEST_F(Statics, ImageSeeThroughAndClicks)
{
    CsStaticCtrl plain, swatch;
    // The text control paints the panel colour and sends nothing when clicked.
    plain.Create({0, 0, 60, 14}, &owner, kChild, 6);
    plain.SetText("35", "Ms Sans Serif", 9);
    EXPECT_EQ(plain.Surface().GetPixel(1, 1), ui::Colour(ui::Palette::kPanel));
    h::Click(plain, {3, 3});
    EXPECT_TRUE(owner.From(plain).empty());

    SkinImage face = Solid(27, 26, Rgb(242, 242, 242));
    {
        ui::DeviceContext dc = face.Dc();
        // Pixels of the skin key colour are skipped when the image is painted, so the red filled
        // in beforehand stays visible inside, and the face colour shows only at the border.
        dc.FillSolidRect({3, 3, 25, 24}, ui::Palette::kSkinKey);
    }
    swatch.Create({100, 0, 127, 26}, &owner, kChild, 4);
    {
        ui::DeviceContext dc = swatch.ClientDc();
        dc.FillSolidRect({0, 0, 27, 26}, Rgb(255, 0, 0));
    }
    swatch.image = &face;
    swatch.Redraw();
    EXPECT_EQ(swatch.Surface().GetPixel(10, 10), Rgb(255, 0, 0));  // through the blue
    EXPECT_EQ(swatch.Surface().GetPixel(1, 1), Rgb(242, 242, 242));
    h::Click(swatch, {3, 3});
    EXPECT_EQ(owner.From(swatch), (N{{CSN_SPACE_CHANGED, swatch.AsWParam(), 0}}));
}

TEST_F(Statics, ListItemsPaintSelectedAndPlain)
{
    ui::Image img(80, 28);
    ui::DeviceContext dc(img);
    ui::ListControl list;
    // The first row is drawn with both flags false and the second with both true; the probes below
    // find a white row with black text above a blue row with white text.
    DrawListItem({&dc, {0, 0, 80, 14}, 0, "System", false}, list, false, 9);
    DrawListItem({&dc, {0, 14, 80, 28}, 1, "Pantone", true}, list, true, 9);
    EXPECT_EQ(img.GetPixel(0, 0), Rgb(255, 255, 255));
    EXPECT_EQ(img.GetPixel(79, 27), Rgb(30, 60, 150));
    bool dark = false, light = false;
    for (int x = 2; x < 40; ++x)
        for (int y = 0; y < 28; ++y) {
            dark |= y < 14 && img.GetPixel(x, y) == Rgb(0, 0, 0);
            light |= y >= 14 && img.GetPixel(x, y) == Rgb(255, 255, 255);
        }
    EXPECT_TRUE(dark);
    EXPECT_TRUE(light);
}

}  // namespace
