/*
 * Runs tintonia-cli analyse on small MIDI files built with the smf helpers and checks its stdout
 * lines, exit status and, where it matters, stderr. Analyse only pipes stdout; AnalyseWithErrors
 * adds a 20-second limit and keeps stderr from a temporary file. Each test writes its song to a
 * per-process path in the test temporary directory, overwrites it for each case and removes it at
 * the end. The tests cover the frame and beat lines, the --scheme output, songs whose rests or
 * notes last weeks, the reader's error messages, and drums kept out of the scheme.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SmfBuilder.h"

namespace {

// Each line keeps its trailing newline, and a line longer than 4095 characters arrives as several
// entries. *status is the exit code after a normal exit, otherwise -1 (the tool was killed, or
// popen failed).
std::vector<std::string> Analyse(const std::string& arguments, int* status)
{
    const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli analyse " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
    // pclose waits for the tool to finish, so the status covers the whole run, not just the output
    // read so far.
    const int raw = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return lines;
}

// Runs the tool with a time limit; what it writes to stderr goes to *errors.
std::vector<std::string> AnalyseWithErrors(const std::string& arguments, int* status, std::string* errors)
{
    // The process id in the name keeps parallel test processes from sharing one error file.
    const std::string errorPath = testing::TempDir() + "/analyse-errors-" + std::to_string(getpid()) + ".txt";
    // When the limit is reached, timeout ends the tool and exits with 124, so a hang shows up as a
    // wrong status rather than a stuck test.
    const std::string command =
        "timeout 20 " + std::string(TINTONIA_BIN_DIR) + "/tintonia-cli analyse " + arguments + " 2>" + errorPath;
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
    const int raw = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read only after pclose, so the tool has finished writing its errors.
    std::ifstream in(errorPath);
    errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errorPath);
    return lines;
}

TEST(AnalyseMidi, ANoteGivesItsColourAtEveryBeatWhileItSounds)
{
    const std::string path = testing::TempDir() + "/analyse-a4-" + std::to_string(getpid()) + ".mid";
    smf::Write(path, smf::HeldA4());
    int status = 0;
    const auto lines = Analyse(path, &status);
    ASSERT_EQ(status, 0);
    // A note sounding with nothing else happening gives one frame line, then one summary line for
    // the repeating beats, then a bare time with no colour once the note is released.
    ASSERT_EQ(lines.size(), 3u) << "the note's frame, the beats at 0.5, 1 and 1.5 s that repeat it, its end";
    std::istringstream in(lines[0]);
    std::string time, colour, hz, level;
    in >> time >> colour >> hz >> level;
    EXPECT_EQ(time, "0.000");
    EXPECT_EQ(colour, "#A300FF") << lines[0];
    EXPECT_EQ(hz, "440.0Hz");
    EXPECT_EQ(lines[1], "0.500 unchanged until 2.000 (3 beats)\n");
    EXPECT_EQ(lines[2], "2.000\n") << "released at 2 s: no voice";
    const auto scheme = Analyse(path + " --scheme 1", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(scheme.size(), 1u);
    EXPECT_EQ(scheme[0].substr(0, 11), "#A300FF A4 ");
    // An SMF division with its top bit set is an SMPTE time division, which analyse rejects with
    // status 1 and no output.
    smf::Write(path, smf::File({smf::Track().End()}, 0xE728));
    EXPECT_TRUE(Analyse(path, &status).empty());
    EXPECT_EQ(status, 1) << "SMPTE time division";
    std::filesystem::remove(path);
}

TEST(AnalyseMidi, ALongRestOrALongNoteFinishesAtOnce)
{
    // 44 bytes: the slowest tempo, one tick per quarter and the largest delta time
    // put a note about 50 days in, at the end of the millisecond clock.
    smf::Track t;
    t.Tempo(0, 0xFFFFFF).Event(0x0FFFFFFF, {0x90, 69, 127}).Event(0, {0x80, 69, 0}).End();
    const smf::Bytes bytes = smf::File({t}, 1, 0);
    // The byte count pins the file layout, so any change to the builder shows up here before the
    // timing checks.
    ASSERT_EQ(bytes.size(), 44u);
    const std::string path = testing::TempDir() + "/analyse-rest-" + std::to_string(getpid()) + ".mid";
    smf::Write(path, bytes);
    int status = 0;
    std::string errors;
    const auto start = std::chrono::steady_clock::now();
    const auto lines = AnalyseWithErrors(path, &status, &errors);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status, 0) << errors;
    // The 5-second bound is well under the 20-second timeout, so slow stepping fails this check
    // instead of ending in a timeout.
    EXPECT_LT(seconds, 5.0) << "stepping through the rest a millisecond at a time takes minutes";
    ASSERT_FALSE(lines.empty());
    // Nothing sounds at time 0 during the rest, so the first line is a bare time with no colour.
    EXPECT_EQ(lines.front(), "0.000\n");

    // The same note held through those 50 days: a quarter of 16.8 s gives
    // 256000 beats that repeat one frame, summed up at once.
    smf::Track held;
    held.Tempo(0, 0xFFFFFF).Event(0, {0x90, 69, 127}).Event(0x0FFFFFFF, {0x80, 69, 0}).End();
    smf::Write(path, smf::File({held}, 1, 0));
    const auto heldStart = std::chrono::steady_clock::now();
    const auto scheme = AnalyseWithErrors(path + " --scheme 1", &status, &errors);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - heldStart).count(), 5.0);
    EXPECT_EQ(status, 0) << errors;
    ASSERT_EQ(scheme.size(), 1u);
    EXPECT_EQ(scheme[0].substr(0, 11), "#A300FF A4 ");

    // 37 bytes at the usual tempo: the note's frame, then one line for the
    // millions of beats that repeat it, however long they last.
    smf::Track usual;
    // With no Tempo event, the standard tempo of 500000 µs per quarter applies: 268435455 ticks at
    // 96 per quarter is about 2.8 million quarters.
    usual.Event(0, {0x90, 69, 127}).Event(0x0FFFFFFF, {0x80, 69, 0}).End();
    const smf::Bytes small = smf::File({usual}, 96, 0);
    ASSERT_EQ(small.size(), 37u);
    smf::Write(path, small);
    const auto frames = AnalyseWithErrors(path, &status, &errors);
    EXPECT_EQ(status, 0) << errors;
    ASSERT_GE(frames.size(), 2u);
    // A third line is allowed, for the release.
    EXPECT_LE(frames.size(), 3u);
    EXPECT_EQ(frames[0].substr(0, 13), "0.000 #A300FF");
    EXPECT_NE(frames[1].find(" unchanged until "), std::string::npos) << frames[1];
    EXPECT_NE(frames[1].find(" beats)"), std::string::npos) << frames[1];
    std::filesystem::remove(path);
}

TEST(AnalyseMidi, TheReadersReasonReachesTheUser)
{
    smf::Bytes cut = smf::HeldA4();
    // Dropping the last 3 bytes cuts the end-of-track event off partway; the note before it still
    // plays, which gives the 3 lines expected below.
    cut.resize(cut.size() - 3);  // the end-of-track event runs past the file
    smf::Bytes badHeader = smf::HeldA4();
    // Bytes 4 to 7 are the big-endian MThd length, so this makes the length 5.
    badHeader[7] = 5;  // a header length of 5
    const struct {
        const char* what;
        smf::Bytes file;
        int status;
        const char* says;
        std::size_t lines;
    } cases[] = {
        {"a song cut short plays what is there", cut, 0, "cut short by the end of the file", 3},
        {"a damaged header", badHeader, 1, "no 6-byte MThd header", 0},
        {"SMPTE time", smf::File({smf::Track().End()}, 0xE728), 1, "SMPTE", 0},
    };
    const std::string path = testing::TempDir() + "/analyse-reason-" + std::to_string(getpid()) + ".mid";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        smf::Write(path, c.file);
        int status = 0;
        std::string errors;
        const auto lines = AnalyseWithErrors(path, &status, &errors);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        // The message must not mention WAVE.
        EXPECT_EQ(errors.find("WAVE"), std::string::npos) << errors;
        EXPECT_EQ(lines.size(), c.lines);
    }
    std::filesystem::remove(path);
}

TEST(AnalyseMidi, TheSchemeLeavesTheDrumsOut)
{
    // Bass drum and snare (keys 36 and 38 on channel 10) on every quarter for two bars.
    smf::Track drums;
    drums.Tempo(0, 500000);
    for (int i = 0; i < 8; ++i)
        drums.Event(0, {0x99, std::uint8_t(i % 2 ? 38 : 36), 127}).Event(480, {0x89, std::uint8_t(i % 2 ? 38 : 36), 0});
    drums.End();
    smf::Track melody;
    // The A4 is held for 480 × 8 ticks, as long as all eight drum hits.
    melody.Event(0, {0x90, 69, 100}).Event(480 * 8, {0x80, 69, 0}).End();
    const std::string path = testing::TempDir() + "/analyse-drums-" + std::to_string(getpid()) + ".mid";
    const struct {
        const char* what;
        smf::Bytes file;
        std::vector<std::string> scheme;
    } cases[] = {
        {"drums alone", smf::File({drums}), {}},
        {"drums and a melody", smf::File({drums, melody}), {"#A300FF A4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        smf::Write(path, c.file);
        int status = 0;
        std::string errors;
        const auto lines = AnalyseWithErrors(path + " --scheme 3", &status, &errors);
        EXPECT_EQ(status, 0) << errors;
        ASSERT_EQ(lines.size(), c.scheme.size());
        // The first 10 characters cover the colour and the note name, e.g. "#A300FF A4".
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 10), c.scheme[i]);
        const auto frames = AnalyseWithErrors(path, &status, &errors);
        EXPECT_GE(frames.size(), 8u);
        // At least 8 frame lines, and a first line of 20 or more characters, show that the drums
        // are still analysed even though the scheme leaves them out.
        EXPECT_GE(frames.front().size(), 20u) << "the frames still show the drums: " << frames.front();
    }
    std::filesystem::remove(path);
}

}  // namespace
