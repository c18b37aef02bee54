#include "JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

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

uint32_t Pack(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// The decoding proper. libjpeg leaves it by a long jump on any error, so it
// owns nothing: everything it fills belongs to the caller.
bool Run(jpeg_decompress_struct& info, ErrorTrap& trap, std::string_view bytes, geo::Image& image,
    std::vector<uint8_t>& row, int& channels)
{
    jpeg_create_decompress(&info);
    info.progress = &trap.progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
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
    std::vector<uint8_t>& row, int& channels)
{
    if (setjmp(trap.jump))
        return false;
    return Run(info, trap, bytes, image, row, channels);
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
    int channels = 0;
    const bool ok = Decode(info, trap, bytes, image, row, channels);
    jpeg_destroy_decompress(&info);
    if (!ok)
        return FileResult::Failure(std::string("JPEG: ") + trap.message);
    out = std::move(image);
    bytesPerPixel = channels;
    if (trap.warning[0] != '\0')
        return FileResult::Partial(std::string("JPEG: ") + trap.warning + "; the picture may be damaged");
    return FileResult::Success();
}
