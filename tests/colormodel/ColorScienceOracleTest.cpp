// The shared colour maths against colorjs.io over a grid of colours: Lab
// (D50), OKLab, OKLCH, XYZ, WCAG, APCA, CIEDE2000 and the gamut mapping of
// OKLCH colours. colorjs_grid.mjs writes the reference lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ColorScience.h"
#include "Oracle.h"

using namespace colormath;

namespace {

uint32_t FromHex(const std::string& hex)
{
    const uint32_t v = uint32_t(std::stoul(hex, nullptr, 16));
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

std::string ModulesFolder()
{
    const char* folder = std::getenv("TINTONIA_NODE_ORACLES");
    return folder && *folder ? folder : "/usr/local/lib/tintonia-oracles/node_modules";
}

double HueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

struct Largest {
    double value = 0;
    std::string where;
    void Take(double d, const std::string& line)
    {
        if (d > value) {
            value = d;
            where = line;
        }
    }
};

TEST(ColorScienceOracle, AgreesWithColorjs)
{
    if (std::system("node --version > /dev/null 2>&1") != 0)
        ORACLE_MISSING("node is not installed");
    const std::string folder = ModulesFolder();
    if (FILE* probe = std::fopen((folder + "/colorjs.io/package.json").c_str(), "r"))
        std::fclose(probe);
    else
        ORACLE_MISSING("colorjs.io is not installed in " + folder + " (scripts/install-deps.sh installs it)");

    const std::string command = "node '" COLORJS_GRID "' '" + folder + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    ASSERT_EQ(pclose(pipe.release()), 0) << command;

    Largest lab, oklab, oklchHue, xyz, wcag, ratio, apca, de2000, mapped;
    int colours = 0, pairs = 0, maps = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "colour") {
            std::string hex;
            double ref[13];
            in >> hex;
            for (double& v : ref) in >> v;
            const uint32_t c = FromHex(hex);
            const Vec3 l = LabD50Of(c), o = OklabOf(c), h = OklchOf(c), x = XyzD65Of(c);
            for (int i = 0; i < 3; ++i) {
                lab.Take(std::fabs(l[i] - ref[i]), line);
                oklab.Take(std::fabs(o[i] - ref[3 + i]), line);
                xyz.Take(std::fabs(x[i] - ref[9 + i]), line);
            }
            if (ref[7] > 1e-4)
                oklchHue.Take(HueDistance(h[2], ref[8]), line);
            wcag.Take(std::fabs(WcagLuminance(c) - ref[12]), line);
            ++colours;
        } else if (kind == "pair") {
            std::string textHex, background;
            double refApca, refWcag, refDe;
            in >> textHex >> background >> refApca >> refWcag >> refDe;
            const uint32_t t = FromHex(textHex), b = FromHex(background);
            apca.Take(std::fabs(ApcaContrast(t, b) - refApca), line);
            ratio.Take(std::fabs(WcagRatio(t, b) - refWcag) / refWcag, line);
            de2000.Take(std::fabs(Ciede2000(LabD50Of(t), LabD50Of(b)) - refDe), line);
            ++pairs;
        } else if (kind == "map") {
            double l, c, h;
            std::string hex;
            in >> l >> c >> h >> hex;
            const uint32_t ours = ColourOfOklch({l, c, h}), theirs = FromHex(hex);
            double worst = 0;
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::fabs(double((ours >> shift) & 0xFF) - double((theirs >> shift) & 0xFF)));
            mapped.Take(worst, line);
            ++maps;
        }
    }
    ASSERT_GT(colours, 1000);
    ASSERT_GT(pairs, 1000);
    ASSERT_GT(maps, 100);
    std::printf("largest differences: Lab %.2g, OKLab %.2g, OKLCH hue %.2g deg, XYZ %.2g, WCAG luminance %.2g, "
                "WCAG ratio %.2g (relative), APCA Lc %.2g, CIEDE2000 %.2g, gamut-mapped bytes %.0f\n",
        lab.value, oklab.value, oklchHue.value, xyz.value, wcag.value, ratio.value, apca.value, de2000.value,
        mapped.value);
    // Both sides compute in doubles from the same published constants; what
    // is left is rounding, far below anything the fields show.
    EXPECT_LT(lab.value, 1e-6) << lab.where;
    EXPECT_LT(oklab.value, 1e-6) << oklab.where;
    EXPECT_LT(oklchHue.value, 1e-3) << oklchHue.where;
    EXPECT_LT(xyz.value, 1e-9) << xyz.where;
    // colorjs takes the ratio's luminance from its XYZ matrix (0.2126729 ...)
    // rather than WCAG's four-decimal weights: a few parts in ten thousand.
    EXPECT_LT(wcag.value, 1e-4) << wcag.where;
    EXPECT_LT(ratio.value, 1e-3) << ratio.where;
    EXPECT_LT(apca.value, 1e-6) << apca.where;
    // Its CIEDE2000 rounds an intermediate differently: millionths of a unit.
    EXPECT_LT(de2000.value, 1e-5) << de2000.where;
    // The binary search of the gamut mapping stops within 0.0001 of chroma:
    // a byte either way where the boundary falls between two.
    EXPECT_LE(mapped.value, 1) << mapped.where;
}

}  // namespace
