// tintonia-cli colour and contrast as a person runs them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// Exit status plus standard output and standard error merged in one string.
struct CliRun {
    int status = -1;
    std::string out;
};

// The status is -1 if popen fails or the tool does not exit normally. Standard input is /dev/null
// so nothing can wait for input.
CliRun RunCli(const std::string& arguments)
{
    CliRun run;
    const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli " + arguments + " 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char chunk[4096];
    std::size_t n;
    while (pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
    const int raw = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Each colour prints ten lines, and an empty line separates the colours.
TEST(ColourCommand, PrintsEachColourInEverySpace)
{
    // Lab and LCh as CSS lab() gives #3366CC (44.121 10.954 -59.086, chroma
    // 60.093 at 280.503), OKLCH 0.53248 0.16787 262.293; a grey has no chroma.
    const CliRun run = RunCli("colour 3366cc '#808080'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
        "#3366CC\nlab 44.12 10.95 -59.09\nlch 44.12 60.09 280.5\noklab 0.5325 -0.0225 -0.1663\n"
        "oklch 0.5325 0.1679 262.29\nrgb 51 102 204\nhsl 220 60 50\nhwb 220 20 20\n"
        "xyz-d65 0.1701 0.1457 0.5904\ncmyk 75 50 0 20\n"
        "\n#808080\nlab 53.59 0 0\nlch 53.59 0 0\noklab 0.5999 0 0\noklch 0.5999 0 0\nrgb 128 128 128\n"
        "hsl 0 0 50.2\nhwb 0 50.2 49.8\nxyz-d65 0.2052 0.2159 0.2351\ncmyk 0 0 0 49.8\n");
}

TEST(ColourCommand, ContrastGivesWcagAndApca)
{
    struct Case {
        const char* args;
        const char* out;
    } cases[] = {
        {"888888 FFFFFF", "wcag 3.54:1 large AA\napca Lc 63.06\n"},
        {"'#FFFFFF' '#000000'", "wcag 21.00:1 AAA\napca Lc -107.88\n"},
        {"767676 ffffff", "wcag 4.54:1 AA, large AAA\napca Lc 71.57\n"},
        {"777777 777777", "wcag 1.00:1 fail\napca Lc 0.00\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(std::string("contrast ") + c.args);
        EXPECT_EQ(run.status, 0) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
}

// Wrong argument counts, non-hex digits and three-digit shorthand are usage errors with status 2.
// The only '#' allowed in the output is the "#RRGGBB" hint; if neither appears, both finds give
// npos and the check still holds.
TEST(ColourCommand, BadColoursAreRefused)
{
    for (const char* args : {"colour", "colour 12345", "colour FFFFFF GGGGGG", "contrast FFFFFF", "contrast 000 FFFFFF",
             "contrast FFFFFF 000000 123456"}) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out.find("#"), run.out.find("#RRGGBB")) << args << ": nothing but the message\n" << run.out;
        EXPECT_NE(run.out.find("tintonia-cli"), std::string::npos) << args;
    }
}

}  // namespace
