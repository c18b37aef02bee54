/*
 * Checks a picture file's header before any decoder sees it. FormatOf picks the format from the
 * leading signature bytes, or from the extension for Targa, which has no signature. A Checker
 * method for that format then walks the header, guarding its reads with Has, and writes the format
 * and the picture's size into the shared PictureHeader. Each failure message starts with the
 * format's name. CheckPictureHeader runs these in order (reset, detect, check) and then refuses
 * sizes outside the picture budget.
 */
#include "PictureHeader.h"

#include <climits>
#include <cstring>

#include "ByteOrder.h"

namespace {

using bytes::Be16;
using bytes::Be32;
using bytes::Le16;
using bytes::Le32;

std::string At(size_t offset) { return " at offset " + std::to_string(offset); }

// Holds the bytes and a reference to the header being filled. One format method runs per Checker,
// writing width and height into out_ as it reads them, so a check that fails may still leave them
// set.
class Checker {
public:
    Checker(const uint8_t* data, size_t size, PictureHeader& out) : d_(data), size_(size), out_(out) { }

    FileResult Png();
    FileResult Bmp();
    FileResult Jpeg();
    FileResult Tiff();
    FileResult Gif();
    FileResult Tga();

private:
    FileResult Fail(const std::string& why) const
    {
        return FileResult::Failure(std::string(PictureFormatName(out_.format)) + ": " + why);
    }
    // Compares count against the room left after offset instead of adding the two, so offset +
    // count cannot overflow. For example, Has(10, 8) on a 16-byte file is false.
    bool Has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }

    const uint8_t* d_;
    size_t size_;
    PictureHeader& out_;
};

FileResult Checker::Png()
{
    // Every chunk, from the header to the end chunk, must lie inside the file:
    // a picture cut short is refused here rather than handed on.
    size_t at = 8;
    // The walk starts past the 8-byte signature; header records whether IHDR has been seen, data
    // whether any IDAT has.
    bool header = false, data = false;
    while (true) {
        if (!Has(at, 8))
            return Fail(at == size_ ? "file ends before its end chunk" : "file ends inside a chunk header" + At(at));
        const uint32_t length = Be32(d_ + at);
        char type[5] = {};
        std::memcpy(type, d_ + at + 4, 4);
        // PNG chunk lengths stop at 2^31 − 1; anything larger is refused before it enters any
        // offset arithmetic.
        if (length > 0x7FFFFFFFu)
            return Fail(std::string("chunk ") + type + " claims " + std::to_string(length) + " bytes" + At(at));
        // The chunk's data and its trailing 4-byte CRC must both lie inside the file.
        if (!Has(at + 8, size_t(length) + 4))
            return Fail(std::string("file ends inside the ") + type + " chunk" + At(at));
        // Only the first chunk is tested for IHDR; its data begins with width and height as
        // big-endian 32-bit values.
        if (!header) {
            if (std::strcmp(type, "IHDR") != 0 || length != 13)
                return Fail("the first chunk is not a 13-byte IHDR" + At(at));
            out_.width = Be32(d_ + at + 8);
            out_.height = Be32(d_ + at + 12);
            header = true;
        }
        // Image data may span several IDAT chunks; finding one is enough.
        data = data || std::strcmp(type, "IDAT") == 0;
        // Length, type, data and CRC: a 13-byte IHDR at offset 8 puts the next chunk at 8 + 13 +
        // 12 = 33.
        at += size_t(length) + 12;
        // IEND ends the walk; any bytes after it are not examined.
        if (std::strcmp(type, "IEND") == 0)
            break;
    }
    if (!data)
        return Fail("no image data (IDAT chunk)");
    return FileResult::Success();
}

FileResult Checker::Bmp()
{
    // Covers the 14-byte file header plus the 4-byte size of the information header that follows
    // it.
    if (!Has(0, 18))
        return Fail("file ends inside its header");
    const uint32_t pixelsAt = Le32(d_ + 10);
    const uint32_t infoSize = Le32(d_ + 14);
    int64_t width = 0, height = 0;
    unsigned bits = 0, compression = 0;
    // A 12-byte header stores unsigned 16-bit sides. The 40- to 124-byte headers store signed
    // 32-bit sides, with bits per pixel at 28 and the compression at 30.
    if (infoSize == 12) {
        if (!Has(14, 12))
            return Fail("file ends inside its 12-byte information header");
        width = Le16(d_ + 18);
        height = Le16(d_ + 20);
        bits = Le16(d_ + 24);
    } else if (infoSize >= 40 && infoSize <= 124) {
        if (!Has(14, infoSize))
            return Fail("file ends inside its " + std::to_string(infoSize) + "-byte information header");
        width = int32_t(Le32(d_ + 18));
        const int32_t h = int32_t(Le32(d_ + 22));
        if (h == INT32_MIN)
            return Fail("height " + std::to_string(h) + " is not a picture's height");
        height = h < 0 ? -int64_t(h) : h;  // negative: rows stored top down
        bits = Le16(d_ + 28);
        compression = Le32(d_ + 30);
    } else {
        return Fail("information header of " + std::to_string(infoSize) + " bytes is not one a BMP has");
    }
    // The sides are stored before they are tested, so a refused file still reports them in out.
    out_.width = width;
    out_.height = height;
    if (width <= 0 || height <= 0)
        return Fail("picture size " + std::to_string(width) + " x " + std::to_string(height) + " is not a picture's");
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(std::to_string(bits) + " bits per pixel is not a BMP depth");
    if (compression == 4 || compression == 5)
        return Fail("pixels compressed as JPEG or PNG inside a BMP are not supported");
    // Uncompressed rows: the declared pixels must be in the file.
    if (compression == 0 || compression == 3 || compression == 6) {
        // Each row is padded to a multiple of four bytes: 3 pixels at 24 bits give (72 + 31) / 32
        // * 4 = 12 bytes.
        const int64_t stride = (width * bits + 31) / 32 * 4;
        // Tested before multiplying, so pixelsAt + stride * height cannot overflow int64; height
        // is already known to be positive here.
        if (stride > (INT64_MAX - int64_t(pixelsAt)) / height)
            return Fail(std::to_string(width) + " x " + std::to_string(height) +
                " pixels need more bytes than any file holds; the file has " + std::to_string(size_));
        if (int64_t(pixelsAt) + stride * height > int64_t(size_))
            return Fail(std::to_string(width) + " x " + std::to_string(height) + " pixels need " +
                std::to_string(int64_t(pixelsAt) + stride * height) + " bytes; the file has " + std::to_string(size_));
    } else if (pixelsAt >= size_) {
        // Run-length data has no fixed size, so only its start is checked.
        return Fail("pixel data" + At(pixelsAt) + " lies past the end of the file");
    }
    return FileResult::Success();
}

FileResult Checker::Jpeg()
{
    // Segments up to the frame header, which holds the picture's size.
    size_t at = 2;
    // Segments follow the 2-byte start-of-image marker; each begins with 0xFF and a marker byte.
    while (true) {
        while (Has(at, 1) && d_[at] == 0xFF && Has(at + 1, 1) && d_[at + 1] == 0xFF) ++at;  // fill bytes
        if (!Has(at, 2))
            return Fail("file ends before the frame header");
        if (d_[at] != 0xFF)
            return Fail("no segment marker" + At(at));
        const uint8_t marker = d_[at + 1];
        // These markers stand alone, with no length field: 0x01, the restart markers D0 to D7, and
        // D8.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        // End of image or start of scan before any frame header means the size was never given.
        if (marker == 0xD9 || marker == 0xDA)
            return Fail("no frame header before the image data" + At(at));
        if (!Has(at + 2, 2))
            return Fail("file ends inside a segment header" + At(at));
        const uint16_t length = Be16(d_ + at + 2);
        // The length counts its own two bytes but not the marker, so it is at least 2 and the
        // segment spans at + 2 up to at + 2 + length.
        if (length < 2 || !Has(at + 2, length))
            return Fail("file ends inside a segment" + At(at));
        // C0 to CF are frame headers except C4, C8 and CC, which share that range.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8)
                return Fail("frame header too short" + At(at));
            // After the length and a one-byte sample precision come the height and then the width,
            // both big-endian.
            out_.height = Be16(d_ + at + 5);
            out_.width = Be16(d_ + at + 7);
            if (out_.width == 0 || out_.height == 0)
                return Fail("picture size " + std::to_string(out_.width) + " x " + std::to_string(out_.height) +
                    " is not supported");
            return FileResult::Success();
        }
        at += 2 + size_t(length);
    }
}

FileResult Checker::Tiff()
{
    // The byte order is taken from the first byte, which FormatOf has already matched as part of
    // II or MM.
    const bool little = d_[0] == 'I';
    auto u16 = [&](size_t at) { return little ? Le16(d_ + at) : Be16(d_ + at); };
    auto u32 = [&](size_t at) { return little ? Le32(d_ + at) : Be32(d_ + at); };
    if (!Has(0, 8))
        return Fail("file ends inside its header");
    const uint32_t directory = u32(4);
    // The first directory must start past the 8-byte header.
    if (directory < 8 || !Has(directory, 2))
        return Fail("first directory" + At(directory) + " lies outside the file");
    const uint16_t count = u16(directory);
    // A directory is a 2-byte count followed by 12-byte entries: three entries at offset 8 need
    // bytes 8 to 45.
    if (!Has(size_t(directory) + 2, size_t(count) * 12))
        return Fail("file ends inside the first directory" + At(directory));
    bool seenWidth = false, seenHeight = false;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t entry = size_t(directory) + 2 + size_t(i) * 12;
        // Only ImageWidth (256) and ImageLength (257) are read. Their value sits at entry + 8, as
        // a SHORT (type 3) or a LONG (type 4).
        const uint16_t tag = u16(entry), type = u16(entry + 2);
        if (tag != 256 && tag != 257)
            continue;
        const int64_t value = type == 3 ? u16(entry + 8) : type == 4 ? u32(entry + 8) : -1;
        if (value < 0)
            return Fail("picture size stored as type " + std::to_string(type) + At(entry));
        // libtiff keeps the first of a tag listed twice; so does this check.
        bool& seen = tag == 256 ? seenWidth : seenHeight;
        if (!seen)
            (tag == 256 ? out_.width : out_.height) = value;
        seen = true;
    }
    // This also refuses a directory that gives only one side, or a zero side.
    if (out_.width <= 0 || out_.height <= 0)
        return Fail("no picture size in the first directory");
    return FileResult::Success();
}

FileResult Checker::Gif()
{
    // Six signature bytes plus the 7-byte logical screen descriptor, which opens with the screen
    // width and height, little-endian.
    if (!Has(0, 13))
        return Fail("file ends inside its header");
    out_.width = Le16(d_ + 6);
    out_.height = Le16(d_ + 8);
    if (out_.width == 0 || out_.height == 0)
        return Fail(
            "picture size " + std::to_string(out_.width) + " x " + std::to_string(out_.height) + " is not a picture's");
    return FileResult::Success();
}

FileResult Checker::Tga()
{
    if (!Has(0, 18))
        return Fail("file ends inside its header");
    const unsigned idLength = d_[0], mapType = d_[1], type = d_[2];
    const unsigned mapLength = Le16(d_ + 5), mapBits = d_[7], bits = d_[16];
    out_.width = Le16(d_ + 12);
    out_.height = Le16(d_ + 14);
    // Types 1 to 3 are uncompressed colour-mapped, true-colour and grey pictures; 9 to 11 are
    // their run-length forms.
    if (mapType > 1 || !(type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11))
        return Fail("image type " + std::to_string(type) + " is not one a Targa picture has");
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return Fail(std::to_string(bits) + " bits per pixel is not a Targa depth");
    // A colour-mapped picture holds indices of 8 or 16 bits into a map it has.
    const bool mapped = type == 1 || type == 9;
    if (mapped && (mapType != 1 || mapLength == 0 || (bits != 8 && bits != 16)))
        return Fail("a colour-mapped picture needs a colour map and indices of 8 or 16 bits");
    if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
        return Fail(std::to_string(mapBits) + " bits per colour-map entry is not a Targa depth");
    if (out_.width == 0 || out_.height == 0)
        return Fail(
            "picture size " + std::to_string(out_.width) + " x " + std::to_string(out_.height) + " is not a picture's");
    // The header, the image ID and the colour map come before the pixels; mapType is 0 or 1 by
    // this point.
    const int64_t before = 18 + int64_t(idLength) + (mapType ? int64_t(mapLength) * ((mapBits + 7) / 8) : 0);
    // Uncompressed pixels must be in the file; a run-length packet holds at most
    // 128 pixels in a count byte and at least one pixel's bytes.
    const int64_t pixels = int64_t(out_.width) * out_.height, pixelBytes = (bits + 7) / 8;
    // For run-length data this is the least the file can hold: 200 × 1 pixels at 24 bits need (200
    // + 127) / 128 = 2 packets of 1 + 3 bytes, 8 in all.
    const int64_t need = type < 9 ? before + pixels * pixelBytes : before + (pixels + 127) / 128 * (1 + pixelBytes);
    if (need > int64_t(size_))
        return Fail(std::to_string(out_.width) + " x " + std::to_string(out_.height) + " pixels need " +
            std::to_string(need) + " bytes; the file has " + std::to_string(size_));
    return FileResult::Success();
}

// Signatures are tried before the extension, so a file named .tga that holds PNG bytes is read as
// PNG; tga selects Targa only when no signature matches.
PictureFormat FormatOf(const uint8_t* d, size_t size, const std::string& extension)
{
    auto starts = [&](const char* magic, size_t n) { return size >= n && std::memcmp(d, magic, n) == 0; };
    if (starts("\x89PNG\r\n\x1A\n", 8))
        return PictureFormat::Png;
    if (starts("BM", 2))
        return PictureFormat::Bmp;
    if (starts("\xFF\xD8\xFF", 3))
        return PictureFormat::Jpeg;
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return PictureFormat::Tiff;
    if (starts("GIF87a", 6) || starts("GIF89a", 6))
        return PictureFormat::Gif;
    if (extension == "tga")
        return PictureFormat::Tga;
    return PictureFormat::Unknown;
}

}  // namespace

// Supplies the prefix of every checker message; Unknown reads as "picture".
const char* PictureFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Tga: return "Targa";
    case PictureFormat::Tiff: return "TIFF";
    case PictureFormat::Unknown: break;
    }
    return "picture";
}

FileResult CheckPictureHeader(const uint8_t* data, size_t size, const std::string& extension, PictureHeader& out)
{
    // Clearing out first keeps a size from an earlier call from surviving into this one.
    out = {};
    out.format = FormatOf(data, size, extension);
    Checker check(data, size, out);
    FileResult r;
    switch (out.format) {
    case PictureFormat::Png: r = check.Png(); break;
    case PictureFormat::Bmp: r = check.Bmp(); break;
    case PictureFormat::Jpeg: r = check.Jpeg(); break;
    case PictureFormat::Tiff: r = check.Tiff(); break;
    case PictureFormat::Gif: r = check.Gif(); break;
    case PictureFormat::Tga: r = check.Tga(); break;
    case PictureFormat::Unknown:
        return FileResult::Failure("not a picture the preview reads (BMP, GIF, JPEG, PNG, Targa or TIFF)");
    }
    if (!r)
        return r;
    // The budget test runs only after the format check has passed, on the size that check found.
    if (out.width > 0 && out.height > 0 && !geo::WithinPictureBudget(out.width, out.height))
        return FileResult::Failure(
            std::string(PictureFormatName(out.format)) + ": " + geo::PictureBudgetRefusal(out.width, out.height));
    return r;
}
