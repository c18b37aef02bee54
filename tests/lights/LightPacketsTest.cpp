// The packets against the protocols' public layouts: E1.31 (ANSI E1.31-2016
// section 4, the data packet's root, framing and DMP layers), Art-Net 4's
// ArtDmx and the OSC 1.0 bundle and message encoding. Fields are read at the
// offsets the layouts give, never through the code under test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "ByteOrder.h"
#include "LightPackets.h"

namespace {

// U16 and U32 read two- and four-byte fields at a given offset through the bytes helpers, so each
// check goes by position in the raw packet.
unsigned U16(const std::vector<uint8_t>& p, std::size_t at) { return bytes::Be16(p.data() + at); }
uint32_t U32(const std::vector<uint8_t>& p, std::size_t at) { return bytes::Be32(p.data() + at); }

// A fixed 16-byte component identifier; the root layer must carry it unchanged at offset 22.
const std::array<uint8_t, 16> kCid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(E131Packet, FullUniverseHasEveryLayerAtItsOffset)
{
    std::vector<uint8_t> slots(512);
    // Each slot holds i * 7 cut to a byte, so a shifted or misplaced slot shows up in the memcmp
    // at offset 126.
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<uint8_t>(i * 7);
    const auto p = E131DataPacket(kCid, "Tintonia", 63999, 200, 0, slots);
    // 638 bytes is 126 header bytes plus 512 slots. Each layer's length runs from that layer's
    // start to the end, ORed with the 0x7000 flags: the root layer at 16 gives 638 - 16 = 622, the
    // framing layer at 38 gives 600 and the DMP layer at 115 gives 523.
    ASSERT_EQ(p.size(), 638u);
    // Root layer.
    EXPECT_EQ(U16(p, 0), 0x0010u);
    EXPECT_EQ(U16(p, 2), 0x0000u);
    EXPECT_EQ(std::memcmp(p.data() + 4, "ASC-E1.17\0\0\0", 12), 0);
    EXPECT_EQ(U16(p, 16), 0x7000u | 622);
    EXPECT_EQ(U32(p, 18), 0x00000004u);
    EXPECT_EQ(std::memcmp(p.data() + 22, kCid.data(), 16), 0);
    // Framing layer.
    EXPECT_EQ(U16(p, 38), 0x7000u | 600);
    EXPECT_EQ(U32(p, 40), 0x00000002u);
    EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + 44), "Tintonia");
    EXPECT_EQ(p[108], 100);  // priority
    EXPECT_EQ(U16(p, 109), 0u);
    EXPECT_EQ(p[111], 200);
    EXPECT_EQ(p[112], 0);
    EXPECT_EQ(U16(p, 113), 63999u);
    // DMP layer.
    EXPECT_EQ(U16(p, 115), 0x7000u | 523);
    EXPECT_EQ(p[117], 0x02);
    EXPECT_EQ(p[118], 0xa1);
    EXPECT_EQ(U16(p, 119), 0x0000u);
    EXPECT_EQ(U16(p, 121), 0x0001u);
    // The property count 513 is the 512 slots plus the start code at offset 125.
    EXPECT_EQ(U16(p, 123), 513u);
    EXPECT_EQ(p[125], 0x00);
    EXPECT_EQ(std::memcmp(p.data() + 126, slots.data(), 512), 0);
}

TEST(E131Packet, ShortUniverseLengthsAndTerminationOption)
{
    const std::vector<uint8_t> slots = {255, 128, 1};
    const std::string longName(80, 'x');
    const auto p = E131DataPacket(kCid, longName, 1, 0, E131::kOptionStreamTerminated, slots);
    // Three slots give 126 + 3 = 129 bytes, and each layer length shrinks with it, as in 129 - 115
    // = 14 for the DMP layer; the property count becomes 4, the three slots plus the start code.
    ASSERT_EQ(p.size(), 129u);
    EXPECT_EQ(U16(p, 16) & 0x0fff, 129u - 16);
    EXPECT_EQ(U16(p, 38) & 0x0fff, 129u - 38);
    EXPECT_EQ(U16(p, 115) & 0x0fff, 129u - 115);
    EXPECT_EQ(U16(p, 123), 4u);
    // The stream-terminated option shows as 0x40 in the options byte at offset 112.
    EXPECT_EQ(p[112], 0x40);
    // The source name is cut so that it still ends in a zero within its 64 bytes.
    EXPECT_EQ(p[44 + 62], 'x');
    EXPECT_EQ(p[44 + 63], 0);
    EXPECT_EQ(p[126], 255);
    EXPECT_EQ(p[128], 1);
}

TEST(ArtDmxPacket, HeaderVersionPortAddressAndEvenLength)
{
    // Each case gives the port-address, the slot count, the expected data length, and the low and
    // high bytes of the port-address expected at offsets 14 and 15.
    struct Case {
        uint16_t portAddress;
        std::size_t slots;
        std::size_t length;
        uint8_t subUni, net;
    };
    // An odd slot count is padded to the next even one, so 3 slots give length 4 and 1 slot gives
    // 2, while 512 and 6 stay as they are; 32767 is 0x7fff, so its low byte is 0xff and its high
    // byte 0x7f.
    const Case cases[] = {
        {0, 3, 4, 0x00, 0x00},
        {1, 1, 2, 0x01, 0x00},
        {0x1234, 512, 512, 0x34, 0x12},
        {32767, 6, 6, 0xff, 0x7f},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> slots(c.slots, 9);
        const auto p = ArtDmxPacket(c.portAddress, 42, slots);
        SCOPED_TRACE(c.portAddress);
        // 18 header bytes come before the data; bytes 10 and 11 hold the version 14 high byte
        // first, and byte 12 the sequence 42 that was passed in.
        ASSERT_EQ(p.size(), 18 + c.length);
        EXPECT_EQ(std::memcmp(p.data(), "Art-Net\0", 8), 0);
        EXPECT_EQ(p[8], 0x00);  // OpDmx, low byte first
        EXPECT_EQ(p[9], 0x50);
        EXPECT_EQ(p[10], 0);
        EXPECT_EQ(p[11], 14);
        EXPECT_EQ(p[12], 42);
        EXPECT_EQ(p[14], c.subUni);
        EXPECT_EQ(p[15], c.net);
        EXPECT_EQ(U16(p, 16), c.length);
        EXPECT_EQ(p[18 + c.slots - 1], 9);
        // When a byte of padding was added, that last byte must be zero.
        if (c.length > c.slots) {
            EXPECT_EQ(p.back(), 0);
        }
    }
}

// A reader of OSC bundles written from the OSC 1.0 encoding, to read the
// sender's bundles without liblo.
using OscArg = std::variant<int32_t, float, std::string>;
// One decoded message: its address, its type-tag string with the leading comma, and its arguments
// in tag order.
struct OscMessage {
    std::string address, tags;
    std::vector<OscArg> args;
};

// Reads a zero-terminated string from `at`, fails the test if no zero lies before `size`, and
// leaves `at` on the next four-byte boundary after the zero.
std::string OscString(const uint8_t* data, std::size_t size, std::size_t& at)
{
    std::string text;
    while (at < size && data[at]) text += static_cast<char>(data[at++]);
    EXPECT_LT(at, size);
    // Rounding at + 4 down to a multiple of four skips the zero and its padding. A 7-character
    // string from 0 ends at 7, so `at` becomes 8; an 8-character string ends at 8 and moves to 12,
    // because the zero needs a word of its own.
    at = (at + 4) & ~std::size_t(3);  // the terminating zero, then padding to four bytes
    return text;
}

// Expects "#bundle", then a time tag whose two words are 0 and 1, then elements that each begin
// with a four-byte size and are each read as one message. Every element must be used up exactly,
// and the last one must end the packet.
std::vector<OscMessage> ReadBundle(const std::vector<uint8_t>& p)
{
    std::vector<OscMessage> messages;
    std::size_t at = 0;
    EXPECT_EQ(OscString(p.data(), p.size(), at), "#bundle");
    EXPECT_EQ(U32(p, at), 0u);
    EXPECT_EQ(U32(p, at + 4), 1u);  // time tag "immediately"
    at += 8;
    // Strings inside an element are bounded by that element's end rather than the packet's, so a
    // missing zero cannot run on into the next element.
    while (at + 4 <= p.size()) {
        const std::size_t length = U32(p, at);
        at += 4;
        EXPECT_EQ(length % 4, 0u);
        EXPECT_LE(at + length, p.size());
        const std::size_t end = at + length;
        OscMessage m;
        m.address = OscString(p.data(), end, at);
        m.tags = OscString(p.data(), end, at);
        // substr(1) skips the comma that starts the type tags; each float is rebuilt from its
        // 32-bit pattern through memcpy.
        for (char tag : m.tags.substr(1)) {
            if (tag == 'i') {
                m.args.emplace_back(static_cast<int32_t>(U32(p, at)));
                at += 4;
            } else if (tag == 'f') {
                const uint32_t bits = U32(p, at);
                float value;
                std::memcpy(&value, &bits, 4);
                m.args.emplace_back(value);
                at += 4;
            } else if (tag == 's') {
                m.args.emplace_back(OscString(p.data(), end, at));
            } else {
                ADD_FAILURE() << "unexpected type tag " << tag;
            }
        }
        EXPECT_EQ(at, end);
        // Moving `at` to `end` regardless of what the arguments used keeps the next element
        // aligned even after a mismatch.
        at = end;
        messages.push_back(std::move(m));
    }
    EXPECT_EQ(at, p.size());
    return messages;
}

TEST(OscBundle, SchemeGivesCountThenOneColourMessageEach)
{
    LightFrame frame;
    // The scheme message carries the fixture count 2, and the colour messages are numbered from 1;
    // a colour byte of 255 arrives as 1.0 and 51 as 0.2.
    frame.fixtures = {{255, 0, 51, 1, {}}, {0, 255, 0, 1, {}}};
    const auto messages = ReadBundle(OscFrameBundle(frame));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].address, "/tintonia/scheme");
    EXPECT_EQ(messages[0].tags, ",i");
    EXPECT_EQ(std::get<int32_t>(messages[0].args[0]), 2);
    EXPECT_EQ(messages[1].address, "/tintonia/colour/1");
    EXPECT_EQ(messages[1].tags, ",fff");
    EXPECT_FLOAT_EQ(std::get<float>(messages[1].args[0]), 1.0f);
    EXPECT_FLOAT_EQ(std::get<float>(messages[1].args[2]), 0.2f);
    EXPECT_EQ(messages[2].address, "/tintonia/colour/2");
    EXPECT_FLOAT_EQ(std::get<float>(messages[2].args[1]), 1.0f);
}

TEST(OscBundle, VoicesCarryLevelAndNoteName)
{
    LightFrame frame;
    frame.feed = LightFeed::Music;
    // In the music feed each voice message carries red, green, blue, level and note name; a dark
    // fixture with no name still sends an empty string.
    frame.fixtures = {{0, 0, 255, 0.5f, "A4"}, {0, 0, 0, 0, {}}};
    const auto messages = ReadBundle(OscFrameBundle(frame));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].address, "/tintonia/voice/1");
    EXPECT_EQ(messages[0].tags, ",ffffs");
    EXPECT_FLOAT_EQ(std::get<float>(messages[0].args[2]), 1.0f);
    EXPECT_FLOAT_EQ(std::get<float>(messages[0].args[3]), 0.5f);
    EXPECT_EQ(std::get<std::string>(messages[0].args[4]), "A4");
    EXPECT_EQ(messages[1].address, "/tintonia/voice/2");
    EXPECT_EQ(std::get<std::string>(messages[1].args[4]), "");
}

}  // namespace
