#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

// The listing command shows each name table's first and last name and the
// chords of both chord files.
TEST(SetupList, ShowsTheEndsOfEveryTableAndTheChords)
{
    FILE* pipe = popen(TINTONIA_BIN_DIR "/tintonia-cli setup-list " TINTONIA_BIN_DIR "/SetUp", "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    const char* expected[] = {
        "Pantone  1002 names  first \"Yellow C\"  last \"877 C\"  values: 0",
        "NCS      1750 names  first \"S 0500-N\"  last \"S 8010-G90Y\"  values: 1750",
        "Toyo     1050 names  first \"0001pc*\"  last \"1050pc*\"  values: 0",
        "DIC      1280 names  first \"1p\"  last \"2638p\"  values: 0",
        "COS      1305 names  first \"R1-90020\"  last \"N-15\"  values: 1305",
        "palette A (block 6): 16 colours",
        "palette B (block 5): 256 colours",
        "2 notes, 18 chords: first Major2nd, last Perfect12th",
        "    Major2nd           0   60 ",
        "    Octave             0    0'",
        "3 notes, 8 chords: first Major, last Power5th",
    };
    for (const char* line : expected)
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n--- output:\n" << output;
}

namespace {

// Runs the tool with `arguments`; stdout and stderr together.
std::string RunCli(const std::string& arguments, int* status)
{
    FILE* pipe = popen((TINTONIA_BIN_DIR "/tintonia-cli " + arguments + " 2>&1").c_str(), "r");
    std::string output;
    if (!pipe) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

}  // namespace

// What the tool says to a user who asks for what is not there.
TEST(CliTool, MissingInputsAreNamedInTheSystemsWordsAndFail)
{
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("tintonia-setup-empty-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    struct Case {
        std::string arguments;
        const char* says;
    };
    const Case cases[] = {
        {"setup-list /nonexistent/SetUp", "no such folder, so no setup data"},
        {"setup-list " + empty.string(), "holds no setup data"},
        {"decode /nonexistent/in.mp3 /nonexistent/out.wav", "/nonexistent/in.mp3: No such file or directory"},
        {"analyse /nonexistent/in.wav", "/nonexistent/in.wav: No such file or directory"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string output = RunCli(c.arguments, &status);
        EXPECT_EQ(status, 1) << c.arguments << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.arguments << ": " << output;
        EXPECT_EQ(output.find("(-"), std::string::npos) << "no internal codes: " << output;
        EXPECT_EQ(output.find("0 bytes"), std::string::npos) << output;
    }
    std::filesystem::remove_all(empty);
}

TEST(CliTool, HelpLinesUpAndVersionPrints)
{
    int status = -1;
    EXPECT_EQ(RunCli("--version", &status), "tintonia-cli " TINTONIA_VERSION_TEXT "\n");
    EXPECT_EQ(status, 0);
    const std::string help = RunCli("--help", &status);
    EXPECT_EQ(status, 0);
    // Every command's description starts in the same column, on the command's
    // line or, after a long synopsis, on the next.
    std::istringstream lines(help.substr(help.find("commands:")));
    std::string line;
    std::getline(lines, line);
    std::size_t column = std::string::npos;
    int described = 0;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(' ');
        ASSERT_NE(first, std::string::npos) << line;
        std::size_t text = first;
        if (first == 2) {  // a synopsis, and perhaps its description
            const std::size_t gap = line.find("  ", 2);
            if (gap == std::string::npos)
                continue;
            text = line.find_first_not_of(' ', gap);
        }
        if (column == std::string::npos)
            column = text;
        EXPECT_EQ(text, column) << line;
        ++described;
    }
    EXPECT_GE(described, 5);
    EXPECT_LE(column, 46u);
}
