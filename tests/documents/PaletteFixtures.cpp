/*
 * Builds the bytes of other programs' palette files for the import tests. The big-endian helpers
 * U16 and U32 serve the ASE and ACO layouts, and the little-endian Le16 and Le32 serve the zip
 * that holds a Krita palette. AseBuilder queues one finished block for each call and prepends the
 * header only in Bytes(), so the block count always matches what was added. KplFile deflates the
 * XML with zlib and writes each member's local header, then the central directory with each
 * member's offset, then the end record that points back at that directory.
 */
#include "PaletteFixtures.h"

#include <zlib.h>

#include <bit>

namespace fixtures {

namespace {

void U16(std::string& out, uint32_t v)
{
    // The high byte goes first, so U16(out, 0x0102) appends 01 02.
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

void U32(std::string& out, uint32_t v)
{
    U16(out, v >> 16);
    U16(out, v & 0xFFFF);
}

void Le16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Le32(std::string& out, uint32_t v)
{
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// The length field counts only the body, never the six bytes of type and length ahead of it.
std::string Block(uint16_t type, const std::string& body)
{
    std::string out;
    U16(out, type);
    U32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

void AseName(std::string& out, const std::string& name)
{
    // The length is counted in UTF-16 units and includes the terminator, so "red" is stored as 4
    // followed by eight name bytes. Each ASCII character is widened with a zero high byte.
    U16(out, static_cast<uint32_t>(name.size() + 1));
    for (char c : name) U16(out, static_cast<unsigned char>(c));
    U16(out, 0);
}

std::string RawDeflate(const std::string& data)
{
    z_stream z{};
    // Negative window bits give raw deflate with no zlib header or trailer, which is the form a
    // zip member with method 8 holds.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Sizing the buffer with deflateBound lets the single Z_FINISH call below finish in one pass;
    // the unused tail is trimmed to total_out afterwards.
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

AseBuilder& AseBuilder::Group(const std::string& asciiName)
{
    std::string body;
    AseName(body, asciiName);
    blocks_.push_back(Block(0xC001, body));
    return *this;
}

AseBuilder& AseBuilder::EndGroup()
{
    blocks_.push_back(Block(0xC002, {}));
    return *this;
}

AseBuilder& AseBuilder::Color(const std::string& asciiName, const char* model, std::vector<float> values, uint16_t type)
{
    std::string body;
    AseName(body, asciiName);
    // Copies exactly four bytes, so each model name must be padded to four characters, as in "RGB
    // " or "LAB ".
    body.append(model, 4);
    // Each float goes in as its IEEE bit pattern, big-endian.
    for (float v : values) U32(body, std::bit_cast<uint32_t>(v));
    U16(body, type);
    blocks_.push_back(Block(0x0001, body));
    return *this;
}

std::string AseBuilder::Bytes() const
{
    std::string out = "ASEF";
    // The version is written as two 16-bit halves, 1 and 0.
    U16(out, 1);
    U16(out, 0);
    U32(out, static_cast<uint32_t>(blocks_.size()));
    for (const std::string& b : blocks_) out += b;
    return out;
}

std::string AcoFile(const std::vector<AcoSwatch>& swatches, bool named)
{
    std::string out;
    // With `named`, the same swatches are written twice: first the version 1 section, then the
    // version 2 section, which adds names.
    for (int version = 1; version <= (named ? 2 : 1); ++version) {
        U16(out, static_cast<uint32_t>(version));
        U16(out, static_cast<uint32_t>(swatches.size()));
        for (const AcoSwatch& s : swatches) {
            for (uint16_t v : {s.space, s.w, s.x, s.y, s.z}) U16(out, v);
            if (version == 2) {
                // The name length counts the terminator, so "Warm 1" is written as 7 units.
                U32(out, static_cast<uint32_t>(s.name.size() + 1));
                for (char c : s.name) U16(out, static_cast<unsigned char>(c));
                U16(out, 0);
            }
        }
    }
    return out;
}

std::string KplFile(const std::string& colorsetXml)
{
    struct Member {
        std::string name, data, packed;
        uint16_t method;
    };
    const std::string mime = "krita/x-colorset";
    const std::vector<Member> members = {
        {"mimetype", mime, mime, 0},
        {"colorset.xml", colorsetXml, RawDeflate(colorsetXml), 8},
    };
    std::string out, directory;
    for (const Member& m : members) {
        // The CRC is taken over the uncompressed data, while the sizes that follow give the packed
        // size first and then the plain size.
        const auto crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size())));
        // The offset is captured before the local header is written, because the directory entry
        // must point at the start of that header.
        const auto offset = static_cast<uint32_t>(out.size());
        Le32(out, 0x04034b50);
        // Writes version needed 20, flags 0, the method, the time field and the date field.
        for (uint32_t v : {20u, 0u, uint32_t(m.method), 0u, 0x21u}) Le16(out, v);
        Le32(out, crc);
        Le32(out, uint32_t(m.packed.size()));
        Le32(out, uint32_t(m.data.size()));
        Le16(out, uint32_t(m.name.size()));
        Le16(out, 0);
        out += m.name + m.packed;
        Le32(directory, 0x02014b50);
        // The directory entry has one more field than the local header, the version that made it,
        // ahead of the same five.
        for (uint32_t v : {20u, 20u, 0u, uint32_t(m.method), 0u, 0x21u}) Le16(directory, v);
        Le32(directory, crc);
        Le32(directory, uint32_t(m.packed.size()));
        Le32(directory, uint32_t(m.data.size()));
        Le16(directory, uint32_t(m.name.size()));
        // These zeros are the extra-field length, the comment length, the disk number and the
        // internal attributes; the Le32 after them is the external attributes.
        for (int i = 0; i < 4; ++i) Le16(directory, 0);
        Le32(directory, 0);
        Le32(directory, offset);
        directory += m.name;
    }
    // The directory starts right after the last member's data, and the end record below stores
    // that position.
    const auto at = static_cast<uint32_t>(out.size());
    out += directory;
    Le32(out, 0x06054b50);
    // Writes disk numbers of 0, then the member count twice (this disk and in total), the
    // directory's size and its offset, and an empty comment length.
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, uint32_t(members.size()));
    Le16(out, uint32_t(members.size()));
    Le32(out, uint32_t(directory.size()));
    Le32(out, at);
    Le16(out, 0);
    return out;
}

}  // namespace fixtures
