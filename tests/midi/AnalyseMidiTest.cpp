#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "SmfBuilder.h"

namespace {

std::vector<std::string> Analyse(const std::string& arguments, int* status)
{
    const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli analyse " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::string> lines;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe)) lines.emplace_back(line);
    const int raw = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return lines;
}

TEST(AnalyseMidi, ANoteGivesItsColourAtEveryBeatWhileItSounds)
{
    const std::string path = testing::TempDir() + "/analyse-a4-" + std::to_string(getpid()) + ".mid";
    smf::Write(path, smf::HeldA4());
    int status = 0;
    const auto lines = Analyse(path, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 5u) << "beats at 0, 0.5, 1, 1.5 s while it sounds and one at its end";
    for (size_t i = 0; i < 4; ++i) {
        std::istringstream in(lines[i]);
        std::string time, colour, hz, level;
        in >> time >> colour >> hz >> level;
        EXPECT_DOUBLE_EQ(std::stod(time), 0.5 * i);
        EXPECT_EQ(colour, "#A300FF") << lines[i];
        EXPECT_EQ(hz, "440.0Hz");
    }
    EXPECT_EQ(lines[4], "2.000\n") << "released at 2 s: no voice";
    const auto scheme = Analyse(path + " --scheme 1", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(scheme.size(), 1u);
    EXPECT_EQ(scheme[0].substr(0, 11), "#A300FF A4 ");
    smf::Write(path, smf::File({smf::Track().End()}, 0xE728));
    EXPECT_TRUE(Analyse(path, &status).empty());
    EXPECT_EQ(status, 1) << "SMPTE time division";
    std::filesystem::remove(path);
}

}  // namespace
