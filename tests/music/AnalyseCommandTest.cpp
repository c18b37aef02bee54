// tintonia-cli analyse on generated WAVE files.
#include <gtest/gtest.h>

#include "ToneWave.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kCli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";

// A file name of this process's own in the temporary folder.
std::string Temp(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

// Mono 16-bit WAVE of sines sharing amplitude 16384.
std::string WriteTone(const std::string& name, uint32_t rate, std::vector<double> hz, double seconds)
{
    const std::string path = Temp(name);
    WriteToneWave(path, rate, hz, seconds);
    return path;
}

// Runs the tool; what it writes to stderr goes to *errors when asked for.
std::vector<std::string> RunAnalyse(const std::string& arguments, int* status, std::string* errors = nullptr)
{
    const std::string errorPath = Temp("tna-analyse-errors.txt");
    FILE* pipe = popen((kCli + " analyse " + arguments + " 2>" + (errors ? errorPath : "/dev/null")).c_str(), "r");
    std::vector<std::string> lines;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
    const int raw = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (errors) {
        std::ifstream in(errorPath);
        errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove(errorPath);
    }
    return lines;
}

TEST(AnalyseCommand, ToneGivesItsColourEveryFrame)
{
    const std::string wav = WriteTone("tna-analyse-440.wav", 45056, {440}, 2.0);
    int status = 0;
    const auto lines = RunAnalyse(wav + " --every 100", &status);
    ASSERT_EQ(status, 0);
    ASSERT_GE(lines.size(), 15u) << "a frame per 100 ms tick once 8192 bytes have played";
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string time, colour, hz, level;
        in >> time >> colour >> hz >> level;
        EXPECT_EQ(colour, "#A300FF") << lines[i];
        EXPECT_EQ(hz, "440.0Hz");
    }
    const auto scheme = RunAnalyse(wav + " --scheme 3", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(scheme.size(), 1u);
    EXPECT_EQ(scheme[0].substr(0, 11), "#A300FF A4 ");
    std::filesystem::remove(wav);
}

// A source the tool was not built with (the tests' tone source, a plug-in in a
// folder of its own) analyses its files once TINTONIA_PLUGIN_PATH names that
// folder; without it the file is not one the tool can read.
TEST(AnalyseCommand, AFileOfAPlugInFromTheExtraFolderIsAnalysedThroughIt)
{
    const std::string tone = Temp("tna-analyse.tone");
    std::ofstream(tone) << "440\n";
    const std::string folder = std::string(TINTONIA_BIN_DIR) + "/tonetest";
    int status = 0;
    std::string errors;
    const auto lines = RunAnalyse(tone + " --every 100", &status, &errors);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(errors.find("not a WAVE, MPEG audio or MIDI file that can be read"), std::string::npos) << errors;

    ::setenv("TINTONIA_PLUGIN_PATH", folder.c_str(), 1);
    const auto frames = RunAnalyse(tone + " --every 100", &status);
    EXPECT_EQ(status, 0);
    const auto scheme = RunAnalyse(tone + " --scheme 1", &status);
    ::unsetenv("TINTONIA_PLUGIN_PATH");
    std::filesystem::remove(tone);
    ASSERT_GE(frames.size(), 25u) << "three seconds, a frame per 100 ms";
    for (const std::string& line : frames) {
        std::istringstream in(line);
        std::string time, colour, hz;
        in >> time >> colour >> hz;
        // 440 Hz lies in bin 20 of 21.5 Hz: the colour of 430.7 Hz, as the panel shows it.
        EXPECT_EQ(colour, "#8700F9") << line;
        EXPECT_EQ(hz, "430.7Hz") << line;
    }
    ASSERT_EQ(scheme.size(), 1u);
    EXPECT_EQ(scheme[0].substr(0, 11), "#A300FF A4 ");
}

TEST(AnalyseCommand, NotesAnalysisNamesTheFundamentalOfAHarmonicTone)
{
    // Four harmonics of 110 Hz at one level: Classic sees several voices, Notes
    // one voice, A2, in every frame.
    const std::string wav = WriteTone("tna-analyse-a2.wav", 48000, {110, 220, 330, 440}, 1.5);
    int status = 0;
    const auto lines = RunAnalyse(wav + " --every 100 --analysis notes", &status);
    ASSERT_EQ(status, 0);
    ASSERT_GE(lines.size(), 10u);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string time, colour, hz, level, more;
        in >> time >> colour >> hz >> level >> more;
        EXPECT_EQ(hz, "110.0Hz") << line;
        EXPECT_TRUE(more.empty()) << line;
    }
    const auto scheme = RunAnalyse(wav + " --analysis notes --scheme 2", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(scheme.size(), 1u);
    EXPECT_EQ(scheme[0].substr(8, 3), "A2 ");
    const auto classic = RunAnalyse(wav + " --analysis classic --scheme 3", &status);
    EXPECT_EQ(status, 0);
    EXPECT_GE(classic.size(), 2u) << "the partials are voices of their own";
    std::filesystem::remove(wav);
}

// The voices of every frame: frequency text and level, in the order printed.
std::vector<std::vector<std::pair<std::string, int>>> Voices(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::pair<std::string, int>>> frames;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string time, colour, hz;
        int level = 0;
        in >> time;
        frames.emplace_back();
        while (in >> colour >> hz >> level) frames.back().emplace_back(hz, level);
    }
    return frames;
}

TEST(AnalyseCommand, WiderSampleCodingsGiveTheVoicesOfSixteenBits)
{
    // Amplitude 1024 of 32768: loud enough for clean voices, below the level cap.
    const std::string reference = Temp("tna-analyse-16.wav");
    WriteToneWave(reference, 44100, {440}, 1.5, ToneFormat{16, false, 2, false, 1024});
    int status = 0;
    const auto expected = Voices(RunAnalyse(reference + " --every 100", &status));
    std::filesystem::remove(reference);
    ASSERT_EQ(status, 0);
    ASSERT_GE(expected.size(), 10u);
    ASSERT_EQ(expected[0].size(), 1u);
    EXPECT_EQ(expected[0][0].first, "430.7Hz") << "440 Hz lies in bin 20 of 21.5 Hz";
    EXPECT_LT(expected[0][0].second, 255);

    const struct {
        const char* name;
        ToneFormat format;
    } codings[] = {
        {"24-bit mono", {24, false, 1, false, 1024}},
        {"24-bit stereo", {24, false, 2, false, 1024}},
        {"32-bit stereo", {32, false, 2, false, 1024}},
        {"float stereo", {32, true, 2, false, 1024}},
        {"double stereo", {64, true, 2, false, 1024}},
        {"extensible 24-bit stereo", {24, false, 2, true, 1024}},
        {"extensible float mono", {32, true, 1, true, 1024}},
    };
    for (const auto& c : codings) {
        const std::string wav = Temp("tna-analyse-coding.wav");
        WriteToneWave(wav, 44100, {440}, 1.5, c.format);
        const auto frames = Voices(RunAnalyse(wav + " --every 100", &status));
        std::filesystem::remove(wav);
        ASSERT_EQ(status, 0) << c.name;
        ASSERT_EQ(frames.size(), expected.size()) << c.name;
        for (size_t f = 0; f < frames.size(); ++f) {
            ASSERT_EQ(frames[f].size(), expected[f].size()) << c.name << ", frame " << f;
            for (size_t v = 0; v < frames[f].size(); ++v) {
                EXPECT_EQ(frames[f][v].first, expected[f][v].first) << c.name << ", frame " << f;
                // Bits below the 16th that the 16-bit file rounded away: one step.
                EXPECT_NEAR(frames[f][v].second, expected[f][v].second, 1) << c.name << ", frame " << f;
            }
        }
    }
}

TEST(AnalyseCommand, ALawAndMuLawGiveTheToneOfSixteenBits)
{
    const std::string reference = Temp("tna-analyse-g711-16.wav");
    WriteToneWave(reference, 44100, {440}, 1.5, ToneFormat{16, false, 1, false, 1024});
    int status = 0;
    const auto expected = Voices(RunAnalyse(reference + " --every 100", &status));
    std::filesystem::remove(reference);
    ASSERT_EQ(status, 0);
    ASSERT_GE(expected.size(), 10u);

    const struct {
        const char* name;
        ToneFormat format;
    } codings[] = {
        {"A-law mono", {8, false, 1, false, 1024, 'A'}},
        {"µ-law stereo", {8, false, 2, false, 1024, 'u'}},
        {"extensible A-law stereo", {8, false, 2, true, 1024, 'A'}},
        {"extensible µ-law mono", {8, false, 1, true, 1024, 'u'}},
    };
    for (const auto& c : codings) {
        SCOPED_TRACE(c.name);
        const std::string wav = Temp("tna-analyse-g711.wav");
        WriteToneWave(wav, 44100, {440}, 1.5, c.format);
        const auto frames = Voices(RunAnalyse(wav + " --every 100", &status));
        const auto scheme = RunAnalyse(wav + " --scheme 1", &status);
        std::filesystem::remove(wav);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(frames.size(), expected.size());
        for (size_t f = 0; f < frames.size(); ++f) {
            ASSERT_FALSE(frames[f].empty()) << "frame " << f;
            EXPECT_EQ(frames[f][0], expected[f][0]) << "frame " << f;
            // The codings' quantisation noise (about 38 dB below a tone at this
            // level) may show as faint voices high up, never near the tone's level.
            for (size_t v = 1; v < frames[f].size(); ++v)
                EXPECT_LT(frames[f][v].second, expected[f][0].second / 3)
                    << "frame " << f << ": " << frames[f][v].first;
        }
        ASSERT_EQ(scheme.size(), 1u);
        EXPECT_EQ(scheme[0].substr(0, 11), "#A300FF A4 ");
    }
}

TEST(AnalyseCommand, ExportsTheSummaryAsAPalette)
{
    // 440 Hz and 1320 Hz (A4 and E6): two notes, the louder first.
    const std::string wav = WriteTone("tna-analyse-two.wav", 45056, {440, 1320}, 2.0);
    const std::string aco = Temp("tna-analyse-two.aco");
    std::filesystem::remove(aco);
    int status = 0;
    const auto lines = RunAnalyse(wav + " --scheme 2 --export " + aco, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 11), "#A300FF A4 ");
    EXPECT_EQ(lines[1].substr(0, 11), "#4FFF4C E6 ") << "the colour of the note itself, 1318.5 Hz";
    EXPECT_GT(std::filesystem::file_size(aco), 0u);

    const std::string one = WriteTone("tna-analyse-one.wav", 45056, {440}, 1.0);
    RunAnalyse(one + " --export " + aco, &status);
    EXPECT_EQ(status, 1) << "one colour makes no palette";
    std::filesystem::remove(aco);
    std::filesystem::remove(wav);
    std::filesystem::remove(one);
}

TEST(AnalyseCommand, RefusesBadArgumentsAndFiles)
{
    const std::string junk = Temp("tna-analyse-junk.wav");
    std::ofstream(junk) << "not sound";
    const struct {
        std::string arguments;
        int status;
    } cases[] = {
        {"", 2},
        {junk + " --every 0", 2},
        {junk + " --scheme x", 2},
        {junk + " --export out.unknown", 2},
        {junk + " --analysis", 2},
        {junk + " --analysis loud", 2},
        {junk, 1},
        {"/nonexistent/a.mp3", 1},
    };
    for (const auto& c : cases) {
        int status = 0;
        RunAnalyse(c.arguments, &status);
        EXPECT_EQ(status, c.status) << c.arguments;
    }
    std::filesystem::remove(junk);

    // A WAVE file that cannot be played is named with the WAVE reader's reason.
    const std::string absurd = Temp("tna-analyse-absurd.wav");
    WriteToneWave(absurd, 44100, {440}, 0.5);
    {
        std::fstream patch(absurd, std::ios::in | std::ios::out | std::ios::binary);
        patch.seekp(24);
        patch.write("\xFF\xFF\xFF\xFF", 4);  // the sample rate
    }
    int status = 0;
    std::string errors;
    EXPECT_TRUE(RunAnalyse(absurd, &status, &errors).empty());
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("sample rate of 4294967295 Hz cannot be played"), std::string::npos) << errors;
    std::filesystem::remove(absurd);

    // A sound shorter than one frame's look gives no frame; that is said, not printed as nothing.
    const std::string blip = WriteTone("tna-analyse-blip.wav", 44100, {440}, 0.02);
    EXPECT_TRUE(RunAnalyse(blip + " --scheme 3", &status, &errors).empty());
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("ends before its first frame"), std::string::npos) << errors;
    std::filesystem::remove(blip);

    // Silence has no voices to sum up: asked for a scheme, the tool says so
    // (the piece was read: no failure).
    const std::string silence = WriteTone("tna-analyse-silence.wav", 44100, {}, 1.0);
    EXPECT_TRUE(RunAnalyse(silence + " --scheme 3", &status, &errors).empty());
    EXPECT_EQ(status, 0);
    EXPECT_NE(errors.find("no voices were heard, so there is no scheme"), std::string::npos) << errors;
    std::filesystem::remove(silence);
}

// Half a second of a 440 Hz tone as 24-bit mono PCM, whose bytes once opened as
// free-format MPEG; behind a WAVE header with the given fields when `channels` is
// not 0, else headerless.
void WriteTonePcm(const std::string& path, uint16_t channels, uint32_t rate, uint16_t align)
{
    std::string data;
    for (int i = 0; i < 22050; ++i) {
        const int32_t v = static_cast<int32_t>(12000 * std::sin(2 * M_PI * 440 * i / 44100.0)) * 256;
        for (int b = 0; b < 3; ++b) data += static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
    }
    std::string head;
    auto put = [&](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) head += static_cast<char>(v >> (8 * b));
    };
    if (channels != 0) {
        head = "RIFF";
        put(uint32_t(36 + data.size()), 4);
        head += "WAVEfmt ";
        put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * align, 4), put(align, 2), put(24, 2);
        head += "data";
        put(uint32_t(data.size()), 4);
    }
    std::ofstream(path, std::ios::binary) << head << data;
}

// A file whose header says WAVE is judged by the WAVE reader alone, whatever its
// name, and its reason is the one given; a headerless tone is no MPEG audio either.
TEST(AnalyseCommand, AWaveFileIsJudgedByTheWaveReaderAlone)
{
    const struct {
        const char* name;
        uint16_t channels;
        uint32_t rate;
        uint16_t align;
        const char* says;
    } cases[] = {
        {"channels.wav", 65535, 44100, 3, "WAVE file with 65535 channels cannot be played"},
        {"channels.mp3", 65535, 44100, 3, "WAVE file with 65535 channels cannot be played"},
        {"rate.mp3", 1, 0, 3, "WAVE format with zero channels, rate, bits per sample or block alignment"},
        {"align.wav", 1, 44100, 0, "WAVE format with zero channels, rate, bits per sample or block alignment"},
        {"headerless.mp3", 0, 0, 0, "not a WAVE, MPEG audio or MIDI file that can be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(std::string("tna-analyse-") + c.name);
        WriteTonePcm(path, c.channels, c.rate, c.align);
        int status = 0;
        std::string errors;
        EXPECT_TRUE(RunAnalyse(path + " --scheme 2", &status, &errors).empty());
        EXPECT_EQ(status, 1);
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        std::filesystem::remove(path);
    }
}

}  // namespace
