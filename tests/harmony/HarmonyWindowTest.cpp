/*
 * Tests the harmony window (CConsonaCord) and the popups it opens, driving them as a user would
 * through harness clicks, typing, keys and sent list messages. The fixture builds the shell
 * objects from the setup folder and replaces every MIDI open with a port that logs each short
 * message. It also turns every message box into a recorded "caption: text" line and hosts the
 * window in a popup showing the first two-note chord. The tests then compare field texts, the
 * shared scheme draft, grabbed pixels, the logged MIDI words and the recorded boxes with fixed or
 * computed values.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChordIcons.h"
#include "CircleRules.h"
#include "ColorFieldRules.h"
#include "ColorPicker.h"
#include "ColorSystem.h"
#include "ConsonaChord.h"
#include "ConsonaCord.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "CordList.h"
#include "FreePicker.h"
#include "HarmonyMessages.h"
#include "MidiDeviceDlg.h"
#include "MidiOut.h"
#include "PianoCord.h"
#include "ProgramPlaces.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "ui/Dialogs.h"
#include "ui/UiHarness.h"

namespace {

namespace harness = ui::harness;

// Records what is played; every open can be made to fail.
struct MidiLog {
    // Each word given to ShortMsg, in sending order; tests read entries by index as MIDI short
    // messages.
    std::vector<uint32_t> messages;
    // Read by the opener lambda at every open, so setting it mid-test only affects opens made
    // after that point.
    bool refuse = false;
};

// Port handed out by the fixture's opener; it appends every message and always reports success.
class LogPort : public tna::MidiOutPort {
public:
    // Holds a reference, so the log must outlive the port; midi_ is declared before cord_ and so
    // is destroyed after it.
    explicit LogPort(MidiLog& log) : log_(log) { }
    bool ShortMsg(uint32_t m) override
    {
        log_.messages.push_back(m);
        return true;
    }

private:
    MidiLog& log_;
};

class HarmonyWindow : public ::testing::Test {
protected:
    // The order matters: the application must exist before any widget, and the program places are
    // set before any folder is derived from them. The colour system must exist before the setup
    // data, and the chords are read before the icons that take the chord set.
    void SetUp() override
    {
        harness::EnsureApplication();
        ProgramPlaces& s = Program();
        // Reset to defaults so values a previous test changed, such as midiOutDevice, do not carry
        // over.
        s = ProgramPlaces{};
        s.programFolder = TINTONIA_BIN_DIR;
        ShellObjects& shell = Shell();
        shell.consona = std::make_unique<ConsonaSystem>();
        shell.colors = std::make_unique<ColorSystem>();
        // CSetupData takes the colour system by reference, so the colours must be made first.
        shell.setup = std::make_unique<CSetupData>(*shell.colors, s.SetupFolder());
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(shell.setup->ReadChords(s.SetupFolder() + "Consona.csd"));
        shell.setup->ReadMonitorSettings();
        shell.chordIcons = std::make_unique<ChordIcons>();
        shell.chordIcons->LoadChordIcons(
            s.SetupFolder() + "UI_ChordIcon.ini", s.ImageFolder() + "Image1.cif", shell.setup->chordSet);
        LoadControlImages((s.SetupFolder() + "UI_ControlIcon.ini").c_str(), (s.ImageFolder() + "Image1.cif").c_str());
        // The device number is ignored; a refusing open sets the error text and returns null,
        // which is what makes the popups show an error box.
        tna::SetMidiOutOpener([this](int, std::string* error) -> std::unique_ptr<tna::MidiOutPort> {
            if (midi_.refuse) {
                *error = "refused";
                return nullptr;
            }
            return std::make_unique<LogPort>(midi_);
        });
        // No box is shown: each is recorded and answered with OK, so a test can count and match
        // the messages.
        ui::SetMessageBoxHook([this](const std::string& text, const std::string& caption, unsigned) {
            boxes_.push_back(caption + ": " + text);
            return ui::IDOK;
        });
        // Rectangles are left, top, right, bottom, so this popup is 346 by 400 pixels.
        main_.Create({100, 100, 446, 500}, nullptr, ui::WS_POPUP);
        harness::ShowTop(main_);
        // Installed before Create so the changes caused by creation and by ShowFirstChord are
        // recorded; tests compare the last value with the note count.
        cord_.SetSchemeChanged([this](int n) { changes_.push_back(n); });
        ASSERT_TRUE(cord_.Create({0, 14, 346, 280}, &main_, ui::WS_CHILD | ui::WS_VISIBLE, "CConsonaCord"));
        // Selects the first chord of two notes, which the tests expect to be Major2nd at root C.
        cord_.ShowFirstChord(2);
        // Runs pending events so layout and first painting are done before any test looks at the
        // window.
        harness::Pump();
    }
    // The child is destroyed before its parent, and the opener and hook are cleared so later
    // suites get the defaults again.
    void TearDown() override
    {
        cord_.Destroy();
        main_.Destroy();
        harness::Pump();
        tna::SetMidiOutOpener({});
        ui::SetMessageBoxHook(nullptr);
        Shell().Release();
    }
    std::string Field(CConsonaCord::Field f) { return cord_.FieldCtrl(f).GetText(); }
    // Selecting all text first makes the typed text replace the field instead of adding to it;
    // Pump lets the window react to the edit.
    void Type(CConsonaCord::Field f, const std::string& text)
    {
        CsEditCtrl& field = cord_.FieldCtrl(f);
        field.SetFocus();
        field.SetSel(0, -1);
        harness::Type(text, &field);
        harness::Pump();
    }
    // Goes through const_cast so this const helper can reach Circle().
    float Lightness() const { return const_cast<CConsonaCord&>(cord_).Circle().GetState().lightness; }

    MidiLog midi_;
    std::vector<std::string> boxes_;
    std::vector<int> changes_;
    ui::Window main_;
    CConsonaCord cord_;
    // The draft of the shared scheme is the state the tests inspect and change.
    SchemeState& SchemeNow() { return cord_.SharedScheme().Draft(); }
};

TEST_F(HarmonyWindow, FirstChordMakesTheScheme)
{
    const SchemeState& s = SchemeNow();
    // Colours keep red in the low byte: 0x0000FF is the red that the Hex field shows as FF0000.
    EXPECT_EQ(s.schemeColors[0], 0x0000FFu);
    EXPECT_EQ(s.schemeColors[1], 0x00FFEAu);
    EXPECT_EQ(s.chordOctaveColors[1], 0x00FFE7u);
    EXPECT_EQ(s.referenceColors[1], 0x00FFE7u);
    EXPECT_EQ(cord_.Label(),
        "0\xCB\x9A"
        "C-Major2nd");
    EXPECT_EQ(cord_.RootStatic().Text(), "C") << "the window shows the note alone when the base sits on it";
    EXPECT_EQ(cord_.NameStatic().Text(), "Major2nd");
    const std::pair<CConsonaCord::Field, const char*> fields[] = {{CConsonaCord::H, "0"}, {CConsonaCord::S, "100"},
        {CConsonaCord::L, "54"}, {CConsonaCord::A, "81"}, {CConsonaCord::B, "70"}, {CConsonaCord::R, "255"},
        {CConsonaCord::M, "100"}, {CConsonaCord::Hex, "FF0000"}, {CConsonaCord::OkL, "62.8"},
        {CConsonaCord::OkC, "0.258"}, {CConsonaCord::OkH, "29.2"}};
    for (const auto& [f, text] : fields) EXPECT_EQ(Field(f), text) << f;
    ASSERT_FALSE(changes_.empty());
    // Two notes, so the last scheme change reports 2.
    EXPECT_EQ(changes_.back(), 2);
    // The triangle runs from white at its top corner to black at its bottom
    // one, through the hue's full colour (under the marker) at its tip.
    const ui::Image shot = harness::Grab(cord_.Circle());
    EXPECT_EQ(shot.GetPixel(53, 39), ui::Rgb(255, 255, 255));
    EXPECT_EQ(shot.GetPixel(53, 145), ui::Rgb(0, 0, 0));
    // The tip lies 100 pixels right of and 53 below the top corner, halfway down the 106-pixel
    // edge, and shows a near-full red.
    EXPECT_EQ(shot.GetPixel(53 + 100, 39 + 53), ui::Rgb(246, 8, 8));
}

TEST_F(HarmonyWindow, CountListChoosesTheFirstChordOfThatCount)
{
    // Sends the message a user's pick would send: the list as wParam and the new index as lParam.
    // Index 2 means four notes, because the list starts at two.
    cord_.Send(ui::CSN_LIST_CHANGED, cord_.CountList().AsWParam(), 2);
    EXPECT_EQ(cord_.NoteCount(), 4);
    EXPECT_EQ(changes_.back(), 4);
    EXPECT_EQ(SchemeNow().colorCount, 4);
    std::vector<ChordDef> fours;
    Shell().setup->GetChords(4, fours);
    EXPECT_EQ(cord_.ChordName(), fours[0].name);
    EXPECT_EQ(cord_.Label(), std::string("0\xCB\x9A") + "C-" + fours[0].name);
    // File > New brings back the first two-note chord, its name and label.
    harness::Click(cord_.Circle(), {91 + 77, 92});
    cord_.Reset();
    EXPECT_EQ(cord_.NoteCount(), 2);
    EXPECT_EQ(cord_.ChordName(), "Major2nd");
    EXPECT_EQ(cord_.Label(),
        "0\xCB\x9A"
        "C-Major2nd");
    EXPECT_EQ(cord_.NameStatic().Text(), "Major2nd");
    EXPECT_EQ(cord_.CountList().GetCurSel(), 0);
}

TEST_F(HarmonyWindow, TurningTheRingKeepsTheLightnessAndRenamesTheRoot)
{
    CColorSpace& circle = cord_.Circle();
    // The ring is centred at (91, 92) with radius 77; going clockwise, right is 90 degrees, below
    // 180, left 270 and above 0.
    harness::Click(circle, {91 + 77, 92});  // right of the centre: 90 degrees
    EXPECT_NEAR(circle.GetState().baseHue, 90, 1e-3);
    EXPECT_EQ(cord_.Label(),
        "0\xCB\x9A"
        "Eb-Major2nd");
    EXPECT_EQ(Field(CConsonaCord::H), "90");
    // Below, left, then above: the ring ends back at 0 degrees, so the first scheme colour returns
    // to 0x0000FF.
    for (ui::Point p : {ui::Point{91, 92 + 77}, ui::Point{91 - 77, 92}, ui::Point{91, 92 - 77}})
        harness::Click(circle, p);
    // 127.5 is half of 255, the lightness the first chord starts with.
    EXPECT_EQ(Lightness(), 127.5f) << "the lightness never drifts";
    EXPECT_EQ(SchemeNow().schemeColors[0], 0x0000FFu);
    // A click in the triangle takes its lightness and saturation.
    harness::Click(circle, {55, 92});
    EXPECT_LT(circle.GetState().saturation, 20);
    EXPECT_EQ(circle.Marker().x, 55);
}

TEST_F(HarmonyWindow, TypedHexColourMovesTheCircle)
{
    // Typing R first moves the colour off red, so the following FF0000 is a real change.
    Type(CConsonaCord::R, "0");
    Type(CConsonaCord::Hex, "FF0000");
    EXPECT_NEAR(cord_.Circle().GetState().baseHue, 0, 0.01);
    EXPECT_EQ(Field(CConsonaCord::Hex), "FF0000");
    EXPECT_EQ(Field(CConsonaCord::R), "255");
    EXPECT_EQ(Field(CConsonaCord::L), "54");
    EXPECT_EQ(Field(CConsonaCord::A), "81");
    EXPECT_EQ(Field(CConsonaCord::B), "70");
    Type(CConsonaCord::Hex, "00FF00");
    EXPECT_EQ(Field(CConsonaCord::G), "255");
    // The expected hue comes from the colour system itself, so the test does not depend on a fixed
    // number.
    EXPECT_NEAR(cord_.Circle().GetState().baseHue, Shell().colors->RgbToHHls(0x00FF00u, 255).hue, 0.01);
}

// Distance between two hues in degrees, across 0.
float HueDistance(float a, float b) { return std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); }

TEST_F(HarmonyWindow, TheRingShowsTheHueAClickGivesAndMarkersSitOnTheirNotesColours)
{
    ColorSystem& colors = *Shell().colors;
    CColorSpace& circle = cord_.Circle();
    for (const int mode : {0, 1}) {
        // Both space modes are checked because each paints the ring differently.
        circle.SetSpaceMode(mode);
        ChordDef bare = circle.GetState();
        bare.noteCount = 0;  // no markers over the ring
        circle.SetState(bare);
        const ui::Image shot = harness::Grab(circle);
        // A click anywhere on the ring gives the hue painted under the
        // pointer, within what an 8-bit colour can miss a hue by (up to 1.5
        // degrees where the note wheel is stretched). The triangle's marker
        // sits at its tip, inside radius 74.
        for (int step = 0; step < 48; ++step) {
            for (const double radius : {74.0, 79.0, 85.0}) {
                // 48 steps of 7.5 degrees cover the full circle, each at an inner, middle and
                // outer radius of the ring.
                const circle::Point p = circle::RingPoint(step * 7.5, radius);
                harness::Click(circle, {p.x, p.y});
                const float picked = circle.GetState().baseHue;
                const float painted = colors.RgbToHHls(shot.GetPixel(p.x, p.y), 255).hue;
                EXPECT_LT(HueDistance(painted, picked), 2.0f) << "mode " << mode << " at " << step * 7.5;
            }
        }
    }
    // Each marker of a chord sits on its note's colour: the ring just inside
    // and just outside the marker, on its ray, shows the note's hue.
    cord_.Send(ui::CSN_LIST_CHANGED, cord_.CountList().AsWParam(), 1);
    const circle::Point base = circle::RingPoint(200, 77);
    harness::Click(circle, {base.x, base.y});
    const ChordDef& state = circle.GetState();
    ASSERT_EQ(state.noteCount, 3);
    const ui::Image shot = harness::Grab(circle);
    for (int i = 0; i < state.noteCount; ++i) {
        // A note's hue is the rounded base hue plus the note's offset, wrapped into 0 to 359.
        const int hue = (int(state.baseHue + 0.5f) + state.hue[i]) % 360;
        for (const double radius : {70.0, 85.0}) {
            const circle::Point p = circle::RingPoint(hue, radius);
            EXPECT_LT(HueDistance(colors.RgbToHHls(shot.GetPixel(p.x, p.y), 255).hue, float(hue)), 2.0f)
                << "note " << i << " at " << hue;
        }
        // The root's marker is centred at radius 77 and the other notes' markers at 79.
        const circle::Point centre = circle::RingPoint(hue, i == 0 ? 77 : 79);
        const ui::Colour onMarker = shot.GetPixel(centre.x, centre.y);
        EXPECT_LT(colors.RgbToHHls(onMarker, 255).saturation, 40) << "the marker itself is drawn there";
    }
}

TEST_F(HarmonyWindow, TypedColoursAreTheSchemesExactly)
{
    // Each case lists the fields to type in order, the colour stored with red in its low byte, and
    // the hex text the field must show.
    const struct {
        CConsonaCord::Field field;
        std::vector<std::pair<CConsonaCord::Field, const char*>> typed;
        uint32_t colour;
        const char* hex;
    } cases[] = {
        {CConsonaCord::Hex, {{CConsonaCord::Hex, "123456"}}, 0x563412, "123456"},
        {CConsonaCord::R, {{CConsonaCord::R, "255"}, {CConsonaCord::G, "128"}, {CConsonaCord::Bl, "0"}}, 0x0080FF,
            "FF8000"},
        // #3366CC as CSS writes it in OKLCH.
        {CConsonaCord::OkL, {{CConsonaCord::OkL, "53.25"}, {CConsonaCord::OkC, "0.168"}, {CConsonaCord::OkH, "262.3"}},
            0xCC6633, "3366CC"},
        {CConsonaCord::Hex, {{CConsonaCord::Hex, "FEDCBA"}}, 0xBADCFE, "FEDCBA"},
    };
    for (const auto& c : cases) {
        for (const auto& [f, text] : c.typed) Type(f, text);
        EXPECT_EQ(SchemeNow().schemeColors[0], c.colour) << c.hex;
        EXPECT_EQ(SchemeNow().chordColors[0], c.colour) << c.hex;
        EXPECT_EQ(Field(CConsonaCord::Hex), c.hex);
        // Green sits in bits 8 to 15, so 0x0080FF must show 128 in the G field.
        EXPECT_EQ(Field(CConsonaCord::G), std::to_string((c.colour >> 8) & 0xFF));
    }
    // Another chord at the same place keeps the typed root; turning the ring
    // makes it from the circle again.
    cord_.Send(ui::CSN_LIST_CHANGED, cord_.CountList().AsWParam(), 2);
    EXPECT_EQ(SchemeNow().schemeColors[0], 0xBADCFEu);
    harness::Click(cord_.Circle(), {91 + 77, 92});
    EXPECT_NE(SchemeNow().schemeColors[0], 0xBADCFEu);
    // HexOf must give the same text the Hex field shows for the stored colour.
    EXPECT_EQ(Field(CConsonaCord::Hex), colorfields::ColorFieldRules::HexOf(SchemeNow().schemeColors[0]));
}

TEST_F(HarmonyWindow, EveryFieldShowsTheFirstColourAfterNewAndOpen)
{
    // Builds the expected texts from the same rules, colour system and monitor settings, indexed
    // by field number up to kFieldCount.
    auto expectFieldsOf = [this](uint32_t colour, const char* when) {
        const colorfields::ColorFieldRules rules(*Shell().colors, Shell().setup->monitor);
        const colorfields::Texts texts = rules.TextsOf(colour, cord_.Circle().GetState().baseHue);
        for (int f = 0; f < CConsonaCord::kFieldCount; ++f)
            EXPECT_EQ(Field(CConsonaCord::Field(f)), texts[std::size_t(f)]) << when << ", field " << f;
    };
    Type(CConsonaCord::H, "270");
    cord_.Reset();
    EXPECT_EQ(Field(CConsonaCord::H), "0");
    expectFieldsOf(0x0000FF, "after New");
    Type(CConsonaCord::R, "12");
    Type(CConsonaCord::G, "200");
    // Only the first two hues are given; the remaining five are zero.
    const int32_t hues[7] = {0, 60};
    // Set before ApplyDocument, so that call takes this as the project's first colour.
    SchemeNow().chordColors[0] = 0xC00080;  // violet
    // The low byte of the word is the note count, here 2.
    cord_.ApplyDocument(2, hues, "Major2nd");
    // 0xC00080 holds red 0x80, green 0x00 and blue 0xC0, so the field shows 8000C0.
    EXPECT_EQ(Field(CConsonaCord::Hex), "8000C0");
    expectFieldsOf(0xC00080, "after Open");
    // The project's colour stays exact through a chord change at its place.
    cord_.Send(ui::CSN_LIST_CHANGED, cord_.CountList().AsWParam(), 1);
    EXPECT_EQ(SchemeNow().schemeColors[0], 0xC00080u);
    expectFieldsOf(0xC00080, "after a chord");
}

// Pixels of a field's text: darker than its border and background.
int InkOf(ui::Window& field)
{
    const ui::Image shot = harness::Grab(field);
    int ink = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (ui::GreenOf(shot.GetPixel(x, y)) < 120)
                ++ink;
    return ink;
}

TEST_F(HarmonyWindow, ColourEditModeShowsEveryLabelAndNumberWhole)
{
    CConsonaChord edit;
    ASSERT_TRUE(edit.Create({0, 14, 346, 280}, &main_, ui::WS_CHILD | ui::WS_VISIBLE, "CConsonaChord"));
    // With red in the low byte, 0xD8 is red 216, which the R value checks below.
    edit.SetColor(0x61E6D8, 0);
    harness::Pump();
    // No two controls cover each other, and none covers the names painted
    // on the background (each box as wide as the name is drawn): "Current"
    // and "Start" above the swatches, "Hue"
    // right of the colour band.
    std::vector<std::pair<std::string, ui::Rect>> boxes = {
        {"Current", {11, 22, 60, 36}}, {"Start", {290, 22, 335, 36}}, {"Hue", {206, 236, 246, 250}}};
    for (int i = 0; i < 4; ++i) boxes.push_back({"mode " + std::to_string(i), edit.modes[i].WindowRect()});
    boxes.push_back({"title", edit.title.WindowRect()});
    boxes.push_back({"picture", edit.picture.WindowRect()});
    boxes.push_back({"label 1", edit.label1.WindowRect()});
    boxes.push_back({"field 1", edit.field1.WindowRect()});
    boxes.push_back({"label 2", edit.label2.WindowRect()});
    boxes.push_back({"field 2", edit.field2.WindowRect()});
    boxes.push_back({"OK", edit.ok.WindowRect()});
    for (int f = 0; f < colorfields::kFieldCount; ++f) {
        const ui::Rect r = edit.values.Field(f).WindowRect();
        // The label is placed with origin (224, 72) and size (120, 21); the value's box is widened
        // left to cover its label.
        const ui::Rect label = CsColorFields::LabelRect({224, 72}, f, {120, 21});
        boxes.push_back(
            {std::string("value ") + std::to_string(f), {std::min(label.left, r.left), r.top, r.right, r.bottom}});
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const ui::Rect& a = boxes[i].second;
            const ui::Rect& b = boxes[j].second;
            // Half-open overlap test: boxes whose edges only touch do not count as overlapping.
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << boxes[i].first << " overlaps " << boxes[j].first;
        }
    // Every number shows whole: as much ink as in a field wide enough for it.
    CsEditCtrl wide;
    // A 120-pixel numeric field, wide enough to show each sample whole.
    wide.Create({0, 320, 120, 334}, &main_, ui::WS_CHILD | ui::WS_VISIBLE, CsEditCtrl::kNumeric, 8);
    const std::pair<CsEditCtrl*, const char*> numbers[] = {{&edit.field1, "255"}, {&edit.field2, "188"},
        {&edit.values.Field(colorfields::H), "359"}, {&edit.values.Field(colorfields::A), "-100"},
        {&edit.values.Field(colorfields::Hex), "D8E668"}, {&edit.values.Field(colorfields::Bl), "888"}};
    for (const auto& [field, text] : numbers) {
        field->SetText(text);
        wide.SetText(text);
        harness::Pump();
        // A field that clips its text shows less ink than the wide one.
        EXPECT_EQ(InkOf(*field), InkOf(wide)) << text;
    }
    // The values follow the colour and take no typing.
    EXPECT_EQ(edit.values.Field(colorfields::R).GetText(), "216");
    CsEditCtrl& hex = edit.values.Field(colorfields::Hex);
    hex.SetText("D8E661");
    hex.SetFocus();
    // The values field ignores typing, so the text and the editor's colour stay as they were set.
    harness::Type("00", &hex);
    EXPECT_EQ(hex.GetText(), "D8E661");
    EXPECT_EQ(edit.Color(), 0x61E6D8u);
}

TEST_F(HarmonyWindow, ChordListSoundsAndPicksAChord)
{
    harness::Click(cord_.ChordButton(), {10, 10});
    harness::Pump();
    CCordList* list = cord_.ChordList();
    ASSERT_NE(list, nullptr);
    // The list is modal, so the main window stays disabled while it is open.
    EXPECT_FALSE(main_.IsWindowEnabled());
    std::vector<ChordDef> twos;
    Shell().setup->GetChords(2, twos);
    // The height grows by 49 for each row of three buttons after the first; with seven chords, (7
    // - 1) / 3 gives 2 extra rows and 98 pixels.
    EXPECT_EQ(list->ClientRect().Height(), CCordList::kInitialHeight + 69 + 49 * ((int(twos.size()) - 1) / 3));
    ASSERT_GE(list->ButtonCount(), 2);

    harness::Click(list->ArpeggioBox(), {5, 5});  // arpeggio off: chords
    harness::Click(list->Button(1), {50, 20});
    harness::Pump();
    EXPECT_EQ(list->CurrentIndex(), 1);
    ASSERT_GE(midi_.messages.size(), 2u);
    EXPECT_EQ(midi_.messages[0], 0x7F3C90u);  // Minor3rd at C: C and Eb together
    // A MIDI note-on packs status 0x90, key and velocity 0x7F from the low byte up; key 0x3C is 60
    // (C) and 0x3F is 63 (Eb).
    EXPECT_EQ(midi_.messages[1], 0x7F3F90u);

    // A double click picks the chord and closes the list.
    harness::DoubleClick(list->Button(1), {50, 20});
    harness::Pump();
    EXPECT_EQ(cord_.ChordList(), nullptr) << "closed after its handler returned";
    EXPECT_TRUE(main_.IsWindowEnabled());
    EXPECT_EQ(cord_.ChordName(), twos[1].name);
    EXPECT_EQ(cord_.ChordIndex(), 1);
    EXPECT_EQ(cord_.NameStatic().Text(), twos[1].name);
}

TEST_F(HarmonyWindow, EscapeClosesTheListAndKeepsItsArpeggioFlag)
{
    cord_.OpenChordList();
    ASSERT_NE(cord_.ChordList(), nullptr);
    // The box state after this click must survive closing and reopening; the test expects 0 at the
    // second open.
    harness::Click(cord_.ChordList()->ArpeggioBox(), {5, 5});
    harness::Key(ui::VK_ESCAPE, cord_.ChordList());
    harness::Pump();
    EXPECT_EQ(cord_.ChordList(), nullptr);
    cord_.OpenChordList();
    ASSERT_NE(cord_.ChordList(), nullptr);
    EXPECT_EQ(cord_.ChordList()->ArpeggioBox().GetState(), 0);
}

TEST_F(HarmonyWindow, WithoutMidiOutputThePopupsSayWhyAndStayClosed)
{
    midi_.refuse = true;
    cord_.OpenChordList();
    // Each failed open records one box, so two are expected.
    cord_.OpenPiano();
    EXPECT_EQ(cord_.ChordList(), nullptr);
    EXPECT_EQ(cord_.Piano(), nullptr);
    ASSERT_EQ(boxes_.size(), 2u);
    // rfind at position 0 is a prefix test.
    EXPECT_EQ(boxes_[0].rfind("Error: Midi program is not initialized.\n", 0), 0u);
    EXPECT_TRUE(main_.IsWindowEnabled());
}

TEST_F(HarmonyWindow, PianoChordBecomesTheScheme)
{
    harness::Click(cord_.KeyboardButton(), {10, 10});
    harness::Pump();
    CPianoCord* piano = cord_.Piano();
    ASSERT_NE(piano, nullptr);
    EXPECT_FALSE(main_.IsWindowEnabled());
    // Key(0, 0) is C.
    harness::Click(piano->Key(0, 0), {5, 100});
    // One key is no scheme: OK says so and the piano stays open.
    const auto before = SchemeNow().schemeColors;
    harness::Click(piano->OkButton(), {10, 10});
    harness::Pump();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Warning: Press at least two keys for a scheme: a scheme has two to seven colours.");
    EXPECT_EQ(cord_.Piano(), piano);
    // The refused OK must leave the scheme untouched.
    EXPECT_EQ(SchemeNow().schemeColors, before);
    harness::Click(piano->Key(4, 0), {5, 100});
    harness::Click(piano->Key(7, 0), {5, 100});
    harness::Pump();
    EXPECT_EQ(piano->Model().ChordName(), "Major");
    // Keys are labelled by their place in the chord counted from the root: E is the second note of
    // C, E, G.
    EXPECT_EQ(piano->Key(4, 0).Label(), "2");
    EXPECT_EQ(piano->RootList().GetText(piano->RootList().GetCurSel()), "C");
    EXPECT_TRUE(piano->OkButton().IsWindowEnabled());
    EXPECT_EQ(midi_.messages[0], 0x7F3C90u) << "each key sounds";

    harness::Click(piano->OkButton(), {10, 10});
    harness::Pump();
    EXPECT_EQ(cord_.Piano(), nullptr);
    EXPECT_TRUE(main_.IsWindowEnabled());
    EXPECT_EQ(cord_.NoteCount(), 3);
    EXPECT_EQ(cord_.ChordIndex(), CConsonaCord::kUserChord);
    EXPECT_EQ(cord_.Label(),
        "0\xCB\x9A"
        "C-Major");
    // Three notes is index 1 in the count list.
    EXPECT_EQ(cord_.CountList().GetCurSel(), 1);
    EXPECT_EQ(changes_.back(), 3);
    // The reference colours follow the notes C, E, G of octave 5.
    ColorSystem& colors = *Shell().colors;
    EXPECT_EQ(SchemeNow().referenceColors[1], colors.OctaveToColor(4.0 + 0.00005, 0));
}

TEST_F(HarmonyWindow, PianoRootAndChordListsPressTheKeys)
{
    cord_.OpenPiano();
    CPianoCord* piano = cord_.Piano();
    ASSERT_NE(piano, nullptr);
    // The root and chord lists are driven by sent messages, as picks in the lists would be.
    piano->Send(ui::CSN_LIST_CHANGED, piano->RootList().AsWParam(), piano->RootList().FindStringExact("E"));
    const int major = piano->ChordList().FindStringExact("Major");
    ASSERT_GE(major, 0);
    piano->Send(ui::CSN_LIST_CHANGED, piano->ChordList().AsWParam(), major);
    EXPECT_TRUE(piano->Key(4, 0).IsDown());
    EXPECT_TRUE(piano->Key(8, 0).IsDown());
    EXPECT_TRUE(piano->Key(11, 0).IsDown());
    // E major is E, G#, B, keys 4, 8 and 11, and B is the third note.
    EXPECT_EQ(piano->Key(11, 0).Label(), "3");
    // A note from a MIDI keyboard reaches the piano through the harmony
    // window and acts as a click on its key; note-offs and keys outside the
    // two octaves change nothing.
    cord_.Post(WM_HARMONY_MIDI_IN, 0, 0x7F3C90);
    cord_.Post(WM_HARMONY_MIDI_IN, 0, 0x3C80);
    cord_.Post(WM_HARMONY_MIDI_IN, 0, 0x7F3090);
    // The messages were posted, so they only arrive when events are pumped.
    harness::Pump();
    EXPECT_EQ(piano->Model().KeyCount(), 4);
    EXPECT_EQ(piano->Key(0, 0).Label(), "4");
    harness::Key(ui::VK_ESCAPE, piano);
    harness::Pump();
    EXPECT_EQ(cord_.Piano(), nullptr);
}

TEST_F(HarmonyWindow, PianoRootListOpensAtTheChosenRoot)
{
    cord_.OpenPiano();
    CPianoCord* piano = cord_.Piano();
    ASSERT_NE(piano, nullptr);
    ui::ListControl& roots = piano->RootList();
    // No root yet: the open list starts at its top, C in view. A chosen
    // root is in view when it opens.
    for (const char* root : {"------", "E", "A", "B"}) {
        if (std::string(root) != "------")
            piano->Send(ui::CSN_LIST_CHANGED, roots.AsWParam(), roots.FindStringExact(root));
        EXPECT_EQ(roots.GetText(roots.GetCurSel()), root);
        roots.ShowDropDown(true);
        harness::Pump();
        ASSERT_NE(roots.DroppedList(), nullptr);
        const ui::ListControl& open = *roots.DroppedList();
        // Rows of the open list are taken as 14 pixels high.
        const int rows = open.ClientRect().Height() / 14;
        const int chosen = roots.GetCurSel();
        EXPECT_GE(rows, 2);
        EXPECT_LE(open.TopIndex(), chosen) << root;
        EXPECT_LT(chosen, open.TopIndex() + rows) << root;
        if (std::string(root) == "------") {
            EXPECT_EQ(open.TopIndex(), 0);
            EXPECT_LT(open.FindStringExact("C"), rows);
        }
        roots.ShowDropDown(false);
        harness::Pump();
    }
}

TEST_F(HarmonyWindow, MidiDeviceDialogListsThePortsAndTestsTheCurrentOne)
{
    {
        CMidiDeviceDlg dialog;
        ASSERT_TRUE(dialog.Open(&main_));
        ASSERT_GE(dialog.Ports().GetCount(), 1);
        // The first port's text contains "synthesiser".
        EXPECT_NE(dialog.Ports().GetText(0).find("synthesiser"), std::string::npos);
        EXPECT_EQ(dialog.Ports().GetCurSel(), 0);
        harness::Click(dialog.PlayButton(), {10, 10});
        harness::Pump();
        ASSERT_FALSE(midi_.messages.empty());
        EXPECT_EQ(midi_.messages[0], 0x7F3C90u) << "C5 first";
        // Item 0 maps to device -1, which ItemOfDevice and DeviceOfItem confirm below.
        dialog.Send(ui::CSN_LIST_CHANGED, dialog.Ports().AsWParam(), 0);
        EXPECT_EQ(Program().midiOutDevice, -1);
    }
    // Cancel, Escape and the close box put back the device it opened with;
    // OK keeps the one chosen.
    const std::function<void(CMidiDeviceDlg&)> endings[] = {
        [](CMidiDeviceDlg& d) {
            harness::Click(d.CancelButton(), {10, 10});
        },
        [](CMidiDeviceDlg& d) { harness::Key(ui::VK_ESCAPE, &d.Ports()); },
        [](CMidiDeviceDlg& d) { d.Widget()->close(); },
        [](CMidiDeviceDlg& d) {
            harness::Click(d.OkButton(), {10, 10});
        },
    };
    for (std::size_t i = 0; i < std::size(endings); ++i) {
        // Each round starts from device 3, so the first three endings must put back 3 and only OK
        // keeps -1.
        Program().midiOutDevice = 3;
        CMidiDeviceDlg dialog;
        ASSERT_TRUE(dialog.Open(&main_));
        dialog.Send(ui::CSN_LIST_CHANGED, dialog.Ports().AsWParam(), 0);
        EXPECT_EQ(Program().midiOutDevice, -1);
        endings[i](dialog);
        harness::Pump();
        EXPECT_FALSE(dialog.IsVisible()) << i;
        EXPECT_EQ(Program().midiOutDevice, i < 3 ? 3 : -1) << i;
    }
    EXPECT_EQ(CMidiDeviceDlg::DeviceOfItem(2), 2);
    EXPECT_EQ(CMidiDeviceDlg::ItemOfDevice(-1), 0);
    // With the opener refusing, the dialog does not open and shows one error box.
    midi_.refuse = true;
    CMidiDeviceDlg refused;
    EXPECT_FALSE(refused.Open(&main_));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].rfind("Error: Midi program", 0), 0u);
}

// Receives what the pickers post.
class PickOwner : public ui::Window {
public:
    // Each preview message with its lParam, in arrival order.
    std::vector<std::pair<uint32_t, long>> got;

protected:
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override
    {
        // Only the two preview messages are recorded; every message still goes on to the base
        // window.
        if (message == WM_PREVIEW_PICKED || message == WM_PREVIEW_SCREENPICK)
            got.push_back({message, long(lParam)});
        return ui::Window::OnMessage(message, wParam, lParam);
    }
};

TEST_F(HarmonyWindow, ColorPickerTakesTypedValuesAndHandsTheColourOver)
{
    PickOwner owner;
    owner.Create({0, 0, 50, 50}, nullptr, ui::WS_POPUP);
    CColorPicker picker;
    ASSERT_TRUE(picker.Open({200, 200, 200 + CColorPicker::kWidth, 200 + CColorPicker::kHeight}, &owner, 0x0000FF));
    // The picker opens on 0x0000FF, red, shown as FF0000.
    EXPECT_EQ(picker.FieldCtrl(CColorPicker::Hex).GetText(), "FF0000");
    EXPECT_EQ(picker.FieldCtrl(CColorPicker::L).GetText(), "54");
    // The largest hue is 359: typing 360 is refused.
    CsEditCtrl& h = picker.FieldCtrl(CColorPicker::H);
    h.SetFocus();
    h.SetSel(0, -1);
    harness::Type("360", &h);
    // The third digit is refused, since 360 exceeds the largest hue, 359.
    EXPECT_EQ(h.GetText(), "36");
    CsEditCtrl& hex = picker.FieldCtrl(CColorPicker::Hex);
    hex.SetFocus();
    hex.SetSel(0, -1);
    harness::Type("00FF00", &hex);
    EXPECT_EQ(picker.Colour(), 0x00FF00u);
    EXPECT_EQ(picker.FieldCtrl(CColorPicker::G).GetText(), "255");
    harness::Click(picker.OkButton(), {10, 10});
    harness::Pump();
    ASSERT_EQ(owner.got.size(), 1u);
    EXPECT_EQ(owner.got[0].first, WM_PREVIEW_PICKED);
    // lParam carries the picked colour itself.
    EXPECT_EQ(owner.got[0].second, 0x00FF00);
}

TEST_F(HarmonyWindow, FreePickerTakesBlackAndCancelsApart)
{
    PickOwner owner;
    owner.Create({0, 0, 50, 50}, nullptr, ui::WS_POPUP);
    // Returns available pixels the size of the asked area, all black.
    auto blackScreen = [](const ui::Rect& area) {
        ui::ScreenPixels pixels;
        pixels.available = true;
        pixels.image.Create(area.Width(), area.Height());
        pixels.image.Fill(ui::Rgb(0, 0, 0));
        return pixels;
    };
    {
        // Each picker lives in its own scope, so it is destroyed before the next one opens.
        CFreePicker picker;
        ASSERT_TRUE(picker.Open(&owner, blackScreen));
        harness::MouseDown(picker, {10, 10});
        harness::Pump();
    }
    {
        CFreePicker picker;
        ASSERT_TRUE(picker.Open(&owner, blackScreen));
        harness::Key(ui::VK_ESCAPE, &picker);
        harness::Pump();
    }
    {
        CFreePicker picker;
        // When the screen cannot be read, Open fails, still posts a cancel, and shows a box with
        // the given reason.
        EXPECT_FALSE(picker.Open(&owner, [](const ui::Rect&) {
            ui::ScreenPixels none;
            none.reason = "Wayland";
            return none;
        }));
        harness::Pump();
    }
    ASSERT_EQ(owner.got.size(), 3u);
    // Colour 0 must be told apart from the cancel value.
    EXPECT_EQ(owner.got[0].second, 0) << "black is a colour";
    EXPECT_EQ(owner.got[1].second, kScreenPickCancelled);
    EXPECT_EQ(owner.got[2].second, kScreenPickCancelled);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("Wayland"), std::string::npos);
}

TEST_F(HarmonyWindow, QuantisedTriangleShowsOnlyWebColours)
{
    CColorSpace& circle = cord_.Circle();
    // Kind 0 limits the triangle to the 216 web colours.
    circle.SetQuantizeKind(0);
    ColorSystem& colors = *Shell().colors;
    for (ui::Point p : {ui::Point{60, 60}, ui::Point{100, 92}, ui::Point{70, 130}}) {
        const uint32_t c = circle.TriangleColour(p.x, p.y);
        EXPECT_EQ(c, colors.To216WebColor(c));
        // Web colours use only channel values that are multiples of 0x33.
        for (int shift : {0, 8, 16}) EXPECT_EQ(((c >> shift) & 0xFF) % 0x33, 0u) << p.x << "," << p.y;
    }
    circle.SetQuantizeKind(CColorSpace::kQuantizeNone);
    // Unquantised, the blue channel at this point differs from the 0xCC it would snap to.
    EXPECT_NE(circle.TriangleColour(100, 92) & 0xFF, 0xCCu);
}

TEST_F(HarmonyWindow, ProjectIndicesAreCheckedAndTheNameKeptWhole)
{
    const int32_t hues[7] = {0, 60};
    SchemeNow().chordColors[0] = 0x0000FF;
    // The word packs the note count in bits 0 to 7 and the chord index in bits 8 to 15; index 200
    // is past every chord.
    cord_.ApplyDocument(2 | (200 << 8), hues, "Odd-Name");
    EXPECT_EQ(cord_.ChordIndex(), 0) << "an index past the chords falls back to the first";
    EXPECT_EQ(cord_.ChordName(), "Odd-Name");
    EXPECT_EQ(cord_.Label(),
        "0\xCB\x9A"
        "C-Odd-Name");
    // Bits 16 and up carry the space mode, here 1; with the user-chord index, the whole word comes
    // back unchanged from ChordWord.
    cord_.ApplyDocument(3 | (CConsonaCord::kUserChord << 8) | (1 << 16), hues, "UserChord");
    EXPECT_EQ(cord_.ChordIndex(), CConsonaCord::kUserChord);
    EXPECT_EQ(cord_.Circle().SpaceMode(), 1);
    EXPECT_EQ(cord_.ChordWord(), uint32_t(3 | (CConsonaCord::kUserChord << 8) | (1 << 16)));
}

}  // namespace
