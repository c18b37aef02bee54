#include "ColorFieldRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ColorSystem.h"
#include "MonitorState.h"

namespace {

using namespace colorfields;

class ColorFields : public ::testing::Test {
protected:
    ColorSystem colors;
    MonitorState monitor = MonitorState::Srgb();
    ColorFieldRules rules{colors, monitor};
};

// The largest difference of one channel between two colours.
int ChannelError(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

TEST_F(ColorFields, TextsOfKnownColours)
{
    const struct {
        uint32_t colour;
        float hue;
        Texts texts;
    } cases[] = {
        // Lab as CSS lab() and ICC profiles give it (D50): red 54.29 / 80.80
        // / 69.89, #123456 20.68 / -2.28 / -24.59, grey 53.59 / 0 / 0.
        {0x0000FF, 0, {"0", "100", "100", "54", "81", "70", "255", "0", "0", "0", "100", "100", "0", "FF0000"}},
        {0x563412, 0, {"0", "79", "34", "21", "-2", "-25", "18", "52", "86", "79", "40", "0", "66", "123456"}},
        {0xFFFFFF, 0, {"0", "0", "100", "100", "0", "0", "255", "255", "255", "0", "0", "0", "0", "FFFFFF"}},
        // The hue shown is the owner's (a grey keeps the hue it was given).
        {0x808080, 270, {"270", "0", "50", "54", "0", "0", "128", "128", "128", "0", "0", "0", "50", "808080"}},
        {0x000000, 359.6f, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "100", "000000"}},
    };
    // An empty expectation is not compared.
    for (const auto& c : cases) {
        const Texts got = rules.TextsOf(c.colour, c.hue);
        for (int f = 0; f < kFieldCount; ++f) {
            if (!c.texts[std::size_t(f)].empty()) {
                EXPECT_EQ(got[std::size_t(f)], c.texts[std::size_t(f)]) << std::hex << c.colour << " field " << f;
            }
        }
    }
}

TEST_F(ColorFields, EveryColourOfTheGridIsHeldToEachGroupsPrecision)
{
    // Every 0x11 step of each channel: 16^3 colours, the corners included.
    // RGB and hex give the colour back exactly. HSV, Lab and CMYK give it
    // back to their whole numbers: a unit of S, V, L, a, b or a percent spans
    // a few channel levels (more the darker the channel, through the
    // monitor's gamma) and two or three units round together; the bounds are
    // those measured with every channel at least 0x44. Nearer black one Lab
    // unit spans tens of levels.
    int worst[4] = {0, 0, 0, 0};
    for (uint32_t r = 0; r <= 0xFF; r += 0x11)
        for (uint32_t g = 0; g <= 0xFF; g += 0x11)
            for (uint32_t b = 0; b <= 0xFF; b += 0x11) {
                const uint32_t c = r | g << 8 | b << 16;
                const Texts texts = rules.TextsOf(c, colors.RgbToHHls(c, 255).hue);
                ASSERT_EQ(rules.ColourOf(kHex, texts).colour, c) << texts[Hex];
                ASSERT_EQ(rules.ColourOf(kRgb, texts).colour, c) << texts[Hex];
                if (r < 0x44 || g < 0x44 || b < 0x44)
                    continue;
                const Group groups[4] = {kHsv, kLab, kCmyk, kOklch};
                for (int i = 0; i < 4; ++i)
                    worst[i] = std::max(worst[i], ChannelError(rules.ColourOf(groups[i], texts).colour, c));
            }
    EXPECT_LE(worst[0], 7) << "HSV";
    EXPECT_LE(worst[1], 9) << "Lab";
    EXPECT_LE(worst[2], 2) << "CMYK";
    // A tenth of a percent of OKLCH lightness, a thousandth of chroma and a
    // tenth of a degree round to about a level.
    EXPECT_LE(worst[3], 2) << "OKLCH";
}

TEST_F(ColorFields, OklchFieldsShowAndTakeCssOklch)
{
    // CSS Color 4 values: red oklch(62.8% 0.2577 29.23), #3366CC oklch(53.2%
    // 0.1679 262.29), grey oklch(60% 0 0).
    const struct {
        uint32_t colour;
        const char *l, *c, *h;
    } cases[] = {
        {0x0000FF, "62.8", "0.258", "29.2"}, {0xCC6633, "53.2", "0.168", "262.3"}, {0x808080, "60.0", "0.000", "0.0"}};
    for (const auto& c : cases) {
        const Texts texts = rules.TextsOf(c.colour, 0);
        EXPECT_EQ(texts[OkL], c.l) << std::hex << c.colour;
        EXPECT_EQ(texts[OkC], c.c) << std::hex << c.colour;
        EXPECT_EQ(texts[OkH], c.h) << std::hex << c.colour;
    }

    // Typed far outside sRGB (a green of chroma 0.4): the colour taken keeps
    // lightness and hue and loses chroma, and the fields of it say so.
    Texts typed = rules.TextsOf(0, 0);
    typed[OkL] = "70";
    typed[OkC] = "0.4";
    typed[OkH] = "142.5";
    const uint32_t taken = rules.ColourOf(kOklch, typed).colour;
    const Texts shown = rules.TextsOf(taken, 0);
    EXPECT_NEAR(std::atof(shown[OkL].c_str()), 70, 1.5);
    EXPECT_NEAR(std::atof(shown[OkH].c_str()), 142.5, 2);
    EXPECT_LT(std::atof(shown[OkC].c_str()), 0.25);
    EXPECT_GT(std::atof(shown[OkC].c_str()), 0.15) << "only as much chroma as sRGB lacks";
    // Typed text beyond a field's range is held to it.
    typed[OkC] = "7.5";
    typed[OkH] = "1000";
    EXPECT_EQ(rules.ColourOf(kOklch, typed).colour,
        rules
            .ColourOf(kOklch,
                [&] {
                    Texts t = typed;
                    t[OkC] = "0.4";
                    t[OkH] = "360";
                    return t;
                }())
            .colour);
    // Lightness 100 is white whatever the chroma; 0 is black.
    typed[OkL] = "100";
    EXPECT_EQ(rules.ColourOf(kOklch, typed).colour, 0xFFFFFFu);
    typed[OkL] = "0";
    EXPECT_EQ(rules.ColourOf(kOklch, typed).colour, 0u);
    EXPECT_EQ(InfoOf(OkH).max, 359);
    EXPECT_NE(std::string(InfoOf(L).tip).find("D50"), std::string::npos);
    EXPECT_NE(std::string(InfoOf(H).tip).find("note circle, degrees: C is red at 0"), std::string::npos);
}

TEST_F(ColorFields, TypedTextsAreReadWithinEachFieldsRange)
{
    Texts texts = rules.TextsOf(0x0000FF, 0);
    texts[Hex] = "F";
    EXPECT_EQ(rules.ColourOf(kHex, texts).colour, 0x0F0000u) << "read right-aligned";
    texts[Hex] = "zz00ff";
    EXPECT_EQ(rules.ColourOf(kHex, texts).colour, 0xFF0000u) << "a stray character counts 0";
    texts[Hex] = "";
    EXPECT_EQ(rules.ColourOf(kHex, texts).colour, 0u);
    texts[R] = "300";
    texts[G] = "-5";
    texts[Bl] = "12x";
    EXPECT_EQ(rules.ColourOf(kRgb, texts).colour, 0x0C00FFu) << "clamped to 0..255, the leading number";
    texts[L] = "100";
    texts[A] = "-100";
    texts[B] = "100";
    EXPECT_LE(rules.ColourOf(kLab, texts).colour, 0xFFFFFFu) << "outside the gamut, still a colour";
    // A grey typed in HSV keeps the typed hue for the owner.
    texts[H] = "200";
    texts[S] = "0";
    texts[V] = "50";
    const Typed grey = rules.ColourOf(kHsv, texts);
    EXPECT_EQ(grey.hue, 200.0f);
    EXPECT_LE(ChannelError(grey.colour, 0x808080), 1);
    EXPECT_EQ(InfoOf(A).min, -100);
    EXPECT_EQ(InfoOf(H).max, 359);
}

}  // namespace
