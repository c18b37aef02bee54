// tintonia-cli colour HEX...: each colour in the colour spaces the colour
// fields and CSS use (Lab relative to D50, LCh, OKLab, OKLCH, RGB, HSL, HWB,
// XYZ D65, CMYK), a block of lines per colour.
//
// tintonia-cli contrast TEXT BACKGROUND: the WCAG 2 ratio with the levels it
// passes, and the APCA lightness contrast of the text on the background.

#include <cstdio>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "ColorSystem.h"
#include "ColourSpaces.h"
#include "SchemeRequest.h"
#include "Wcag.h"

namespace {

bool ParseColours(const char* command, int argc, char** argv, std::vector<uint32_t>& out)
{
    for (int i = 0; i < argc; ++i) {
        uint32_t colour = 0;
        if (!ParseHexColor(argv[i], colour)) {
            std::fprintf(stderr, "tintonia-cli %s: '%s' is not a colour (#RRGGBB or RRGGBB)\n", command, argv[i]);
            return false;
        }
        out.push_back(colour);
    }
    return true;
}

int RunColour(int argc, char** argv)
{
    std::vector<uint32_t> colours;
    if (argc < 1) {
        std::fprintf(stderr, "tintonia-cli colour: give at least one colour (#RRGGBB)\n");
        return 2;
    }
    if (!ParseColours("colour", argc, argv, colours))
        return 2;
    ColorSystem colors;
    std::string text;
    for (uint32_t c : colours) text += (text.empty() ? "" : "\n") + ColourSpaceLines(c, colors);
    std::fputs(text.c_str(), stdout);
    return 0;
}

int RunContrast(int argc, char** argv)
{
    std::vector<uint32_t> colours;
    if (argc != 2) {
        std::fprintf(stderr, "tintonia-cli contrast: give the text colour and the background colour (#RRGGBB)\n");
        return 2;
    }
    if (!ParseColours("contrast", argc, argv, colours))
        return 2;
    const double ratio = WcagContrastRatio(colours[0], colours[1]);
    std::printf("wcag %s %s\napca %s\n", WcagRatioText(ratio).c_str(), WcagMarksText(WcagMarksOf(ratio)).c_str(),
        ApcaText(ApcaLc(colours[0], colours[1])).c_str());
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Colour, "colour",
    "colour '#RRGGBB' ...   print each colour as CSS names it: lab (CIE L*a*b*, D50), lch, oklab and oklch (L 0..1), "
    "rgb, hsl, hwb, xyz-d65 (white Y = 1) and cmyk",
    RunColour);
TINTONIA_CLI_COMMAND(Contrast, "contrast",
    "contrast TEXT BACKGROUND   print the WCAG 2 contrast ratio of two colours (#RRGGBB) with the levels it passes, "
    "and the APCA lightness contrast Lc of the text on the background",
    RunContrast);
