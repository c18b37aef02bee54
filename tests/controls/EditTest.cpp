/*
 * Exercises CsEditCtrl fields with synthesized keys, a clipboard paste and a mouse press, checking
 * both the text left in each field and the CSN_EDIT_CHANGED values it reports to the owner window.
 * The fixture creates fields one below another under the shared owner and keeps them alive for the
 * whole test. Each new field takes the keyboard, so a test that needs an earlier field focused
 * must set focus again. Values reads back, in order, the change notes owner recorded from one
 * field, so each expected list is the whole change history of that field.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "ControlMessages.h"
#include "ControlTestSupport.h"
#include "CsEditCtrl.h"

namespace h = ui::harness;
using N = std::vector<Note>;

namespace {

// Fixture adding field creation and change-note collection to ControlTest, whose owner records the
// notes and keys that fields pass on.
class Edit : public ControlTest {
protected:
    // Each call places the field 25 pixels below the previous one, e.g. the first at y = 35 with
    // rect {10, 35, 70, 53}, sets the maximum before the text, then focuses it.
    CsEditCtrl& Make(int kind, int limit, int max, const std::string& text)
    {
        // Fields are held by unique_ptr so the reference returned stays valid when the vector
        // grows.
        fields.push_back(std::make_unique<CsEditCtrl>());
        CsEditCtrl& e = *fields.back();
        const int y = 10 + 25 * int(fields.size());
        e.Create({10, y, 70, y + 18}, &owner, kChild, kind, limit);
        e.SetMax(max);
        e.SetText(text);
        e.SetFocus();
        return e;
    }
    std::vector<int> Values(const CsEditCtrl& e)
    {
        std::vector<int> out;
        // Only CSN_EDIT_CHANGED notes count; other notes from the same field are skipped.
        for (const Note& n : owner.From(e))
            if (n.message == CSN_EDIT_CHANGED)
                out.push_back(int(n.value));
        return out;
    }
    std::vector<std::unique_ptr<CsEditCtrl>> fields;
};

TEST_F(Edit, NumericFieldsRefuseValuesOutOfRange)
{
    struct Case {
        int limit;
        const char* start;
        const char* typed;
        const char* text;
        std::vector<int> sent;
    } cases[] = {
        {3, "30", "0", "30", {}},       // 300 > 255
        {3, "30", "-", "30", {}},       // no minus in a three-character field
        {3, "", "2x5", "25", {2, 25}},  // other characters are dropped
        {4, "", "-101", "-10", {0, -1, -10}},
        {4, "", "-100", "-100", {0, -1, -10, -100}},
        {3, "25", "5", "255", {255}},
    };
    // Each case uses a fresh field with maximum 255: typing "0" after "30" would give 300 and is
    // refused, while a lone "-" in a four-character field is reported as 0.
    for (const Case& c : cases) {
        CsEditCtrl& e = Make(CsEditCtrl::kNumeric, c.limit, 255, c.start);
        h::Type(c.typed);
        EXPECT_EQ(e.GetText(), c.text) << c.typed;
        EXPECT_EQ(Values(e), c.sent) << c.typed;
    }
}

TEST_F(Edit, DecimalFieldsTakeOnePointAndNoSign)
{
    struct Case {
        int max;
        const char* typed;
        const char* text;
    } cases[] = {
        {359, "262.35", "262.3"},  // five characters
        {359, "2.6.2", "2.62"},    // a second point is dropped
        {359, "-12", "12"},        // no sign
        {0, "0.168", "0.168"},     // the maximum holds the whole part
        {0, "1", ""},
        {100, "101.5", "10.5"},
    };
    // Every case uses a five-character decimal field; the maximum bounds the whole part, so with
    // 100 the third digit of "101.5" is dropped and ".5" then joins "10", and with 0 only a zero
    // whole part is taken.
    for (const Case& c : cases) {
        CsEditCtrl& e = Make(CsEditCtrl::kNumeric | CsEditCtrl::kDecimal, 5, c.max, "");
        h::Type(c.typed);
        EXPECT_EQ(e.GetText(), c.text) << c.typed;
    }
}

TEST_F(Edit, BackspaceReportsEachValueAndLeavingRestoresTheLast)
{
    // Backspacing "255" reports 25, 2 and 0; when focus leaves the empty field it goes back to "2"
    // and reports 2 once more.
    CsEditCtrl& e = Make(CsEditCtrl::kNumeric, 3, 255, "255");
    CsEditCtrl& other = Make(CsEditCtrl::kNumeric, 3, 255, "1");
    // Making other focused it, so e must take the keyboard back before the keys are sent.
    e.SetFocus();
    for (int i = 0; i < 3; ++i) h::Key(ui::VK_BACK);
    EXPECT_EQ(e.GetText(), "");
    other.SetFocus();
    EXPECT_EQ(e.GetText(), "2");
    EXPECT_EQ(Values(e), (std::vector<int>{25, 2, 0, 2}));
}

TEST_F(Edit, HexadecimalAndPlainFields)
{
    CsEditCtrl& hex = Make(CsEditCtrl::kHex, 6, 0, "");
    // The lower-case letter and 'g' are dropped; a hex field reports 0 for every accepted change,
    // so three kept characters give three notes and the backspace a fourth.
    h::Type("1aF9g");
    EXPECT_EQ(hex.GetText(), "1F9");
    EXPECT_EQ(Values(hex), (std::vector<int>{0, 0, 0}));
    h::Key(ui::VK_BACK);
    EXPECT_EQ(Values(hex).size(), 4u);
    // Kind 0 takes any character and sends no change notes.
    CsEditCtrl& plain = Make(0, 20, 0, "");
    h::Type("Ab-1");
    EXPECT_EQ(plain.GetText(), "Ab-1");
    EXPECT_TRUE(Values(plain).empty());
}

TEST_F(Edit, PasteGoesThroughTheSameFilter)
{
    CsEditCtrl& e = Make(CsEditCtrl::kNumeric, 3, 255, "");
    // The pasted text is filtered character by character: 'x' and '-' are dropped and the last '9'
    // would make 299, above 255, so only "29" stays, with a note for each kept character.
    QApplication::clipboard()->setText("2x9-9");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
    QApplication::sendEvent(e.KeyTarget(), &paste);
    EXPECT_EQ(e.GetText(), "29");
    EXPECT_EQ(Values(e), (std::vector<int>{2, 29}));
}

TEST_F(Edit, TabMovesThroughTheGroupAndOnToTheWindowsNextControl)
{
    CsEditCtrl& a = Make(CsEditCtrl::kNumeric | CsEditCtrl::kTabMember, 3, 255, "1");
    CsEditCtrl& b = Make(CsEditCtrl::kNumeric | CsEditCtrl::kTabMember, 3, 255, "22");
    CsEditCtrl& c = Make(CsEditCtrl::kNumeric | CsEditCtrl::kTabMember | CsEditCtrl::kTabEnd, 3, 255, "33");
    // The group holds the kTabMember fields in creation order, ending with the one marked kTabEnd.
    EXPECT_EQ(a.TabGroup(), (std::vector<CsEditCtrl*>{&a, &b, &c}));
    a.SetFocus();
    h::Key(ui::VK_TAB);
    EXPECT_TRUE(b.HasFocus());
    EXPECT_TRUE(b.HasSelection());
    h::Key(ui::VK_TAB);
    EXPECT_TRUE(c.HasFocus());
    // The group's last member hands the keyboard on (here round to the first).
    h::Key(ui::VK_TAB);
    EXPECT_TRUE(a.HasFocus());
    EXPECT_EQ(c.GetText(), "33");
    // Making loose focuses it, so Shift+Tab starts from loose; the later Tab from c reaches loose
    // because it now follows c in the window.
    CsEditCtrl& loose = Make(CsEditCtrl::kNumeric, 3, 255, "4");
    h::Key(ui::VK_TAB, nullptr, ui::kShift);
    EXPECT_TRUE(c.HasFocus()) << "Shift+Tab goes back";
    EXPECT_TRUE(c.HasSelection());
    h::Key(ui::VK_TAB);
    EXPECT_TRUE(loose.HasFocus());
}

TEST_F(Edit, EnterIsSwallowedUnlessAllowed)
{
    for (int kind : {CsEditCtrl::kNumeric, CsEditCtrl::kEnter}) {
        CsEditCtrl& e = Make(kind, 5, 255, "1");
        // Keys are cleared for each field so only this field's Enter is counted.
        owner.keys.clear();
        h::Key(ui::VK_RETURN, &e);
        // Allowed, the key goes on to the window holding the field.
        EXPECT_EQ(owner.keys, kind == CsEditCtrl::kEnter ? std::vector<int>{ui::VK_RETURN} : std::vector<int>{})
            << kind;
    }
}

TEST_F(Edit, ClickWithSelectionOnlyDeselects)
{
    CsEditCtrl& e = Make(0, 10, 0, "hello");
    // SetSel(0, -1) selects all of "hello".
    e.SetSel(0, -1);
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(20, 5), QPointF(20, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press lands inside the field but only drops the selection, leaving the text as it was.
    QApplication::sendEvent(e.KeyTarget(), &press);
    EXPECT_FALSE(e.HasSelection());
    EXPECT_EQ(e.GetText(), "hello");
    EXPECT_EQ(e.ControlId(), 2000);
    // LeadingInteger skips leading space and reads a sign and digits up to the first other
    // character; an eleven-digit number comes back as 2147483647 and a sign with no digit gives 0.
    EXPECT_EQ(CsEditCtrl::LeadingInteger(" -12ab"), -12);
    EXPECT_EQ(CsEditCtrl::LeadingInteger("99999999999"), 2147483647);
    EXPECT_EQ(CsEditCtrl::LeadingInteger("-"), 0);
}

}  // namespace
