// The program's side of the lights without a window: the dialog's fields, the
// settings file, and the output that follows the scheme or the voices.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LightSettingsFile.h"
#include "LightsDialogRules.h"
#include "LightsOutput.h"
#include "MusicVoice.h"

namespace {

// Layout and feed are set to 1 in every case, so each case that reads must come out as Rgbw and
// Music. Only protocol, target, universe and start change from case to case.
TEST(LightsDialogRules, FieldsReadAsSettingsOrNameTheProblem)
{
    struct Case {
        int protocol;
        const char* target;
        const char* universe;
        const char* start;
        const char* problem;  // a word of the problem, or null when the fields read
    };
    const Case cases[] = {
        {0, "", "1", "1", nullptr},
        {0, " 10.0.0.2 ", " 63999 ", "510", nullptr},
        {1, "node", "0", "1", nullptr},
        {2, "studio", "9000", "1", nullptr},
        {0, "", "0", "1", "universe"},
        {0, "", "x", "1", "universe"},
        {0, "", "1", "513", "start channel"},
        {0, "", "1", "", "start channel"},
        {1, "", "1", "1", "host"},
        {1, "node", "32768", "1", "universe"},
        {2, "studio", "70000", "1", "port"},
        {2, "", "9000", "1", "host"},
    };
    for (const Case& c : cases) {
        LightsDialogRules fields;
        fields.protocol = c.protocol;
        fields.target = c.target;
        fields.universe = c.universe;
        fields.start = c.start;
        fields.layout = 1;
        fields.feed = 1;
        fields.on = true;
        LightSettings settings;
        // This is a copy of the defaults. A refused case checks that Read left the settings
        // exactly as they were, with nothing half filled in.
        const LightSettings before = settings;
        const std::string problem = fields.Read(settings);
        // The cases have no names, so the three text fields label any failure below.
        SCOPED_TRACE(std::string(c.target) + " " + c.universe + " " + c.start);
        if (c.problem) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_EQ(settings, before);
            continue;
        }
        EXPECT_EQ(problem, "");
        // The case's protocol number is compared with the enum's underlying value, so 0, 1 and 2
        // must be the order of LightProtocol.
        EXPECT_EQ(static_cast<int>(settings.protocol), c.protocol);
        EXPECT_EQ(settings.layout, FixtureLayout::Rgbw);
        EXPECT_EQ(settings.feed, LightFeed::Music);
        EXPECT_TRUE(settings.on);
        EXPECT_EQ(LightsDialogRules::From(settings).Read(settings), "");  // and back again
    }
}

TEST(LightSettingsFile, WrittenAndReadBackDamagedKeysKeepDefaults)
{
    // The process id in the folder name keeps test runs that happen at the same time out of each
    // other's settings file.
    const auto folder = std::filesystem::temp_directory_path() / ("tna-lights-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / kLightSettingsFile).string();
    LightSettings written;
    written.protocol = LightProtocol::Osc;
    written.host = "studio.local";
    written.port = 9000;
    written.startChannel = 17;
    written.layout = FixtureLayout::DimmerRgb;
    written.feed = LightFeed::Music;
    written.on = true;
    ASSERT_TRUE(WriteLightSettings(path, written));
    LightSettings read;
    ASSERT_TRUE(ReadLightSettings(path, read));
    EXPECT_EQ(read, written);

    // Each line here must leave its field at the default. The whole result is compared with a
    // default LightSettings, and the read still returns true despite the line with no '='.
    std::ofstream(path, std::ios::trunc)
        << "protocol=dmx\nuniverse=99999\nstart=0\nlayout=rgbwa\non=yes\nport=-1\nnoise\n";
    LightSettings damaged;
    ASSERT_TRUE(ReadLightSettings(path, damaged));
    EXPECT_EQ(damaged, LightSettings{});
    // A file of 10000 bytes with no line break makes ReadLightSettings return false, as a missing
    // file does.
    std::ofstream(path, std::ios::trunc) << std::string(10000, 'x');
    EXPECT_FALSE(ReadLightSettings(path, damaged));
    EXPECT_FALSE(ReadLightSettings((folder / "missing.ini").string(), damaged));
    std::filesystem::remove_all(folder);
}

// The first packet that reaches a socket of the test's own within a few seconds.
std::vector<uint8_t> FirstPacket(int fd)
{
    pollfd p{fd, POLLIN, 0};
    std::vector<uint8_t> packet(2048);
    // The wait is at most 5000 ms. An empty vector means nothing arrived, and the size checks of
    // the caller then fail.
    if (poll(&p, 1, 5000) <= 0)
        return {};
    const ssize_t n = recv(fd, packet.data(), packet.size(), 0);
    // When recv fails it returns a negative count, and this gives an empty packet instead of a
    // resize to a huge size.
    packet.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return packet;
}

TEST(LightsOutput, FollowsTheFeedTheSettingsChoose)
{
    // The address is zeroed, so the port is 0 and the kernel picks a free loopback port.
    // getsockname then writes that port back into address for settings.port.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);

    LightsOutput output;
    const uint32_t scheme[] = {0x0000ff, 0x00ff00, 0xff0000};
    // The scheme is given while the output is still off, and the status text stays empty until
    // Apply turns the output on.
    output.SetScheme(scheme, 3);
    EXPECT_EQ(output.StatusText(), "");
    LightSettings settings;
    settings.protocol = LightProtocol::ArtNet;
    settings.host = "127.0.0.1";
    settings.port = ntohs(address.sin_port);
    settings.on = true;
    output.Apply(settings);
    EXPECT_EQ(output.StatusText(), "Lights: Art-Net universe 1, 3 fixtures");
    auto packet = FirstPacket(fd);
    // The channel data starts at byte 18 of the packet, and this packet carries 10 channel bytes
    // after it.
    ASSERT_EQ(packet.size(), 18u + 10);
    EXPECT_EQ(packet[18], 0xff);      // the scheme, already there when the lights came on
    EXPECT_EQ(packet[18 + 8], 0xff);  // the third colour's blue

    // By music: voices from the analysis, the scheme no longer.
    settings.feed = LightFeed::Music;
    // In the music feed the fixture count comes from the settings and not from the scheme. The
    // status says 12 fixtures even after SetScheme passes only 2 colours.
    settings.layout = FixtureLayout::DimmerRgb;
    output.Apply(settings);
    MusicVoice voice;
    voice.amplitude = 100;
    voice.frequency = 440;
    voice.green = 200;
    output.SetVoices(&voice, 1);
    output.SetScheme(scheme, 2);
    EXPECT_EQ(output.StatusText(), "Lights: Art-Net universe 1, 12 fixtures");
    bool seen = false;
    // Packets sent before the switch may still wait in the socket. Up to 20 packets are read until
    // one has 48 channel bytes for the 12 fixtures, with 255 at byte 18 and the voice's green of
    // 200 at byte 20.
    for (int i = 0; i < 20 && !seen; ++i) {
        packet = FirstPacket(fd);
        seen = packet.size() == 18u + 48 && packet[18] == 255 && packet[20] == 200;
    }
    EXPECT_TRUE(seen);

    settings.on = false;
    output.Apply(settings);
    EXPECT_EQ(output.StatusText(), "");
    EXPECT_FALSE(output.Sending());
    settings.on = true;
    // 600 is past the 512 that the dialog rules accept; they refuse 513. Apply keeps the output
    // off, and Problem names the start channel.
    settings.startChannel = 600;
    output.Apply(settings);
    EXPECT_FALSE(output.Sending());
    EXPECT_NE(output.Problem().find("start channel"), std::string::npos);
    close(fd);
}

}  // namespace
