// The rules of the scheme panel's list of distinguishable variants: which
// rows, their texts, and the scheme a click on a row loads.
#include <gtest/gtest.h>

#include "ContrastFixture.h"
#include "VariantChoice.h"

namespace {

// One scheme with its simulator and name; texts lists the expected row texts in order, and an
// empty list means no rows and nothing to pick.
struct ChoiceCase {
    const char* what;
    std::vector<uint32_t> colors;
    VisionSimulator sim;
    std::string name;
    std::vector<std::string> texts;
    std::string firstName;  // the name row 0 loads under
};

TEST(VariantChoice, RowsTextsAndWhatRowZeroLoads)
{
    const VisionSimulator deutan(VisionDeficiency::Deuteranopia, 100);
    const std::string longName(150, 'x');  // ", turned +5°" takes 13 bytes of the 127
    // The long name is cut to 127 - 13 = 114 bytes so that name and suffix fit; normal vision and
    // a black-and-white pair give no rows at all.
    const ChoiceCase cases[] = {
        {"blue and violet", {Rgb(0x00, 0x53, 0xFF), Rgb(0x5E, 0x00, 0xFF)}, deutan, "C-Major2nd",
            {"turned +5\xC2\xB0", "turned -5\xC2\xB0", "first colour 5 % lighter, second 5 % darker"},
            "C-Major2nd, turned +5\xC2\xB0"},
        {"no name", {Rgb(0x00, 0x53, 0xFF), Rgb(0x5E, 0x00, 0xFF)}, deutan, "",
            {"turned +5\xC2\xB0", "turned -5\xC2\xB0", "first colour 5 % lighter, second 5 % darker"},
            "turned +5\xC2\xB0"},
        {"a name too long for the file keeps the change", {Rgb(0x00, 0x53, 0xFF), Rgb(0x5E, 0x00, 0xFF)}, deutan,
            longName, {"turned +5\xC2\xB0", "turned -5\xC2\xB0", "first colour 5 % lighter, second 5 % darker"},
            std::string(127 - 13, 'x') + ", turned +5\xC2\xB0"},
        {"normal vision", {Rgb(0x00, 0x53, 0xFF), Rgb(0x5E, 0x00, 0xFF)}, VisionSimulator(), "C", {}, ""},
        {"nothing confused", {Rgb(0, 0, 0), Rgb(255, 255, 255)}, deutan, "C", {}, ""},
    };
    for (const ChoiceCase& c : cases) {
        const VariantChoice choice(c.colors.data(), int(c.colors.size()), c.sim, c.name);
        std::vector<std::string> texts;
        for (const VariantChoice::Row& row : choice.Rows()) {
            texts.push_back(row.text);
            // Every offered row must leave no pair confused under the same simulator.
            EXPECT_TRUE(ConfusedPairs(row.colors.data(), int(row.colors.size()), c.sim).empty()) << c.what;
        }
        EXPECT_EQ(texts, c.texts) << c.what;
        const std::optional<FavoriteScheme> picked = choice.Pick(0);
        // Pick(0) yields a scheme only when rows exist; an index equal to the row count, or -1,
        // yields nothing.
        ASSERT_EQ(picked.has_value(), !c.texts.empty()) << c.what;
        EXPECT_FALSE(choice.Pick(int(c.texts.size())).has_value()) << c.what;
        EXPECT_FALSE(choice.Pick(-1).has_value()) << c.what;
        if (!picked)
            continue;
        EXPECT_EQ(picked->name, c.firstName) << c.what;
        EXPECT_LE(picked->name.size(), FavoriteScheme::kMaxNameBytes) << c.what;
        ASSERT_EQ(picked->count, int(c.colors.size())) << c.what;
        // The picked scheme holds row 0's colours in order, under a name no longer than
        // kMaxNameBytes.
        EXPECT_TRUE(std::equal(choice.Rows()[0].colors.begin(), choice.Rows()[0].colors.end(), picked->colors.begin()))
            << c.what;
    }
}

// A lightness step that moves colours of two pairs names each one, in the
// scheme's order.
TEST(VariantChoice, LightnessTextNamesEveryMovedColour)
{
    SchemeVariant v;
    v.what = "lightness \xC2\xB1"
             "10 %";
    v.lightnessPercent = 10;
    // lighter and darker hold 0-based colour indices. RowText names them in index order with
    // ordinals, writes "colour" only after the first, and falls back to what when both lists are
    // empty.
    v.lighter = {2, 3};
    v.darker = {0};
    EXPECT_EQ(VariantChoice::RowText(v), "first colour 10 % darker, third 10 % lighter, fourth 10 % lighter");
    v.lighter.clear();
    v.darker.clear();
    EXPECT_EQ(VariantChoice::RowText(v), v.what);
}

TEST(VariantChoice, RowUnderThePointer)
{
    const uint32_t scheme[] = {Rgb(0x00, 0x53, 0xFF), Rgb(0x5E, 0x00, 0xFF)};
    const VariantChoice choice(scheme, 2, VisionSimulator(VisionDeficiency::Deuteranopia, 100), "C");
    ASSERT_EQ(choice.Rows().size(), 3u);
    // Rows lie below a top margin m, each h tall, so y from m to m + 3h - 1 maps to rows 0 to 2
    // and other values map to -1. An empty choice still reserves one row for its message but hits
    // none.
    constexpr int m = VariantChoice::kMargin, h = VariantChoice::kRowHeight;
    const struct {
        int y, row;
    } cases[] = {{m - 1, -1}, {m, 0}, {m + h - 1, 0}, {m + h, 1}, {m + 3 * h - 1, 2}, {m + 3 * h, -1}};
    for (const auto& c : cases) EXPECT_EQ(choice.RowAt(c.y), c.row) << c.y;
    EXPECT_EQ(choice.Height(), 2 * m + 3 * h);
    EXPECT_EQ(VariantChoice().Height(), 2 * m + h);  // room for the line saying there is none
    EXPECT_EQ(VariantChoice().RowAt(m), -1);
}

}  // namespace
