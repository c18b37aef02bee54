// tintonia-cli listen with SDL's disk audio driver as the sound input: the raw
// samples of a file arrive at real-time pace, as from a microphone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ToneWave.h"

namespace {

// The tool is run from the build's bin folder, the same one the other tests use.
const std::string kCli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";

std::string Temp(const std::string& name)
{
    // The process id in the name keeps parallel test runs from sharing files.
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

// A 440 Hz sine as a WAVE file and as the raw 16-bit stereo 44.1 kHz samples
// the disk driver hands over (the WAVE file's data chunk).
struct Tone {
    std::string wave = Temp("listen-440.wav");
    std::string raw = Temp("listen-440.raw");
    explicit Tone(double seconds)
    {
        // The tone is 44.1 kHz 16-bit stereo, matching the format the listen run must report on
        // stderr below.
        WriteToneWave(wave, 44100, {440.0}, seconds, ToneFormat{16, false, 2});
        std::ifstream in(wave, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first 44 bytes are dropped, so raw holds only what follows the WAVE header.
        std::ofstream(raw, std::ios::binary) << bytes.substr(44);
    }
    ~Tone()
    {
        std::filesystem::remove(wave);
        std::filesystem::remove(raw);
    }
};

std::vector<std::string> RunTool(const std::string& command, int* status, std::string* errors)
{
    const std::string errorPath = Temp("listen-errors.txt");
    // popen reads only stdout, so stderr goes to a file that is read back after the tool exits.
    FILE* pipe = popen((command + " 2>" + errorPath).c_str(), "r");
    std::vector<std::string> lines;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
    const int raw = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errorPath);
    errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errorPath);
    return lines;
}

std::string Listen(const std::string& input, const std::string& arguments)
{
    // The environment assignments go before the command in the shell line, so only this run of the
    // tool gets the disk driver and its input file.
    return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN=" + input + " " + kCli + " listen " + arguments;
}

// The loudest voice's colour of each frame line ("0.300 #RRGGBB 440.0Hz 9 ...").
std::map<std::string, int> LeadColours(const std::vector<std::string>& lines)
{
    std::map<std::string, int> colours;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string time, colour;
        // A line is counted only if it has at least two words, and the second word is the colour.
        // With a stray line of one word, the map cannot gain an empty key.
        if (in >> time >> colour)
            colours[colour] += 1;
    }
    return colours;
}

TEST(ListenCommand, A440HzToneAtTheInputHasTheAnalysersColourOf440Hz)
{
    const Tone tone(2.0);
    int status = 0;
    std::string errors;
    // Analysing the WAVE file every 100 ms gives the reference colour that the live run must
    // match.
    const auto reference = LeadColours(RunTool(kCli + " analyse " + tone.wave + " --every 100", &status, &errors));
    ASSERT_EQ(status, 0) << errors;
    ASSERT_EQ(reference.size(), 1u) << "the file analysis gives one colour for the tone";
    const std::string colour = reference.begin()->first;

    const auto lines = RunTool(Listen(tone.raw, "--seconds 1 --every 100"), &status, &errors);
    ASSERT_EQ(status, 0) << errors;
    EXPECT_NE(errors.find("44100 Hz, 2 channels"), std::string::npos) << errors;
    // One second at one line per 100 ms gives about 10 lines, so 8 to 10 allows for timing at the
    // start and end.
    ASSERT_GE(lines.size(), 8u) << "about one line per 100 ms";
    ASSERT_LE(lines.size(), 10u);
    const auto heard = LeadColours(lines);
    ASSERT_TRUE(heard.count(colour)) << "no frame of " << colour;
    EXPECT_GE(heard.at(colour), 6) << "most frames are the tone's colour";
    std::istringstream last(lines.back());
    std::string time, lead;
    double hz = 0;
    last >> time >> lead >> hz;
    // The tolerance is 44100 / 2048, about 21.5 Hz, the width of one bin of a 2048-point
    // transform.
    EXPECT_NEAR(hz, 440, 44100.0 / 2048) << "within a bin of the transform: " << lines.back();

    // The summing up names the same note in the same colour as for the file, in
    // either analysis.
    for (const std::string analysis : {"classic", "notes"}) {
        const std::string options = " --scheme 1 --analysis " + analysis;
        const auto expected = RunTool(kCli + " analyse " + tone.wave + options, &status, &errors);
        ASSERT_EQ(expected.size(), 1u) << analysis;
        const auto scheme = RunTool(Listen(tone.raw, "--seconds 1 --every 100" + options), &status, &errors);
        ASSERT_EQ(status, 0) << errors;
        ASSERT_EQ(scheme.size(), 1u) << analysis;
        // The first 10 characters of the summary line must be the same for both runs. Characters 8
        // and 9 hold the note name.
        EXPECT_EQ(scheme[0].substr(0, 10), expected[0].substr(0, 10)) << analysis;
        EXPECT_EQ(scheme[0].substr(8, 2), "A4") << analysis;
    }
}

TEST(ListenCommand, AnInputThatCannotBeOpenedIsSaidAndFails)
{
    const Tone tone(0.2);
    const struct {
        std::string command;
        const char* says;
    } cases[] = {
        {Listen(Temp("no-such-input.raw"), "--seconds 1"), "cannot be opened"},
        {Listen(tone.raw, "--seconds 1 --device 'No Such Microphone'"), "'No Such Microphone' cannot be opened"},
    };
    for (const auto& c : cases) {
        int status = 0;
        std::string errors;
        const auto lines = RunTool(c.command, &status, &errors);
        // Input that cannot be opened gives exit code 1 and no frame lines. Bad usage, checked
        // below, gives 2.
        EXPECT_EQ(status, 1) << c.command;
        EXPECT_TRUE(lines.empty());
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    }
    int status = 0;
    std::string errors;
    RunTool(kCli + " listen --seconds 0", &status, &errors);
    EXPECT_EQ(status, 2) << "bad usage";
}

}  // namespace
