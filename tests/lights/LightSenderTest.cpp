// The sender against a UDP socket of the test's own on the loopback: what it
// sends, at what pace, how it ends the stream and how it says a failure.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "LightSender.h"

namespace {

using Clock = std::chrono::steady_clock;

// A UDP socket bound to the loopback on port 0, so the system picks a free port; getsockname reads
// that port back so the sender can be aimed at it.
class Receiver {
public:
    Receiver()
    {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Receiver() { close(fd_); }
    int Port() const { return port_; }
    // The packets that arrive within `seconds`, at most `limit` of them.
    std::vector<std::vector<uint8_t>> Take(double seconds, std::size_t limit = 1000)
    {
        std::vector<std::vector<uint8_t>> packets;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        // Each poll waits only for the time left before the deadline, so Take returns at the
        // deadline or after `limit` packets, whichever comes first; a failed recv adds an empty
        // packet.
        while (packets.size() < limit) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            std::vector<uint8_t> packet(2048);
            const ssize_t n = recv(fd_, packet.data(), packet.size(), 0);
            packet.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            packets.push_back(std::move(packet));
        }
        return packets;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Settings aimed at the receiver, with universe 3 and fixtures from channel 5; the protocol stays
// at its default, which Describe reports as sACN.
LightSettings SacnTo(int port)
{
    LightSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.universe = 3;
    settings.startChannel = 5;
    return settings;
}

TEST(LightSender, SacnSequenceStepsAndStopSendsThreeTerminations)
{
    Receiver receiver;
    const uint32_t first[] = {0x0000ff, 0x00ff00};
    const uint32_t second[] = {0xff0000, 0xffffff};
    LightSender sender(SacnTo(receiver.Port()));
    sender.Show(SchemeFrame(first, 2));
    // Waiting for the first packet before showing the second scheme makes sure the first look
    // reaches the wire.
    auto packets = receiver.Take(5, 1);
    sender.Show(SchemeFrame(second, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sender.Stop();
    for (auto& p : receiver.Take(0.5)) packets.push_back(std::move(p));
    ASSERT_GE(packets.size(), 5u);
    for (std::size_t i = 1; i < packets.size(); ++i) {
        // Two Rgb fixtures from channel 5 use 10 slots, so every packet is 126 + 10 bytes. The
        // sequence byte at 111 goes up by one per packet and wraps as a byte, and byte 114, the
        // low byte of the universe, is 3.
        ASSERT_EQ(packets[i].size(), 126u + 10);
        EXPECT_EQ(packets[i][111], static_cast<uint8_t>(packets[i - 1][111] + 1)) << i;
        EXPECT_EQ(packets[i][114], 3);
    }
    EXPECT_EQ(packets[0][126 + 4], 0xff);  // channel 5: the first fixture's red
    EXPECT_EQ(packets[0][126 + 6], 0);     // its blue
    std::size_t terminated = 0;
    for (const auto& p : packets) terminated += (p[112] & 0x40) != 0;
    EXPECT_EQ(terminated, 3u);
    // Exactly three packets carry the termination bit, and they are the last three. Each carries
    // the second scheme, so the first fixture's blue is 255, from 0xff0000, where the first
    // scheme's 0x0000ff gave 0.
    for (std::size_t i = packets.size() - 3; i < packets.size(); ++i) {
        EXPECT_EQ(packets[i][112], 0x40);
        EXPECT_EQ(packets[i][126 + 6], 0xff) << "the last look goes with the termination";
    }
    EXPECT_EQ(sender.Problem(), "");
}

TEST(LightSender, NeverFloodsAndKeepsAnUnchangedFrameAlive)
{
    Receiver receiver;
    LightSettings settings = SacnTo(receiver.Port());
    settings.protocol = LightProtocol::ArtNet;
    LightSender sender(settings);
    // A frame every millisecond for half a second: 500 frames.
    const auto start = Clock::now();
    // The loop stops after 500 frames or two seconds. Take runs afterwards and reads what queued
    // in the socket meanwhile, so `during` holds what was sent while the frames kept changing,
    // limited to 44 per busy second plus 2.
    for (int i = 0; i < 500 && Clock::now() - start < std::chrono::seconds(2); ++i) {
        const uint32_t colour = static_cast<uint32_t>(i);
        sender.Show(SchemeFrame(&colour, 1, 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double busy = std::chrono::duration<double>(Clock::now() - start).count();
    const auto during = receiver.Take(0.05);
    EXPECT_LE(static_cast<double>(during.size()), busy * 44 + 2);
    EXPECT_GE(during.size(), 2u);
    for (const auto& p : during) {
        EXPECT_EQ(p[11], 14);
        // Bytes 16 and 17 hold the data length high byte first, and it must be even.
        EXPECT_EQ((p[16] << 8 | p[17]) % 2, 0);
        EXPECT_NE(p[12], 0);  // 1..255: re-ordering stays on at the receiver
    }
    // Nothing changes now: the frame still goes again within every second.
    const auto quiet = receiver.Take(2.1);
    // Over 2.1 quiet seconds the unchanged frame must go at least twice and at most four times.
    EXPECT_GE(quiet.size(), 2u);
    EXPECT_LE(quiet.size(), 4u);
}

TEST(LightSender, NameThatDoesNotResolveIsSaidNotThrown)
{
    // Port 9 is never reached: names under .invalid are reserved and never resolve, so the problem
    // text must name the host and no packet may count as sent.
    LightSettings settings = SacnTo(9);
    settings.host = "no-such-host.invalid";
    LightSender sender(settings);
    const uint32_t colour = 0xffffff;
    sender.Show(SchemeFrame(&colour, 1));
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (sender.Problem().empty() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(sender.Problem().find("no-such-host.invalid"), std::string::npos) << sender.Problem();
    EXPECT_EQ(sender.PacketsSent(), 0u);
}

TEST(LightSender, AnEmptyFirstFrameStillStartsTheStream)
{
    // Before the first scheme arrives the fixtures are dark, but the stream
    // (and its keep-alive) starts at once.
    Receiver receiver;
    LightSender sender(SacnTo(receiver.Port()));
    sender.Show(LightFrame{});
    const auto packets = receiver.Take(5, 1);
    ASSERT_EQ(packets.size(), 1u);
    // Channel 5 reads 0, so the empty frame goes out dark.
    EXPECT_EQ(packets[0][126 + 4], 0);
}

TEST(LightSender, InvalidSettingsSendNothing)
{
    Receiver receiver;
    LightSettings settings = SacnTo(receiver.Port());
    // Universe 0 is outside the range sACN accepts, so nothing may arrive within 0.2 s.
    settings.universe = 0;
    LightSender sender(settings);
    const uint32_t colour = 0xffffff;
    sender.Show(SchemeFrame(&colour, 1));
    EXPECT_TRUE(receiver.Take(0.2).empty());
}

}  // namespace
