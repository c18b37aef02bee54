// Pictures and drawings are not MPEG audio. Each file is built here as its format lays it
// out, around a drawing that real pictures often hold: a white page with a thick black
// bar at the same column in every row and a thin coloured line. The bar's left edge puts
// the bytes of a free-format header at the same place in every row, so a reader that only
// asks for a few agreeing headers at one spacing finds a long run of "frames".
#include "MpegPlayback.h"
#include "MpegStreamDecoder.h"
#include "MpegTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kBarLeft = 60;
constexpr int kBarWidth = 16;

// `bytes` little-endian bytes of value; beyond its four, zeros.
void Put(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(i < 4 ? static_cast<uint8_t>(value >> (8 * i)) : 0);
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Palette index of each pixel: 0 page, 1 bar, 2 line.
int PixelKind(int x, int y)
{
    if (x >= kBarLeft && x < kBarLeft + kBarWidth)
        return 1;
    if (std::abs(x - y * kWidth / kHeight) < 2)
        return 2;
    return 0;
}

// 24-bit rows, blue-green-red, each padded to four bytes when padded is true.
Bytes PixelRows(bool padded)
{
    const uint8_t colours[3][3] = {{255, 255, 255}, {0, 0, 0}, {200, 60, 20}};
    Bytes rows;
    for (int y = 0; y < kHeight; ++y) {
        size_t rowStart = rows.size();
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* c = colours[PixelKind(x, y)];
            rows.insert(rows.end(), c, c + 3);
        }
        while (padded && (rows.size() - rowStart) % 4 != 0) rows.push_back(0);
    }
    return rows;
}

Bytes BitmapInfo(size_t dataBytes)
{
    Bytes info;
    Put(info, 40, 4);
    Put(info, kWidth, 4);
    Put(info, kHeight, 4);
    Put(info, 1, 2);
    Put(info, 24, 2);
    Put(info, 0, 4);
    Put(info, static_cast<uint32_t>(dataBytes), 4);
    Put(info, 2835, 4);
    Put(info, 2835, 4);
    Put(info, 0, 8);
    return info;
}

Bytes Bmp()
{
    const Bytes rows = PixelRows(true);
    Bytes file = {'B', 'M'};
    Put(file, static_cast<uint32_t>(54 + rows.size()), 4);
    Put(file, 0, 4);
    Put(file, 54, 4);
    Append(file, BitmapInfo(rows.size()));
    Append(file, rows);
    return file;
}

Bytes Tga()
{
    Bytes file = {0, 0, 2, 0, 0, 0, 0, 0};
    Put(file, 0, 4);
    Put(file, kWidth, 2);
    Put(file, kHeight, 2);
    file.push_back(24);
    file.push_back(0);
    Append(file, PixelRows(false));
    Put(file, 0, 8);
    const std::string footer = "TRUEVISION-XFILE.";
    file.insert(file.end(), footer.begin(), footer.end());
    file.push_back(0);
    return file;
}

// A placeable metafile drawing the picture with one stretched device-independent bitmap.
Bytes Wmf()
{
    const Bytes rows = PixelRows(true);
    Bytes params;
    Put(params, 0x00CC0020, 4);  // SRCCOPY
    for (int v : {0, kHeight, kWidth, 0, 0, kHeight, kWidth, 0, 0}) Put(params, static_cast<uint32_t>(v), 2);
    Append(params, BitmapInfo(rows.size()));
    Append(params, rows);
    if (params.size() % 2 != 0)
        params.push_back(0);
    Bytes records;
    Put(records, static_cast<uint32_t>(3 + params.size() / 2), 4);
    Put(records, 0x0F43, 2);  // META_STRETCHDIB
    Append(records, params);
    const uint32_t largest = static_cast<uint32_t>(records.size() / 2);
    Put(records, 3, 4);  // META_EOF
    Put(records, 0, 2);

    Bytes place;
    Put(place, 0x9AC6CDD7, 4);
    for (int v : {0, 0, 0, kWidth, kHeight, 96}) Put(place, static_cast<uint32_t>(v), 2);
    Put(place, 0, 4);
    uint16_t check = 0;
    for (size_t i = 0; i < place.size(); i += 2) check ^= static_cast<uint16_t>(place[i] | place[i + 1] << 8);
    Put(place, check, 2);
    Bytes file = place;
    for (int v : {1, 9, 0x300}) Put(file, static_cast<uint32_t>(v), 2);
    Put(file, static_cast<uint32_t>((18 + records.size()) / 2), 4);
    Put(file, 1, 2);
    Put(file, largest, 4);
    Put(file, 0, 2);
    Append(file, records);
    return file;
}

// Curves as a vector editor writes them: every curve with the "bounds not computed"
// rectangle (0, 0, -1, -1), whose bytes hold a free-format header, and a line after it.
Bytes Emf()
{
    auto record = [](uint32_t type, const Bytes& body) {
        Bytes r;
        Put(r, type, 4);
        Put(r, static_cast<uint32_t>(8 + body.size()), 4);
        Append(r, body);
        return r;
    };
    Bytes body;
    int records = 0;
    for (int i = 0; i < 12; ++i) {
        Bytes curve;
        for (int v : {0, 0, -1, -1, 6}) Put(curve, static_cast<uint32_t>(v), 4);
        for (int k = 0; k < 6; ++k) {
            Put(curve, static_cast<uint32_t>(100 + 7 * i + 13 * k), 2);
            Put(curve, static_cast<uint32_t>(40 + 3 * i + 5 * k), 2);
        }
        Append(body, record(5, curve));  // EMR_POLYBEZIERTO16
        Bytes line;
        Put(line, static_cast<uint32_t>(120 + i), 4);
        Put(line, static_cast<uint32_t>(80 - i), 4);
        Append(body, record(54, line));  // EMR_LINETO
        records += 2;
    }
    Bytes eof;
    for (int v : {0, 16, 20}) Put(eof, static_cast<uint32_t>(v), 4);
    Append(body, record(14, eof));  // EMR_EOF
    Bytes head;
    for (int v : {0, 0, 300, 200, 0, 0, 8000, 5000}) Put(head, static_cast<uint32_t>(v), 4);
    head.insert(head.end(), {' ', 'E', 'M', 'F'});
    Put(head, 0x10000, 4);
    Put(head, static_cast<uint32_t>(108 + body.size()), 4);
    Put(head, static_cast<uint32_t>(records + 2), 4);
    Put(head, 1, 2);
    Put(head, 0, 2);
    Put(head, 0, 12);
    for (int v : {1920, 1080, 508, 286}) Put(head, static_cast<uint32_t>(v), 4);
    Bytes file = record(1, head);
    Append(file, body);
    return file;
}

// A GIF as simple encoders write it: literal 9-bit codes with a clear code before each
// 254, in data blocks of 255 bytes.
Bytes Gif()
{
    const uint8_t index[3] = {255, 0, 1};
    std::vector<int> codes;
    int run = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (run == 0)
                codes.push_back(256);
            codes.push_back(index[PixelKind(x, y)]);
            run = (run + 1) % 254;
        }
    codes.push_back(257);
    Bytes packed;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits |= static_cast<uint32_t>(code) << count;
        count += 9;
        for (; count >= 8; count -= 8, bits >>= 8) packed.push_back(static_cast<uint8_t>(bits));
    }
    if (count > 0)
        packed.push_back(static_cast<uint8_t>(bits));

    Bytes file = {'G', 'I', 'F', '8', '9', 'a'};
    Put(file, kWidth, 2);
    Put(file, kHeight, 2);
    file.insert(file.end(), {0xF7, 0, 0});
    Bytes palette(768, 0);
    palette[765] = palette[766] = palette[767] = 255;
    palette[3] = 20;
    palette[4] = 60;
    palette[5] = 200;
    Append(file, palette);
    file.push_back(',');
    Put(file, 0, 4);
    Put(file, kWidth, 2);
    Put(file, kHeight, 2);
    file.push_back(0);
    file.push_back(8);
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        file.push_back(static_cast<uint8_t>(n));
        file.insert(file.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
            packed.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    file.push_back(0);
    file.push_back(';');
    return file;
}

TEST(ForeignFiles, PicturesAndDrawingsAreNotAudio)
{
    mpegtest::TempFolder folder;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"bar.bmp", Bmp()},
        {"bar.tga", Tga()},
        {"bar.gif", Gif()},
        {"bar.wmf", Wmf()},
        {"curves.emf", Emf()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mpeg::MemoryByteSource source(c.bytes.data(), c.bytes.size());
        mpeg::MpegStreamDecoder decoder(&source);
        decoder.Restart(0, true);
        static int16_t pcm[1152 * 2];
        EXPECT_LT(decoder.DecodeNext(pcm), 0);
        EXPECT_TRUE(decoder.Refused());
        // The music panel's player refuses the file too.
        const std::filesystem::path path = folder / c.name;
        ASSERT_TRUE(mpegtest::WriteFile(path, c.bytes));
        mpeg::MpegPlayback player;
        EXPECT_FALSE(player.OpenFile(path.c_str()));
    }
}

}  // namespace
