/*
 * Runs the tintonia-cli scheme subcommand through a shell and checks its exit status and text
 * output, both against fixed strings and against what SchemePanelLogic shows for the same colours
 * and actions. RunScheme merges standard error into the captured text, so error messages can be
 * searched the same way as normal output.
 */
#include <functional>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "ContrastFixture.h"
#include "SchemeRequest.h"

namespace {

const std::string kCli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";

std::string RunScheme(const std::string& arguments, int* status)
{
    std::string out;
    // The arguments go through the shell, which is why colour lists are single-quoted: a word
    // starting with # would otherwise begin a shell comment.
    FILE* pipe = popen((kCli + " scheme " + arguments + " 2>&1").c_str(), "r");
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // -1 stands for a pipe that could not be opened or a process that did not exit normally.
    const int raw = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(SchemeCommand, PrintsLuminanceOnTheDefaultMonitor)
{
    int status = -1;
    const std::string out = RunScheme("'#FF0000,#00FF00'", &status);
    EXPECT_EQ(status, 0) << out;
    // Each line gives the hex colour, its luminance and its contrast ratio to the first colour, so
    // the first line shows 1.00:1.
    EXPECT_EQ(out, "#FF0000  Y 23.93  1.00:1\n#00FF00  Y 66.07  2.91:1\n");
}

class SchemeCommandPanel : public ::testing::Test, public ContrastFixture { };

// The command and the panel give the same colours for the same positions.
TEST_F(SchemeCommandPanel, SameColoursAsThePanel)
{
    struct Case {
        std::string args;
        std::function<void(SchemePanelLogic&)> act;
    };
    // Each case pairs the command-line options with the panel actions that should give the same
    // colours.
    const Case cases[] = {
        {"--contrast 0", [](SchemePanelLogic& p) { p.SetAutoContrast(true); }},
        {"--contrast 3",
            [](SchemePanelLogic& p) {
                p.SetAutoContrast(true);
                for (int i = 0; i < 3; ++i) p.ClickPlus();
            }},
        {"--contrast -2",
            [](SchemePanelLogic& p) {
                p.SetAutoContrast(true);
                p.ClickMinus();
                p.ClickMinus();
            }},
        {"--luminance 7", [](SchemePanelLogic& p) { p.MoveLuminance(7); }},
        {"--saturation 3", [](SchemePanelLogic& p) { p.MoveSaturation(3); }},
        {"--quantise web", [](SchemePanelLogic& p) { p.ChooseQuantize(0); }},
        {"--simulate deuteranopia", [](SchemePanelLogic& p) { p.ChooseVision(VisionDeficiency::Deuteranopia); }},
        {"--simulate tritan --severity 60",
            [](SchemePanelLogic& p) {
                p.ChooseVision(VisionDeficiency::Tritanopia);
                p.ChooseSeverity(60);
            }},
    };
    // The same four colours as the SetScheme call below, in hex for the command line.
    const std::string scheme = "'#A05050,#50A050,#303070,#D0D080'";
    for (const Case& c : cases) {
        SetScheme({Rgb(0xA0, 0x50, 0x50), Rgb(0x50, 0xA0, 0x50), Rgb(0x30, 0x30, 0x70), Rgb(0xD0, 0xD0, 0x80)});
        SchemePanelLogic panel(colors, monitor, &tables, state);
        // The panel must be told the colour count before any action is replayed on it.
        panel.OnSchemeChanged(4);
        c.act(panel);
        const SchemeColors shown = panel.Displayed();
        int status = -1;
        const std::string out = RunScheme(scheme + " " + c.args, &status);
        ASSERT_EQ(status, 0) << c.args << ": " << out;
        std::string expected;
        for (int i = 0; i < 4; ++i) expected += HexColor(shown[i]) + "  ";
        std::string got;
        size_t pos = 0;
        // Takes the first seven characters of each of the first four lines, which is the hex code
        // each line starts with.
        for (int i = 0; i < 4; ++i, pos = out.find('\n', pos) + 1) got += out.substr(pos, 7) + "  ";
        EXPECT_EQ(got, expected) << c.args << "\n" << out;
    }
}

TEST(SchemeCommand, MarksConfusedPairsAndPrintsTheMatrix)
{
    int status = -1;
    std::string out = RunScheme("'#C82828,#5A8C28,#1E3CDC' --simulate deutan", &status);
    EXPECT_EQ(status, 0) << out;
    // The command numbers colours from 1: the red and the olive green, confused for deuteranopes
    // in the panel test, mark each other.
    EXPECT_NE(out.find("  confusable with 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  confusable with 1\n"), std::string::npos) << out;
    // The same blue and violet as the distinguishable-variants test, with the same +5° turn
    // expected.
    out = RunScheme("'#0053FF,#5E00FF' --simulate deutan --severity 100 --fix", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("variants without confused pairs:\n  turn +5\xC2\xB0  #003EFF,#7300FF\n"), std::string::npos)
        << out;
    // Red and white stay apart at severity 60, so there is nothing to fix.
    out = RunScheme("'#FF0000,#FFFFFF' --simulate deutan --severity 60 --fix", &status);
    EXPECT_NE(out.find("\nno confused pairs\n"), std::string::npos) << out;
    out = RunScheme("'#777777,#000000' --matrix", &status);
    EXPECT_EQ(status, 0) << out;
    // The matrix adds white and black after the scheme, as ContrastMatrix does.
    EXPECT_NE(out.find("#777777 1.00 -        4.69 AA       4.48 AA-large 4.69 AA\n"), std::string::npos) << out;
    EXPECT_NE(out.find("#FFFFFF 4.48 AA-large 21.00 AAA     1.00 -        21.00 AAA\n"), std::string::npos) << out;
    // APCA beside it, text in the row on the column's colour, with its sign.
    EXPECT_NE(out.find("\nAPCA: the row's colour as text on the column's colour\n"), std::string::npos) << out;
    EXPECT_NE(out.find("#000000 Lc 33.0       Lc 0.0        Lc 106.0      Lc 0.0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("#FFFFFF Lc -76.6      Lc -107.9     Lc 0.0        Lc -107.9\n"), std::string::npos) << out;
}

TEST(SchemeCommand, NamesInASystemOrSaysItHasNoValues)
{
    int status = -1;
    std::string out = RunScheme("'#FF0000,#00FF00' --name ncs", &status);
    EXPECT_EQ(status, 0) << out;
    // Two colours with an NCS name each must both print a name.
    EXPECT_NE(out.find("  S "), std::string::npos) << out;  // NCS names start "S "
    out = RunScheme("'#FF0000,#00FF00' --name pantone", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Pantone has no colour values shipped"), std::string::npos) << out;
}

TEST(SchemeCommand, ErrorsNameTheBadArgument)
{
    struct Case {
        const char* args;
        const char* named;
    };
    // Each bad input must exit non-zero with a message that quotes the offending part, including a
    // missing value, two exclusive options and an empty scheme.
    const Case cases[] = {
        {"'#FF0000,#GG0000'", "#GG0000"},
        {"'#FF0000'", "takes 2 to 7"},
        {"'#FF0000,#00FF00' --contrast 9", "--contrast 9"},
        {"'#FF0000,#00FF00' --luminance 50", "--luminance 50"},
        {"'#FF0000,#00FF00' --quantise gif", "--quantise 'gif'"},
        {"'#FF0000,#00FF00' --name munsell", "--name 'munsell'"},
        {"'#FF0000,#00FF00' --simulate achromatopsia", "--simulate 'achromatopsia'"},
        {"'#FF0000,#00FF00' --contrast", "--contrast needs a value"},
        {"'#FF0000,#00FF00' --simulate deutan --severity 120", "--severity '120'"},
        {"'#FF0000,#00FF00' --bogus 1", "--bogus"},
        {"'#FF0000,#00FF00' --contrast 1 --luminance 2", "--contrast cannot"},
        {"", "no scheme"},
    };
    for (const Case& c : cases) {
        int status = -1;
        const std::string out = RunScheme(c.args, &status);
        EXPECT_NE(status, 0) << c.args;
        EXPECT_NE(out.find(c.named), std::string::npos) << c.args << ": " << out;
    }
}

}  // namespace
