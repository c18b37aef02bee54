/*
 * Reads and writes GIF pictures with giflib, entirely in memory. Reading opens a decoder on the
 * bytes through ReadFromMemory and walks the file's records. A graphics control block met before
 * the first image supplies the transparent colour. Only that first image is decoded onto a canvas
 * of the logical screen's size; the data of later images is passed over while they are counted.
 * Writing splits the pixels into see-through and opaque, sizes the palette from the distinct
 * opaque colours, builds it with OctreePalette and dithers every pixel to an index. It then
 * encodes into a string through AppendToString and hands that string to SaveFileSafely.
 */
#include "GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "OctreePalette.h"
#include "SafeFile.h"
#include "geometry/PictureBudget.h"

namespace {

// When GifErrorString has no text for the code, the message carries the number instead.
std::string GifError(int code)
{
    const char* text = GifErrorString(code);
    return text ? text : "unknown giflib error " + std::to_string(code);
}

// giflib's output function: appends to the std::string behind UserData.
int AppendToString(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), std::size_t(count));
    // Returning the full count tells giflib every byte was taken; appending to a string has no
    // short write.
    return count;
}

// giflib's input function: reads on from the MemoryReader behind UserData.
struct MemoryReader {
    // The whole file; `at` counts the bytes already handed to giflib and never passes
    // bytes.size().
    std::string_view bytes;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* into, int count)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    // A negative request counts as 0, and a request past the end gets only what is left. For
    // example, with 100 bytes, `at` 90 and count 16, n = 10; once the end is reached, every call
    // copies 0.
    const std::size_t n = std::min(std::size_t(std::max(count, 0)), reader->bytes.size() - reader->at);
    std::copy_n(reader->bytes.data() + reader->at, n, reinterpret_cast<char*>(into));
    reader->at += n;
    return int(n);
}

}  // namespace

// Smallest GIF depth that holds n colours: 17 and more take 8 bits, 5 to 16 take 4, 3 and 4 take
// 2, and 0 to 2 take 1.
int GifBitDepth(int n)
{
    if (n > 16)
        return 8;
    if (n > 4)
        return 4;
    if (n > 2)
        return 2;
    return 1;
}

namespace {

// A decoder open on a GIF's bytes, closed on leaving scope.
class GifReader {
public:
    // reader_ is declared before gif_, so it exists before DGifOpen stores its address as the
    // UserData that ReadFromMemory reads.
    explicit GifReader(std::string_view bytes) : reader_{bytes}
    {
        gif_ = DGifOpen(&reader_, &ReadFromMemory, &openError_);
    }
    // The close status is dropped: by then reading has either succeeded or failed with its own
    // message.
    ~GifReader()
    {
        int error = 0;
        if (gif_)
            DGifCloseFile(gif_, &error);
    }
    // Copies are refused because two objects would close one decoder, and the decoder's UserData
    // points at this object's own reader_.
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;
    GifFileType* Get() const { return gif_; }
    std::string OpenError() const { return GifError(openError_); }
    // Only for an open decoder, since it reads the handle's last error.
    std::string Error() const { return GifError(gif_->Error); }

private:
    MemoryReader reader_;
    GifFileType* gif_ = nullptr;
    int openError_ = 0;
};

// Reads an extension's sub-blocks to its end; the first one is the graphics
// control block's body when `code` names one before the first frame.
bool ReadExtension(GifFileType* gif, GraphicsControlBlock* control)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    // block[0] is the sub-block's length. A graphics control body needs 4 bytes after it, so a
    // shorter block is not decoded and `control` keeps its earlier values.
    if (control && code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        DGifExtensionToGCB(block[0], block + 1, control);
    // Every sub-block is read until giflib returns a null block, so that the next record starts
    // where giflib expects it.
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    return true;
}

// Passes over an image's compressed data without decoding it.
bool SkipImageData(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK)
        return false;
    // Every code block is consumed, so that the next DGifGetRecordType starts at a record
    // boundary.
    while (block)
        if (DGifGetCodeNext(gif, &block) != GIF_OK)
            return false;
    return true;
}

// The first frame's pixels onto a canvas of the screen's size; the screen
// around the frame shows its background colour, or is see-through when the
// frame has a transparent colour.
FileResult ReadFirstFrame(GifFileType* gif, const ColorMapObject* map, int transparent, geo::Image& out)
{
    const GifImageDesc& d = gif->Image;
    const int w = gif->SWidth, h = gif->SHeight;
    const bool empty = d.Width <= 0 || d.Height <= 0;
    // The budget is checked before the canvas is allocated; an empty frame has no pixels to
    // budget.
    if (!empty && !geo::WithinPictureBudget(d.Width, d.Height))
        return FileResult::Failure("the first frame's " + geo::PictureBudgetRefusal(d.Width, d.Height));
    if (!map || w <= 0 || h <= 0 || !out.Create(w, h))
        return FileResult::Failure("no colour table or a bad picture size");
    auto colourOf = [&](int index) -> uint32_t {
        // Indices past the table, and the transparent index, become 0: black with alpha 0.
        if (index < 0 || index >= map->ColorCount || index == transparent)
            return 0;
        const GifColorType c = map->Colors[index];
        return 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | uint32_t(c.Blue);
    };
    const ColorMapObject* screenMap = gif->SColorMap;
    const GifColorType* screen =
        screenMap && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < screenMap->ColorCount
        ? &screenMap->Colors[gif->SBackGroundColor]
        : nullptr;
    // With a transparent colour, or without a usable background entry, the area around the frame
    // is 0 as well; otherwise it is the opaque background colour.
    const uint32_t around = transparent != NO_TRANSPARENT_COLOR || !screen
        ? 0u
        : 0xFF000000u | uint32_t(screen->Red) << 16 | uint32_t(screen->Green) << 8 | uint32_t(screen->Blue);
    std::fill(out.Bits(), out.Bits() + size_t(w) * h, around);
    // An empty frame still has its data skipped, so that the records after it are read in step.
    if (empty)
        return SkipImageData(gif) ? FileResult::Success() : FileResult::Failure(GifError(gif->Error));
    // An interlaced frame stores every eighth row from 0, then from 4, every
    // fourth from 2, every second from 1.
    static constexpr int kPassStart[4] = {0, 4, 2, 1}, kPassStep[4] = {8, 8, 4, 2};
    // For a frame 10 rows high, the passes give rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5,
    // 7 and 9: each row once, in the order the file stores them.
    const int passes = d.Interlace ? 4 : 1;
    std::vector<GifPixelType> line(size_t(std::max(d.Width, 1)));
    for (int pass = 0; pass < passes; ++pass) {
        const int first = d.Interlace ? kPassStart[pass] : 0, step = d.Interlace ? kPassStep[pass] : 1;
        for (int y = first; y < d.Height; y += step) {
            // Rows that fall off the canvas are still read, because giflib hands out lines in file
            // order and skipping one would shift every later row.
            if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK)
                return FileResult::Failure(GifError(gif->Error));
            // Left and Top may place part of the frame outside the screen; those pixels are
            // clipped rather than treated as an error.
            const int py = d.Top + y;
            if (py < 0 || py >= h)
                continue;
            uint32_t* row = out.Row(py);
            for (int x = 0; x < d.Width; ++x) {
                const int px = d.Left + x;
                if (px >= 0 && px < w)
                    row[px] = colourOf(line[size_t(x)]);
            }
        }
    }
    return FileResult::Success();
}

}  // namespace

FileResult ReadGif(std::string_view bytes, const std::string& path, geo::Image& out, int& bitsPerPixel)
{
    GifReader reader(bytes);
    GifFileType* gif = reader.Get();
    if (!gif)
        return FileResult::Failure("cannot open " + path + ": " + reader.OpenError());
    // Only the first frame is decoded: an animation shows it, as a picture
    // viewer's still does. The frames after it are counted from their
    // descriptors, their data passed over undecoded.
    GraphicsControlBlock control{};
    // There is no transparency until a graphics control block before the first image gives one.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    geo::Image image;
    int bits = 0;
    int frames = 0;
    bool ended = false;
    std::string damage;
    // Any record's failure sets `damage` and ends the loop. Whether that is fatal is decided
    // afterwards, by whether the first frame was read.
    while (!ended) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) {
            damage = reader.Error();
            break;
        }
        switch (type) {
        case EXTENSION_RECORD_TYPE:
            // Extensions after the first frame are only read past; their control blocks would
            // belong to later frames.
            if (!ReadExtension(gif, frames == 0 ? &control : nullptr))
                damage = reader.Error();
            break;
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif) != GIF_OK) {
                damage = reader.Error();
                break;
            }
            ++frames;
            if (frames > 1) {
                if (!SkipImageData(gif))
                    damage = reader.Error();
                break;
            }
            // The frame's own colour table is freed when the next frame's
            // descriptor is read: its depth is taken now.
            const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
            // A failure inside the first frame is fatal, even though the records after it are
            // never read.
            if (FileResult r = ReadFirstFrame(gif, map, control.TransparentColor, image); !r)
                return FileResult::Failure(path + ": " + r.error);
            // map is non-null here, because ReadFirstFrame fails when there is no colour table.
            bits = map->BitsPerPixel;
            break;
        }
        case TERMINATE_RECORD_TYPE: ended = true; break;
        // A record type giflib does not name stops the walk as damage.
        default: damage = "unknown record type"; break;
        }
        if (!damage.empty())
            break;
    }
    // Damage before any image descriptor, or a file with none, leaves `out` and bitsPerPixel
    // untouched.
    if (frames == 0)
        return FileResult::Failure(path + ": " + (damage.empty() ? "no image in the file" : damage));
    bitsPerPixel = bits;
    out = std::move(image);
    // Damage is reported ahead of the frame count, so a damaged animation is called damaged, not
    // animated.
    if (!damage.empty())
        return FileResult::Partial("the file is damaged after its first frame (" + damage + "); that frame is shown");
    if (frames > 1)
        return FileResult::Partial("an animated GIF: the first of its " + std::to_string(frames) + " frames is shown");
    return FileResult::Success();
}

FileResult WriteGif(const std::string& path, const geo::Image& picture, bool withAlpha)
{
    if (!picture.IsValid())
        return FileResult::Failure("cannot write " + path + ": no picture");
    const int w = picture.Width(), h = picture.Height();
    const size_t total = size_t(w) * size_t(h);
    // GIF knows only see-through or not: alpha below half is see-through.
    auto clear = [&](uint32_t px) { return withAlpha && (px >> 24) < 128; };
    // Opaque pixels lose their alpha byte, so two pixels that differ only in alpha count as one
    // colour.
    std::vector<uint32_t> opaque;
    opaque.reserve(total);
    for (size_t i = 0; i < total; ++i)
        if (!clear(picture.Bits()[i]))
            opaque.push_back(picture.Bits()[i] & 0x00FFFFFF);
    const bool anyClear = opaque.size() < total;
    std::unordered_set<uint32_t> distinct;
    // Counting stops at 257 distinct colours, because past 256 the exact number no longer changes
    // n.
    for (size_t i = 0; i < opaque.size() && distinct.size() <= 256; ++i) distinct.insert(opaque[i]);
    // The see-through colour takes the palette's last entry.
    const int limit = anyClear ? 255 : 256;
    const int n = int(std::min<size_t>(distinct.size(), size_t(limit)));
    // With 3 opaque colours and some clear pixels, n = 3, the depth is GifBitDepth(4) = 2, and the
    // 4-entry map has index 3 see-through. With 300 colours and clear pixels, n = 255, the depth
    // is 8, and index 255 is see-through. With every pixel clear, n = 0 and a 2-entry map holds
    // the see-through index 0.
    const int bits = GifBitDepth(n + (anyClear ? 1 : 0));
    // When there are more distinct colours than n, the palette can come out shorter than n; map
    // entries past its end are filled with black.
    const std::vector<uint32_t> palette = OctreePalette::Build(opaque.data(), opaque.size(), n);
    const int transparent = anyClear ? n : NO_TRANSPARENT_COLOR;

    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        return FileResult::Failure("cannot write " + path + ": out of memory for the colour table");
    for (int i = 0; i < (1 << bits); ++i) {
        const uint32_t c = i < int(palette.size()) ? palette[i] : 0;
        map->Colors[i] = GifColorType{GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
    }

    // Floyd-Steinberg error diffusion onto the palette; exact colours carry no error.
    std::vector<uint8_t> indices(total);
    // The error rows are w + 2 wide and offset by one, so every pixel's neighbours have a slot:
    // error[x + 1] is the current pixel, and next[x] to next[x + 2] are the row below.
    std::vector<std::array<int, 3>> error(size_t(w) + 2), next(size_t(w) + 2);
    std::unordered_map<uint32_t, int> cache;
    for (int y = 0; y < h; ++y) {
        std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
        const uint32_t* row = picture.Row(y);
        for (int x = 0; x < w; ++x) {
            if (clear(row[x])) {
                // Clear pixels take the see-through index; they neither use the error waiting at
                // their place nor pass any on.
                indices[size_t(y) * w + x] = uint8_t(transparent);
                continue;
            }
            // Errors are stored sixteen times over and divided here, which gives Floyd-Steinberg's
            // split of 7/16 to the right and 3/16, 5/16 and 1/16 below.
            const int r = std::clamp(int((row[x] >> 16) & 0xFF) + error[x + 1][0] / 16, 0, 255);
            const int g = std::clamp(int((row[x] >> 8) & 0xFF) + error[x + 1][1] / 16, 0, 255);
            const int b = std::clamp(int(row[x] & 0xFF) + error[x + 1][2] / 16, 0, 255);
            const uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
            // Nearest scans the whole palette, so each adjusted colour's index is cached; a flat
            // area costs one scan, then lookups.
            auto found = cache.find(key);
            const int index =
                found != cache.end() ? found->second : (cache[key] = OctreePalette::Nearest(palette, r, g, b));
            indices[size_t(y) * w + x] = uint8_t(index);
            const uint32_t p = palette.empty() ? 0 : palette[index];
            const int e[3] = {r - int((p >> 16) & 0xFF), g - int((p >> 8) & 0xFF), b - int(p & 0xFF)};
            for (int c = 0; c < 3; ++c) {
                error[x + 2][c] += e[c] * 7;
                next[x][c] += e[c] * 3;
                next[x + 1][c] += e[c] * 5;
                next[x + 2][c] += e[c];
            }
        }
        // The row below becomes the current one; next is cleared at the top of the loop before it
        // takes new error.
        std::swap(error, next);
    }

    // Encoded in memory and saved through the safe save, so that a new file gets
    // the usual permissions, an old one keeps its own, and a failure leaves the
    // old one whole.
    std::string bytes;
    int code = 0;
    // Output goes to `bytes` through AppendToString; nothing reaches the disk before
    // SaveFileSafely.
    GifFileType* gif = EGifOpen(&bytes, AppendToString, &code);
    if (!gif) {
        GifFreeMapObject(map);
        return FileResult::Failure("cannot create " + path + ": " + GifError(code));
    }
    // The palette's depth is given as the colour resolution, and index 0 as the background.
    bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK;
    // The graphics control block is written only when some pixel is see-through, and it names
    // index n.
    if (ok && anyClear) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = transparent;
        GifByteType block[4];
        const size_t length = EGifGCBToExtension(&control, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK;
    }
    // The image covers the whole screen, is not interlaced and has no local table, so the screen's
    // map applies to it.
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, indices.data() + size_t(y) * w, w) == GIF_OK;
    // The reason is taken before EGifCloseFile, after which the handle can no longer be read.
    const std::string why = ok ? std::string() : GifError(gif->Error);
    GifFreeMapObject(map);
    // A close failure is reported only if the writing before it succeeded; otherwise the earlier
    // reason is the one given.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok)
        return FileResult::Failure("cannot write " + path + ": " + GifError(code));
    if (!ok)
        return FileResult::Failure("cannot write " + path + ": " + why);
    return SaveFileSafely(path, bytes);
}
