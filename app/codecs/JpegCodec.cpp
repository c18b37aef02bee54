#include "JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "ByteOrder.h"
#include "geometry/PictureBudget.h"

namespace {

// A progressive file may hold any number of scans, each a pass over the whole
// picture; real encoders write about ten.
constexpr int kMostScans = 1000;

struct ErrorTrap {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];
    bool tooManyScans;
};

void Stop(j_common_ptr info)
{
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    info->err->format_message(info, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings of damaged data (level -1) are kept, the first one only; the
// trace messages of higher levels are dropped.
void Note(j_common_ptr info, int level)
{
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    if (level < 0 && trap->warning[0] == '\0')
        info->err->format_message(info, trap->warning);
}

void CountScans(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kMostScans) {
        auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
        trap->tooManyScans = true;
        std::snprintf(trap->message, sizeof trap->message, "more than %d scans", kMostScans);
        std::longjmp(trap->jump, 1);
    }
}

// The orientation an Exif block (APP1, "Exif\0\0" and a TIFF structure)
// gives in its first directory: 1 to 8, 1 (as stored) when it gives none or
// cannot be read. Every read is bounded by the marker's length.
int ExifOrientation(const jpeg_saved_marker_ptr markers)
{
    for (jpeg_saved_marker_ptr m = markers; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 + 8 || std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        const uint8_t* t = m->data + 6;
        const size_t size = m->data_length - 6;
        const bool little = t[0] == 'I' && t[1] == 'I';
        if (!little && !(t[0] == 'M' && t[1] == 'M'))
            return 1;
        auto u16 = [&](size_t at) -> unsigned { return little ? bytes::Le16(t + at) : bytes::Be16(t + at); };
        auto u32 = [&](size_t at) { return little ? bytes::Le32(t + at) : bytes::Be32(t + at); };
        const uint32_t directory = u32(4);
        if (directory > size || size - directory < 2)
            return 1;
        const unsigned count = u16(directory);
        for (unsigned i = 0; i < count; ++i) {
            const size_t entry = size_t(directory) + 2 + size_t(i) * 12;
            if (entry + 12 > size)
                return 1;
            if (u16(entry) == 0x0112 && u16(entry + 2) == 3 && u32(entry + 4) >= 1) {
                const unsigned value = u16(entry + 8);
                return value >= 1 && value <= 8 ? int(value) : 1;
            }
        }
        return 1;
    }
    return 1;
}

// The picture as it is meant to be seen: `orientation` says where the stored
// first row and column belong (Exif's numbering: 2 mirrored, 3 turned half
// round, 4 flipped, 5 transposed, 6 turned a quarter clockwise, 7 transverse,
// 8 turned a quarter counter-clockwise).
geo::Image Oriented(const geo::Image& stored, int orientation)
{
    const int w = stored.Width(), h = stored.Height();
    const bool across = orientation >= 5;
    geo::Image out(across ? h : w, across ? w : h);
    for (int y = 0; y < out.Height(); ++y) {
        uint32_t* to = out.Row(y);
        for (int x = 0; x < out.Width(); ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;
            default: break;
            }
            to[x] = stored.Row(sy)[sx];
        }
    }
    return out;
}

uint32_t Pack(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// The decoding proper. libjpeg leaves it by a long jump on any error, so it
// owns nothing: everything it fills belongs to the caller.
bool Run(jpeg_decompress_struct& info, ErrorTrap& trap, std::string_view bytes, geo::Image& image,
    std::vector<uint8_t>& row, int& channels, int& orientation)
{
    jpeg_create_decompress(&info);
    info.progress = &trap.progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    if (!geo::WithinPictureBudget(info.image_width, info.image_height)) {
        std::snprintf(trap.message, sizeof trap.message, "%s",
            geo::PictureBudgetRefusal(info.image_width, info.image_height).c_str());
        return false;
    }
    orientation = ExifOrientation(info.marker_list);
    channels = info.num_components;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    if (!image.Create(int(info.output_width), int(info.output_height))) {
        std::snprintf(trap.message, sizeof trap.message, "picture size %u x %u not supported", info.output_width,
            info.output_height);
        return false;
    }
    row.resize(size_t(info.output_width) * size_t(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const int y = int(info.output_scanline);
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        uint32_t* to = image.Row(y);
        const uint8_t* p = row.data();
        for (unsigned x = 0; x < info.output_width; ++x) {
            if (cmyk) {
                // Stored inverted: the bytes are 255 - C, ..., 255 - K.
                const int k = p[3];
                to[x] = Pack((p[0] * k + 127) / 255, (p[1] * k + 127) / 255, (p[2] * k + 127) / 255);
                p += 4;
            } else if (info.output_components == 1) {
                to[x] = Pack(p[0], p[0], p[0]);
                p += 1;
            } else {
                to[x] = Pack(p[0], p[1], p[2]);
                p += 3;
            }
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool Decode(jpeg_decompress_struct& info, ErrorTrap& trap, std::string_view bytes, geo::Image& image,
    std::vector<uint8_t>& row, int& channels, int& orientation)
{
    if (setjmp(trap.jump))
        return false;
    return Run(info, trap, bytes, image, row, channels, orientation);
}

}  // namespace

FileResult ReadJpeg(std::string_view bytes, geo::Image& out, int& bytesPerPixel)
{
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = &Stop;
    trap.manager.emit_message = &Note;
    trap.progress.progress_monitor = &CountScans;
    geo::Image image;
    std::vector<uint8_t> row;
    int channels = 0, orientation = 1;
    const bool ok = Decode(info, trap, bytes, image, row, channels, orientation);
    jpeg_destroy_decompress(&info);
    if (!ok)
        return FileResult::Failure(std::string("JPEG: ") + trap.message);
    out = orientation == 1 ? std::move(image) : Oriented(image, orientation);
    bytesPerPixel = channels;
    if (trap.warning[0] != '\0')
        return FileResult::Partial(std::string("JPEG: ") + trap.warning + "; the picture may be damaged");
    return FileResult::Success();
}
