// tintonia-cli decode, run as a program: what --info says about constant-rate, cut and
// variable-rate files and about a stream whose format changes, and the refusal of files
// that are not MPEG audio.
#include "MpegTestSupport.h"

#include <gtest/gtest.h>

#include "Oracle.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mpegtest;

namespace {

struct CliRun {
    int status = -1;
    std::string output;  // standard output and error
};

CliRun Decode(const std::filesystem::path& in, const std::filesystem::path& out)
{
    const std::string command =
        std::string(TINTONIA_BIN_DIR) + "/tintonia-cli decode '" + in.string() + "' '" + out.string() + "' --info 2>&1";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The value of "name: value" in the --info output, "" when missing.
std::string Field(const std::string& output, const std::string& name)
{
    const size_t at = output.find(name + ": ");
    if (at == std::string::npos)
        return "";
    const size_t from = at + name.size() + 2;
    return output.substr(from, output.find('\n', from) - from);
}

class DecodeCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveProgram("lame"))
            ORACLE_MISSING("lame is not installed: no files to decode");
    }
    std::vector<uint8_t> Encode(int rate, int channels, double seconds, const std::string& options)
    {
        WriteWave(folder_ / "in.wav", MakeTestSignal(rate, channels, seconds, 4));
        EXPECT_TRUE(RunQuietly("lame --quiet " + options + " '" + (folder_ / "in.wav").string() + "' '" +
            (folder_ / "out.mp3").string() + "'"));
        return ReadFile(folder_ / "out.mp3");
    }
    CliRun DecodeBytes(const std::vector<uint8_t>& bytes)
    {
        WriteFile(folder_ / "in.mp3", bytes);
        return Decode(folder_ / "in.mp3", folder_ / "out.wav");
    }
    TempFolder folder_;
};

// The frame count of a Xing/Info frame of MPEG-1 stereo, at byte 36 + 8.
void SetFrameCount(std::vector<uint8_t>& bytes, uint32_t count)
{
    ASSERT_TRUE(std::memcmp(bytes.data() + 36, "Xing", 4) == 0 || std::memcmp(bytes.data() + 36, "Info", 4) == 0);
    for (int i = 0; i < 4; ++i) bytes[36 + 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (24 - 8 * i));
}

TEST_F(DecodeCommand, BitRateOfConstantCutAndDamagedFiles)
{
    const std::vector<uint8_t> constant = Encode(44100, 2, 3.0, "-b 192");
    std::vector<uint8_t> cut(constant.begin(), constant.begin() + static_cast<std::ptrdiff_t>(constant.size() / 3));
    std::vector<uint8_t> miscounted = constant;
    SetFrameCount(miscounted, 7);

    const std::vector<uint8_t> variable = Encode(44100, 2, 3.0, "-V 4");
    const CliRun whole = DecodeBytes(variable);
    ASSERT_EQ(whole.status, 0) << whole.output;
    const int average = std::stoi(Field(whole.output, "bit rate"));
    EXPECT_GT(average, 64);
    EXPECT_LT(average, 256);
    std::vector<uint8_t> variableCut(
        variable.begin(), variable.begin() + static_cast<std::ptrdiff_t>(variable.size() / 2));
    std::vector<uint8_t> variableMiscounted = variable;
    SetFrameCount(variableMiscounted, 1000000);

    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int low;
        int high;
    };
    const Case cases[] = {
        {"constant", &constant, 192, 192},
        {"constant, cut", &cut, 192, 192},
        {"constant, count damaged", &miscounted, 192, 192},
        // The first half of the test signal is quieter, so a little leaner.
        {"variable, cut", &variableCut, average * 3 / 4, average * 5 / 4},
        {"variable, count damaged", &variableMiscounted, average - 1, average + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = DecodeBytes(*c.bytes);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string text = Field(run.output, "bit rate");
        ASSERT_FALSE(text.empty()) << run.output;
        EXPECT_GE(std::stoi(text), c.low);
        EXPECT_LE(std::stoi(text), c.high);
    }
}

TEST_F(DecodeCommand, JoinedStreamIsDescribedAsItPlays)
{
    const std::vector<uint8_t> low = Encode(16000, 1, 1.0, "-m m -b 32 -t");
    const std::vector<uint8_t> high = Encode(44100, 2, 1.0, "-b 128 -t");
    std::vector<uint8_t> joined = low;
    joined.insert(joined.end(), high.begin(), high.end());
    const CliRun run = DecodeBytes(joined);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Field(run.output, "version"), "MPEG-2");
    EXPECT_EQ(Field(run.output, "layer"), "3");
    EXPECT_EQ(Field(run.output, "mode"), "mono");
    EXPECT_EQ(Field(run.output, "rate"), "16000 Hz");
    EXPECT_NE(Field(run.output, "format changes"), "");

    const CliRun plain = DecodeBytes(high);
    EXPECT_EQ(Field(plain.output, "version"), "MPEG-1");
    EXPECT_EQ(Field(plain.output, "format changes"), "");
}

TEST_F(DecodeCommand, KilledDecodeLeavesTheOldFileWholeAndTheNextOneCleansUp)
{
    WriteFile(folder_ / "long.mp3", Encode(44100, 2, 20.0, "-b 128"));
    const std::filesystem::path out = folder_ / "song.wav";
    ASSERT_EQ(Decode(folder_ / "long.mp3", out).status, 0);
    const std::vector<uint8_t> whole = ReadFile(out);
    ASSERT_GT(whole.size(), 3000000u);
    const std::string cli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";
    for (int attempt = 0; attempt < 12; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string in = (folder_ / "long.mp3").string();
            execl(cli.c_str(), cli.c_str(), "decode", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(static_cast<useconds_t>(2000 + attempt * 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(ReadFile(out), whole) << "attempt " << attempt << ": the old file stays whole";
    }
    ASSERT_EQ(Decode(folder_ / "long.mp3", out).status, 0);
    EXPECT_EQ(ReadFile(out), whole);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / ""))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"in.wav", "long.mp3", "out.mp3", "song.wav"}))
        << "no temporary files left";
}

TEST_F(DecodeCommand, StreamsToFifosDevicesAndStandardOutputWithoutReplacingThem)
{
    WriteFile(folder_ / "tone.mp3", Encode(44100, 2, 1.0, "-b 128"));
    ASSERT_EQ(Decode(folder_ / "tone.mp3", folder_ / "file.wav").status, 0);
    const std::vector<uint8_t> file = ReadFile(folder_ / "file.wav");
    ASSERT_GT(file.size(), 44u);
    const std::string cli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli decode '" + (folder_ / "tone.mp3").string();
    // What a stream carries: the same sound, its sizes marked unknown (it cannot be rewound).
    auto expectStream = [&](const std::vector<uint8_t>& got, const char* target) {
        ASSERT_EQ(got.size(), file.size()) << target;
        EXPECT_TRUE(std::equal(got.begin() + 44, got.end(), file.begin() + 44)) << target;
        EXPECT_TRUE(std::equal(got.begin() + 8, got.begin() + 40, file.begin() + 8)) << target;
        for (size_t at : {4u, 40u})
            EXPECT_EQ(got[at] & got[at + 1] & got[at + 2] & got[at + 3], 0xFF) << target << " at " << at;
    };

    // Standard output through a link while piping.
    std::filesystem::create_symlink("/proc/self/fd/1", folder_ / "stdout.wav");
    FILE* pipe = popen((cli + "' '" + (folder_ / "stdout.wav").string() + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint8_t> piped;
    uint8_t buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) piped.insert(piped.end(), buffer, buffer + n);
    EXPECT_EQ(pclose(pipe), 0);
    expectStream(piped, "standard output");
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "stdout.wav"));

    // A FIFO with a reader.
    const std::filesystem::path fifo = folder_ / "fifo.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(RunQuietly("cat '" + fifo.string() + "' > '" + (folder_ / "caught.wav").string() + "' & " + cli +
        "' '" + fifo.string() + "'; wait"));
    expectStream(ReadFile(folder_ / "caught.wav"), "FIFO");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // A character device made here (the same device as /dev/null) stays a device.
    const std::filesystem::path device = folder_ / "null.wav";
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_EQ(Decode(folder_ / "tone.mp3", device).status, 0);
        EXPECT_TRUE(std::filesystem::is_character_file(device));
    }
}

TEST(DecodeCommandRefusal, ExecutableIsNotMpegAudio)
{
    TempFolder folder;
    const CliRun run = Decode(std::filesystem::read_symlink("/proc/self/exe"), folder / "out.wav");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("not an MPEG audio file"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.wav"));
}

}  // namespace
