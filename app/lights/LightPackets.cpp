/*
 * Builds the byte packets that carry a DMX universe or a light frame onto the network: an E1.31
 * (sACN) data packet, an Art-Net ArtDmx packet, and an OSC bundle serialised with liblo. Each
 * function is independent and returns the finished bytes. Multi-byte fields are written big-endian
 * through PutU16 and PutU32.
 */
#include "LightPackets.h"

#include <lo/lo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ByteOrder.h"

namespace {

// Network byte order, at an offset inside the packet.
void PutU16(std::vector<uint8_t>& out, std::size_t at, uint16_t value) { bytes::PutBe16(out.data() + at, value); }
void PutU32(std::vector<uint8_t>& out, std::size_t at, uint32_t value) { bytes::PutBe32(out.data() + at, value); }

// The top nibble of an ACN PDU's length field: vector, header and data each
// follow (no inheritance from the previous PDU).
constexpr uint16_t kPduFlags = 0x7000;

}  // namespace

std::vector<uint8_t> E131DataPacket(const std::array<uint8_t, 16>& cid, const std::string& source, uint16_t universe,
    uint8_t sequence, uint8_t options, std::span<const uint8_t> slots)
{
    // Slots past 512 are dropped.
    const std::size_t count = std::min<std::size_t>(slots.size(), 512);
    std::vector<uint8_t> out(E131::kHeaderBytes + count, 0);
    // Root layer.
    PutU16(out, 0, 0x0010);  // preamble size
    PutU16(out, 2, 0x0000);  // post-amble size
    static constexpr char kAcnId[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
    std::memcpy(out.data() + 4, kAcnId, sizeof kAcnId);
    // Each PDU length counts from its own length field to the end of the packet, so the root PDU
    // covers everything from offset 16 on.
    PutU16(out, 16, static_cast<uint16_t>(kPduFlags | (out.size() - 16)));
    PutU32(out, 18, 0x00000004);  // VECTOR_ROOT_E131_DATA
    std::copy(cid.begin(), cid.end(), out.begin() + 22);
    // Framing layer.
    PutU16(out, 38, static_cast<uint16_t>(kPduFlags | (out.size() - 38)));
    PutU32(out, 40, 0x00000002);  // VECTOR_E131_DATA_PACKET
    // The source name field runs from 44 to 107, and at most 63 bytes are copied, so it always
    // ends in at least one zero byte.
    std::memcpy(out.data() + 44, source.data(), std::min<std::size_t>(source.size(), 63));
    out[108] = E131::kDefaultPriority;
    PutU16(out, 109, 0);  // synchronisation address: none
    out[111] = sequence;
    out[112] = options;
    PutU16(out, 113, universe);
    // DMP layer.
    PutU16(out, 115, static_cast<uint16_t>(kPduFlags | (out.size() - 115)));
    out[117] = 0x02;           // VECTOR_DMP_SET_PROPERTY
    out[118] = 0xa1;           // address and data type
    PutU16(out, 119, 0x0000);  // first property address
    PutU16(out, 121, 0x0001);  // address increment
    // The property count includes the start code that comes before the slots.
    PutU16(out, 123, static_cast<uint16_t>(count + 1));
    out[125] = 0x00;  // DMX start code
    std::copy_n(slots.begin(), count, out.begin() + E131::kHeaderBytes);
    return out;
}

std::vector<uint8_t> ArtDmxPacket(uint16_t portAddress, uint8_t sequence, std::span<const uint8_t> slots)
{
    std::size_t length = std::min<std::size_t>(slots.size(), 512);
    // ArtDmx data length must be even and at least 2. For example, 3 slots become 4, and 0 become
    // 2, padded with zeros.
    length = std::max<std::size_t>(length + (length & 1), 2);
    std::vector<uint8_t> out(18 + length, 0);
    static constexpr char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
    std::memcpy(out.data(), kId, sizeof kId);
    out[8] = 0x00;  // OpDmx 0x5000, low byte first
    out[9] = 0x50;
    out[10] = 0;   // protocol version, high byte
    out[11] = 14;  // and low byte
    out[12] = sequence;
    out[13] = 0;                                                // physical input port
    // The port address splits into the low byte (sub-net and universe) and seven bits of Net.
    out[14] = static_cast<uint8_t>(portAddress & 0xff);         // SubUni: sub-net and universe
    out[15] = static_cast<uint8_t>((portAddress >> 8) & 0x7f);  // Net
    PutU16(out, 16, static_cast<uint16_t>(length));
    // Only the real slots are copied, and the padding stays zero.
    std::copy_n(slots.begin(), std::min(slots.size(), length), out.begin() + 18);
    return out;
}

namespace {

struct BundleDeleter {
    // Freeing the bundle recursively also frees the messages added to it.
    void operator()(lo_bundle bundle) const { lo_bundle_free_recursive(bundle); }
};

float Unit(uint8_t value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

std::vector<uint8_t> OscFrameBundle(const LightFrame& frame)
{
    std::unique_ptr<std::remove_pointer_t<lo_bundle>, BundleDeleter> bundle(lo_bundle_new(LO_TT_IMMEDIATE));
    // liblo keeps the path pointers until the bundle is serialised.
    std::vector<std::string> paths;
    // Reserved for the scheme count message plus one path per fixture, so push_back never
    // reallocates and moves strings whose c_str pointers liblo still holds.
    paths.reserve(frame.fixtures.size() + 1);
    const auto add = [&](std::string path, lo_message message) {
        paths.push_back(std::move(path));
        lo_bundle_add_message(bundle.get(), paths.back().c_str(), message);
    };
    if (frame.feed == LightFeed::Scheme) {
        lo_message count = lo_message_new();
        lo_message_add_int32(count, static_cast<int32_t>(frame.fixtures.size()));
        // A scheme frame opens with its fixture count, which a music frame does not send.
        add("/tintonia/scheme", count);
    }
    const char* prefix = frame.feed == LightFeed::Scheme ? "/tintonia/colour/" : "/tintonia/voice/";
    for (std::size_t i = 0; i < frame.fixtures.size(); ++i) {
        const LightFixture& fixture = frame.fixtures[i];
        lo_message message = lo_message_new();
        lo_message_add_float(message, Unit(fixture.red));
        lo_message_add_float(message, Unit(fixture.green));
        lo_message_add_float(message, Unit(fixture.blue));
        if (frame.feed == LightFeed::Music) {
            lo_message_add_float(message, fixture.level);
            lo_message_add_string(message, fixture.note.c_str());
        }
        // Fixture paths count from 1.
        add(prefix + std::to_string(i + 1), message);
    }
    std::vector<uint8_t> out(lo_bundle_length(bundle.get()));
    std::size_t size = out.size();
    // The buffer is sized by lo_bundle_length, and size is trimmed to what serialising actually
    // wrote.
    lo_bundle_serialise(bundle.get(), out.data(), &size);
    out.resize(size);
    return out;
}
