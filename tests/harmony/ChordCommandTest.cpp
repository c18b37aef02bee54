/*
 * Runs the built tintonia-cli binary's chord subcommand as a child process and checks its combined
 * output and exit status. One test prints schemes and the chord list. One test exports a file and
 * compares it byte for byte with PaletteWriters::Aco output for the scheme it expects. One test
 * passes bad arguments and needs a nonzero status and a message fragment for each.
 */
#include "PaletteWriters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The shell gets the arguments unquoted, and 2>&1 folds error messages into the returned text. The
// status is the exit code, or -1 when the child did not exit normally.
std::string RunChord(const std::string& arguments, int* status)
{
    const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli chord " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(ChordCommand, PrintsTheSchemeOfAChord)
{
    int status = -1;
    EXPECT_EQ(RunChord("Major2nd --hue 0", &status), "#FF0000 C5\n#EAFF00 D5\n");
    EXPECT_EQ(status, 0);
    // Each line is "#RRGGBB", a space, then the note, so substr(7, 5) skips the seven-character
    // colour of the first line.
    const std::string major = RunChord("Major --hue 20 --count 3", &status);
    EXPECT_EQ(status, 0);
    // Base hue 20 lies nearer C# than C: the root sounds as C#.
    EXPECT_EQ(major.substr(7, 5), " C#5\n") << major;
    const std::string list = RunChord("--list", &status);
    EXPECT_EQ(status, 0);
    // rfind with position 0 can only match at the start, so this checks that the list begins with
    // that prefix.
    EXPECT_EQ(list.rfind("2 notes: Major2nd ", 0), 0u) << list;
}

TEST(ChordCommand, ExportsThroughThePaletteWriters)
{
    // The process id keeps the folder apart from other runs of the test at the same time.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tna-chord-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string out = (folder / "x.aco").string();
    int status = -1;
    RunChord("Major2nd --hue 0 --export " + out, &status);
    ASSERT_EQ(status, 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    FavoriteScheme scheme;
    // The literal is split so the hex escape ends before the following "C", which would otherwise
    // be read as another hex digit.
    scheme.name = "0\xCB\x9A"
                  "C-Major2nd";
    scheme.count = 2;
    // Red is in the low byte, so these are red and the yellow-green also printed by the first
    // test.
    scheme.colors = {0x0000FF, 0x00FFEA};
    EXPECT_EQ(bytes.str(), PaletteWriters::Aco({scheme}));
    std::filesystem::remove_all(folder);
}

TEST(ChordCommand, NamesWhatIsWrong)
{
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {{"NoSuchChord", "unknown chord 'NoSuchChord'"}, {"Major --hue 360", "--hue 360 is out of range"},
        {"Major --lightness -1", "--lightness -1 is out of range"}, {"Major --count 2", "unknown chord"},
        {"Major --saturation x", "wants a number"}, {"Major --export a.png", "extension"}};
    for (const auto& c : cases) {
        int status = 0;
        const std::string out = RunChord(c.arguments, &status);
        EXPECT_NE(status, 0) << c.arguments;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.arguments << ": " << out;
    }
}

}  // namespace
