/*
 * Lays favourite schemes out as squares and text bands in one coordinate space, formats colours as
 * "#RRGGBB", and encodes an RGB pixel array as a PNG. Arrange only computes geometry, using Hex
 * for the labels. EncodePng writes the signature, then the IHDR, IDAT and IEND chunks through
 * Chunk, whose lengths and CRCs go out big-endian through Put32Be.
 */
#include "SwatchSheet.h"

#include "WriterHelpers.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace SwatchSheet {

Layout Arrange(const std::vector<FavoriteScheme>& schemes)
{
    Layout out;
    // Every row shares the width that fits the most colours a scheme can hold.
    out.width = 2 * kMargin + FavoriteScheme::kMaxColors * kSwatch + (FavoriteScheme::kMaxColors - 1) * kGap;
    int y = kMargin;
    for (const FavoriteScheme& s : schemes) {
        out.texts.push_back({kMargin, y, out.width - 2 * kMargin, kTitle, s.name, true});
        y += kTitle;
        for (int i = 0; i < writerhelpers::ColorCount(s); ++i) {
            const int x = kMargin + i * (kSwatch + kGap);
            out.squares.push_back({x, y, kSwatch, s.colors[std::size_t(i)]});
            out.texts.push_back({x, y + kSwatch, kSwatch, kLabel, Hex(s.colors[std::size_t(i)]), false});
        }
        y += kSwatch + kLabel + kRowGap;
    }
    // Each scheme adds 22 + 72 + 20 + 14 = 128 to y; the last row gap is dropped and a margin
    // added. One scheme gives 16 + 128 - 14 + 16 = 146, while no schemes give 18, which the max
    // raises to two margins, 32.
    out.height = std::max(y - kRowGap + kMargin, 2 * kMargin);
    return out;
}

std::string Hex(uint32_t color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", writerhelpers::Red(color), writerhelpers::Green(color),
        writerhelpers::Blue(color));
    return text;
}

namespace {

void Put32Be(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data)
{
    Put32Be(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    // The CRC covers the type and the data, not the length field.
    Put32Be(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height))
        return {};
    std::string raw;
    // A row is one filter byte plus three bytes per pixel: 1 + 3 × width.
    raw.reserve(std::size_t(height) * (1 + 3 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // filter type None
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            raw.push_back(static_cast<char>(writerhelpers::Red(c)));
            raw.push_back(static_cast<char>(writerhelpers::Green(c)));
            raw.push_back(static_cast<char>(writerhelpers::Blue(c)));
        }
    }
    // compressBound is the worst case; compress2 writes the real length back into packedSize,
    // which the resize then keeps.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string out = "\x89PNG\r\n\x1A\n";
    std::string header;
    Put32Be(header, uint32_t(width));
    Put32Be(header, uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace SwatchSheet
