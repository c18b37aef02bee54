/*
 * Runs the built tintonia-cli as a child process through popen and checks what it prints and how
 * it exits: the listing of the shipped setup folder, the messages for missing inputs, the help and
 * version text, and the reports for damaged copies of the setup files. RunCli is the shared path
 * for all tests but the first: it joins the error stream to the output in the shell command and
 * turns pclose's wait status into an exit code. Folders a test makes carry the process id in their
 * name, so two test processes running at once do not share one. Most checks look for a piece of
 * text anywhere in the output, so extra lines and their order are free.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>

// The listing command shows each name table's first and last name and the
// chords of both chord files.
TEST(SetupList, ShowsTheEndsOfEveryTableAndTheChords)
{
    // TINTONIA_BIN_DIR is pasted in as a string literal, so the whole command is one literal; only
    // the output stream is read here, and error text goes to the test's own stream.
    FILE* pipe = popen(TINTONIA_BIN_DIR "/tintonia-cli setup-list " TINTONIA_BIN_DIR "/SetUp", "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // fread returns 0 at the end of the output or on an error, so the loop below keeps appending
    // 4096-byte chunks until the tool closes its output.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose waits for the tool and gives its wait status, which is 0 only when it exited normally
    // with code 0.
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
    // Each line must appear somewhere in the output; on a miss the whole output is printed to show
    // what came instead.
    for (const char* line : expected)
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n--- output:\n" << output;
}

namespace {

// Runs the tool with `arguments`; stdout and stderr together.
std::string RunCli(const std::string& arguments, int* status)
{
    // The shell reads "2>&1" and sends the tool's error stream into the same pipe, so error
    // messages are part of the returned text.
    FILE* pipe = popen((TINTONIA_BIN_DIR "/tintonia-cli " + arguments + " 2>&1").c_str(), "r");
    std::string output;
    // When the shell cannot be started, status is -1, which no exit code can equal since
    // WEXITSTATUS gives 0 to 255, and the text is empty.
    if (!pipe) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // raw is a wait status, not an exit code; a tool ended by a signal is not WIFEXITED and also
    // reports -1.
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

}  // namespace

// What the tool says to a user who asks for what is not there.
TEST(CliTool, MissingInputsAreNamedInTheSystemsWordsAndFail)
{
    // An existing but empty folder, so that "holds no setup data" is told apart from a folder that
    // is not there at all.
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
        // Each missing input must end the tool with exit code 1, neither success nor a crash,
        // which would give -1.
        EXPECT_EQ(status, 1) << c.arguments << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.arguments << ": " << output;
        // The text must hold no "(-", which the failure message calls an internal code.
        EXPECT_EQ(output.find("(-"), std::string::npos) << "no internal codes: " << output;
        // Nor may any of these messages speak of "0 bytes".
        EXPECT_EQ(output.find("0 bytes"), std::string::npos) << output;
    }
    std::filesystem::remove_all(empty);
}

TEST(CliTool, HelpLinesUpAndVersionPrints)
{
    int status = -1;
    // rfind with position 0 can only match at the start, so this is a starts-with test: first the
    // name and version, then the licence line.
    EXPECT_EQ(
        RunCli("--version", &status).rfind("tintonia-cli " TINTONIA_VERSION_TEXT "\nLicence: GPL-3.0-or-later", 0), 0u);
    EXPECT_EQ(status, 0);
    const std::string help = RunCli("--help", &status);
    EXPECT_EQ(status, 0);
    // Every command's description starts in the same column, on the command's
    // line or, after a long synopsis, on the next.
    std::istringstream lines(help.substr(help.find("commands:")));
    std::string line;
    // This first read takes the "commands:" line itself, so the loop starts at the first command.
    std::getline(lines, line);
    std::size_t column = std::string::npos;
    int described = 0;
    while (std::getline(lines, line)) {
        // Any empty or all-space line fails at once, so the commands section must run to the end
        // of the help text without one.
        const std::size_t first = line.find_first_not_of(' ');
        ASSERT_NE(first, std::string::npos) << line;
        std::size_t text = first;
        // A line indented by exactly two spaces is a synopsis. If a two-space gap follows in it,
        // the description starts at the next non-space, e.g. "  analyse IN    Reads..." gives the
        // column of "Reads"; with no gap the description is on the next, deeper line, measured by
        // its first non-space.
        if (first == 2) {  // a synopsis, and perhaps its description
            const std::size_t gap = line.find("  ", 2);
            if (gap == std::string::npos)
                continue;
            text = line.find_first_not_of(' ', gap);
        }
        // The first described line sets the column every later one must match.
        if (column == std::string::npos)
            column = text;
        EXPECT_EQ(text, column) << line;
        ++described;
    }
    // At least five descriptions, and that column no further right than 46.
    EXPECT_GE(described, 5);
    EXPECT_LE(column, 46u);
}

// A damaged setup file is named with its fault and the command fails, while
// what can be read is still listed.
TEST(SetupList, DamagedFilesAreReportedAsErrors)
{
    namespace fs = std::filesystem;
    const fs::path good = TINTONIA_BIN_DIR "/SetUp";
    const fs::path dir = fs::temp_directory_path() / ("tintonia-setup-damaged-" + std::to_string(::getpid()));
    struct Case {
        const char* file;
        std::function<void(std::string&)> damage;
        const char* says;
    };
    // Each case damages one file one way and names a piece of its expected message: cutting 5
    // bytes, appending "junk" (4 bytes), overwriting the first and fourth bytes, setting the first
    // byte to 9, halving the file, appending three zero bytes, or emptying it.
    const Case cases[] = {
        {"ColorSystem.csd", [](std::string& b) { b.resize(b.size() - 5); }, "bytes its counts need"},
        {"ColorSystem.csd", [](std::string& b) { b += "junk"; }, "4 bytes after the last block"},
        {"ColorSystem.csd", [](std::string& b) { b[0] = char(0xFF), b[3] = char(0x7F); }, "block 0 claims"},
        {"Consona.csd", [](std::string& b) { b[0] = 9; }, "note count 9 outside 2..7 at offset 0"},
        {"Consona.csd", [](std::string& b) { b.resize(b.size() / 2); }, "cut short"},
        {"Chord.csd", [](std::string& b) { b += std::string(3, '\0'); }, "3 bytes after the group of 7 notes"},
        {"Chord.csd", [](std::string& b) { b.clear(); }, "no group of 3 notes"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh folder with good copies of all three files, so exactly one
        // file is damaged at a time.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* name : {"ColorSystem.csd", "Consona.csd", "Chord.csd"}) fs::copy_file(good / name, dir / name);
        std::string bytes;
        {
            std::ifstream in(dir / c.file, std::ios::binary);
            // The file is read whole in binary mode, so zero bytes and every byte value come
            // through unchanged.
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        // The temporary stream is destroyed, flushing and closing the file, at the end of this
        // statement, before the tool reads it.
        std::ofstream(dir / c.file, std::ios::binary | std::ios::trunc) << bytes;
        int status = 0;
        const std::string output = RunCli("setup-list " + dir.string(), &status);
        EXPECT_EQ(status, 1) << c.file << ": " << c.says;
        // The error line names the command and the full path of the damaged file.
        const std::string line = "setup-list: " + (dir / c.file).string();
        EXPECT_NE(output.find(line), std::string::npos) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.says << "\n" << output;
        // The listing still reaches the colour name tables, though the exit code is 1.
        EXPECT_NE(output.find("Colour name tables"), std::string::npos) << "the rest is still listed";
    }
    fs::remove_all(dir);
}
