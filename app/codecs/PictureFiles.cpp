#include "PictureFiles.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "ByteOrder.h"
#include "GifCodec.h"
#include "JpegCodec.h"
#include "PictureHeader.h"
#include "PngCodec.h"
#include "SafeFile.h"
#include "TiffCodec.h"
#include "ui/ToolkitPicture.h"

namespace {

void InitDevil()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ilInit();
        iluInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        ilEnable(IL_TYPE_SET);
        ilTypeFunc(IL_UNSIGNED_BYTE);
    });
}

std::string DevilError()
{
    const ILenum code = ilGetError();
    while (ilGetError() != IL_NO_ERROR) { }
    const char* text = code == IL_NO_ERROR ? nullptr : iluErrorString(code);
    return text ? text : "unknown DevIL error";
}

// A picture file's bytes; files over 1 GiB are refused before reading.
FileResult ReadPictureBytes(const std::string& path, std::string& out)
{
    return LoadWholeFile(path, out, size_t(1) << 30);
}

// The kinds DevIL still writes; upper-case extensions are saved as their
// lower-case kinds.
ILenum DevilTypeOfExtension(const std::string& ext)
{
    if (ext == "bmp")
        return IL_BMP;
    if (ext == "tga")
        return IL_TGA;
    if (ext == "jpg" || ext == "jpe" || ext == "jpeg")
        return IL_JPG;
    return IL_TYPE_UNKNOWN;
}

// A stdio stream over a growing block of memory, for DevIL to write into. Its
// writers seek back to fill in headers, so the stream keeps a position apart
// from the bytes written so far.
class MemoryStream {
public:
    MemoryStream()
    {
        const cookie_io_functions_t functions{nullptr, &Write, &Seek, nullptr};
        file_ = fopencookie(this, "wb", functions);
    }
    ~MemoryStream()
    {
        if (file_)
            std::fclose(file_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* File() const { return file_; }
    // Flushes and hands over what was written; false when the stream failed.
    bool Finish(std::string& out)
    {
        if (!file_ || std::fflush(file_) != 0 || std::ferror(file_))
            return false;
        out = std::move(bytes_);
        return true;
    }

private:
    static ssize_t Write(void* self, const char* data, size_t size)
    {
        auto* s = static_cast<MemoryStream*>(self);
        if (s->bytes_.size() < s->position_ + size)
            s->bytes_.resize(s->position_ + size);
        std::memcpy(s->bytes_.data() + s->position_, data, size);
        s->position_ += size;
        return ssize_t(size);
    }
    static int Seek(void* self, off64_t* offset, int whence)
    {
        auto* s = static_cast<MemoryStream*>(self);
        const off64_t base = whence == SEEK_SET ? 0
            : whence == SEEK_CUR                ? off64_t(s->position_)
                                                : off64_t(s->bytes_.size());
        if (*offset < -base)
            return -1;
        s->position_ = std::size_t(base + *offset);
        *offset = off64_t(s->position_);
        return 0;
    }

    std::FILE* file_ = nullptr;
    std::string bytes_;
    std::size_t position_ = 0;
};

class DevilImage {
public:
    DevilImage()
    {
        ilGenImages(1, &name_);
        ilBindImage(name_);
    }
    ~DevilImage() { ilDeleteImages(1, &name_); }

private:
    ILuint name_ = 0;
};

}  // namespace

std::string PictureExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

namespace {

// A Targa picture, read here: DevIL read past its own buffers on damaged
// run-length and 16-bit files. The header has been checked (type, depths,
// sides, colour map present where indices need one); every read is still
// bounded by the file. Alpha is kept when the header says 32-bit pixels carry
// eight bits of it; other pixels are opaque.
class TargaReader {
public:
    explicit TargaReader(const std::string& bytes) : d_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) { }

    FileResult Read(geo::Image& out, int& bytesPerPixel)
    {
        if (size_ < 18)
            return FileResult::Failure("Targa: file ends inside its header");
        const unsigned idLength = d_[0], mapType = d_[1], type = d_[2];
        mapFirst_ = Le16(3);
        const unsigned mapLength = Le16(5);
        mapBits_ = d_[7];
        const int w = Le16(12), h = Le16(14);
        bits_ = d_[16];
        const unsigned descriptor = d_[17];
        alpha_ = bits_ == 32 && (descriptor & 0x0F) == 8;
        grey_ = type == 3 || type == 11;
        mapped_ = type == 1 || type == 9;
        at_ = 18 + size_t(idLength);
        if (mapType == 1) {
            map_ = at_;
            mapLength_ = mapLength;
            at_ += size_t(mapLength) * ((mapBits_ + 7) / 8);
        }
        if (at_ > size_)
            return FileResult::Failure("Targa: file ends inside its colour map");
        geo::Image image;
        if (w <= 0 || h <= 0 || !image.Create(w, h))
            return FileResult::Failure(
                "Targa: picture size " + std::to_string(w) + "x" + std::to_string(h) + " not supported");
        const bool runLength = type >= 9;
        // Rows are shown in the order they are stored, first at the top, as the
        // program always showed Targa pictures and as ImageMagick writes and
        // reads them; the origin bit is not turned into a flip.
        const bool fromRight = descriptor & 0x10;
        int runLeft = 0;
        bool repeat = false;
        uint32_t pixel = 0;
        for (int row = 0; row < h; ++row) {
            uint32_t* line = image.Row(row);
            for (int col = 0; col < w; ++col) {
                if (!runLength) {
                    if (!Next(pixel))
                        return Ended();
                } else {
                    if (runLeft == 0) {
                        if (at_ >= size_)
                            return Ended();
                        const uint8_t head = d_[at_++];
                        repeat = head & 0x80;
                        runLeft = (head & 0x7F) + 1;
                        if (repeat && !Next(pixel))
                            return Ended();
                    }
                    if (!repeat && !Next(pixel))
                        return Ended();
                    --runLeft;
                }
                if (badIndex_)
                    return FileResult::Failure("Targa: a pixel names a colour outside the colour map");
                line[fromRight ? w - 1 - col : col] = pixel;
            }
        }
        bytesPerPixel = (bits_ + 7) / 8;
        out = std::move(image);
        return FileResult::Success();
    }

private:
    unsigned Le16(size_t i) const { return bytes::Le16(d_ + i); }

    static FileResult Ended() { return FileResult::Failure("Targa: file ends inside the image data"); }

    // A stored colour of `bits` at d_[i] as 0xAARRGGBB.
    uint32_t Colour(size_t i, unsigned bits, bool withAlpha) const
    {
        switch (bits) {
        case 15:
        case 16: {
            const unsigned v = Le16(i);
            auto five = [](unsigned c) { return (c & 0x1F) * 255 / 31; };
            return 0xFF000000u | five(v >> 10) << 16 | five(v >> 5) << 8 | five(v);
        }
        case 24: return 0xFF000000u | bytes::Le24(d_ + i);
        case 32: return withAlpha ? bytes::Le32(d_ + i) : 0xFF000000u | bytes::Le24(d_ + i);
        default: return 0xFF000000u;
        }
    }

    // The next stored pixel, decoded; false when the file ends first.
    bool Next(uint32_t& pixel)
    {
        const size_t n = (bits_ + 7) / 8;
        if (at_ + n > size_)
            return false;
        if (mapped_) {
            const unsigned index = n == 1 ? d_[at_] : Le16(at_);
            const unsigned entry = (mapBits_ + 7) / 8;
            badIndex_ = index < mapFirst_ || index - mapFirst_ >= mapLength_;
            pixel = badIndex_ ? 0 : Colour(map_ + size_t(index - mapFirst_) * entry, mapBits_, mapBits_ == 32);
        } else if (grey_) {
            const uint32_t v = d_[at_];
            pixel = 0xFF000000u | v << 16 | v << 8 | v;
        } else {
            pixel = Colour(at_, bits_, alpha_);
        }
        at_ += n;
        return true;
    }

    const uint8_t* d_;
    size_t size_;
    size_t at_ = 0, map_ = 0;
    unsigned mapFirst_ = 0, mapLength_ = 0, mapBits_ = 0, bits_ = 0;
    bool alpha_ = false, grey_ = false, mapped_ = false, badIndex_ = false;
};

FileResult ReadTarga(const std::string& bytes, geo::Image& out, int& bytesPerPixel)
{
    return TargaReader(bytes).Read(out, bytesPerPixel);
}

bool AnyTransparent(const geo::Image& image)
{
    const size_t n = size_t(image.Width()) * size_t(image.Height());
    return std::any_of(image.Bits(), image.Bits() + n, [](uint32_t px) { return px < 0xFF000000u; });
}

uint32_t Over(uint32_t px, geo::Colour background)
{
    const uint32_t a = px >> 24;
    auto mix = [a](uint32_t c, int b) { return (c * a + uint32_t(b) * (255 - a) + 127) / 255; };
    return mix((px >> 16) & 0xFF, geo::RedOf(background)) << 16 | mix((px >> 8) & 0xFF, geo::GreenOf(background)) << 8 |
        mix(px & 0xFF, geo::BlueOf(background));
}

// Decodes the checked bytes into pixels with alpha in the fourth byte.
FileResult Decode(const std::string& bytes, PictureFormat format, const std::string& path, RasterFile& file,
    geo::Image& pixels)
{
    const std::string_view view(bytes);
    switch (format) {
    case PictureFormat::Gif: {
        file.gif = true;
        return ReadGif(view, path, pixels, file.depth);
    }
    case PictureFormat::Png: return ReadPng(view, pixels, file.depth);
    case PictureFormat::Jpeg: return ReadJpeg(view, pixels, file.depth);
    case PictureFormat::Tiff: return ReadTiff(view, pixels, file.depth);
    case PictureFormat::Tga: return ReadTarga(bytes, pixels, file.depth);
    case PictureFormat::Bmp: {
        std::string why;
        if (!ui::DecodeWithToolkit(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "BMP", pixels, why))
            return FileResult::Failure("BMP: " + why);
        // The bit count follows the size in the 12-byte header, the planes in the others.
        const size_t bitsAt = uint8_t(bytes[14]) == 12 ? 24 : 28;
        file.depth = std::max(1, (uint8_t(bytes[bitsAt]) | uint8_t(bytes[bitsAt + 1]) << 8) / 8);
        return FileResult::Success();
    }
    case PictureFormat::Unknown: break;
    }
    return FileResult::Failure("not a picture the preview reads");
}

}  // namespace

geo::Image ComposeOver(const geo::Image& straight, geo::Colour background)
{
    geo::Image shown(straight.Width(), straight.Height());
    const size_t n = size_t(straight.Width()) * size_t(straight.Height());
    for (size_t i = 0; i < n; ++i) shown.Bits()[i] = Over(straight.Bits()[i], background);
    return shown;
}

FileResult LoadRasterPicture(const std::string& path, RasterFile& out, geo::Colour background)
{
    std::string bytes;
    if (FileResult r = ReadPictureBytes(path, bytes); !r)
        return r;
    return DecodeRasterPicture(bytes, PictureExtension(path), path, out, background);
}

FileResult DecodeRasterPicture(const std::string& bytes, const std::string& extension, const std::string& name,
    RasterFile& out, geo::Colour background)
{
    // The header is checked before any decoder sees the bytes, and the format
    // is the one the content shows, whatever the file is called.
    PictureHeader header;
    if (FileResult r =
            CheckPictureHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), extension, header);
        !r)
        return FileResult::Failure("cannot read " + name + ": " + r.error);
    RasterFile file;
    geo::Image pixels;
    FileResult r = Decode(bytes, header.format, name, file, pixels);
    if (!r)  // giflib's messages name the file already
        return FileResult::Failure(r.error.find(name) != std::string::npos ? r.error : "cannot read " + name + ": " + r.error);
    file.dataSize = int64_t(pixels.Width()) * pixels.Height() * (file.gif ? 4 : file.depth);
    file.background = background;
    if (AnyTransparent(pixels)) {
        file.image = ComposeOver(pixels, background);
        file.straight = std::move(pixels);
    } else {
        file.image = std::move(pixels);
        const size_t n = size_t(file.image.Width()) * size_t(file.image.Height());
        for (size_t i = 0; i < n; ++i) file.image.Bits()[i] &= 0x00FFFFFF;
    }
    out = std::move(file);
    return r;
}

namespace {

// `picture` with alpha in its fourth byte: opaque throughout, or, given the
// source it was read as, the file's own pixel wherever it still shows.
geo::Image WithAlpha(const geo::Image& picture, const RasterFile* source)
{
    geo::Image result = picture;
    const size_t n = size_t(picture.Width()) * size_t(picture.Height());
    const bool keep = source && source->straight.Width() == picture.Width() &&
        source->straight.Height() == picture.Height();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t shown = picture.Bits()[i] & 0x00FFFFFF;
        const uint32_t own = keep ? source->straight.Bits()[i] : 0xFF000000u;
        result.Bits()[i] = keep && Over(own, source->background) == shown ? own : shown | 0xFF000000u;
    }
    return result;
}

FileResult SavePicture(const std::string& path, const geo::Image& picture, const RasterFile* source)
{
    if (!picture.IsValid())
        return FileResult::Failure("cannot write " + path + ": no picture");
    const std::string ext = PictureExtension(path);
    const bool holdsAlpha = ext == "png" || ext == "tif" || ext == "tiff" || ext == "tga" || ext == "gif";
    const geo::Image pixels = WithAlpha(picture, holdsAlpha ? source : nullptr);
    const bool alpha = AnyTransparent(pixels);
    if (ext == "gif")
        return WriteGif(path, pixels, alpha);
    std::string bytes;
    if (ext == "png" || ext == "tif" || ext == "tiff") {
        FileResult r = ext == "png" ? EncodePng(pixels, alpha, bytes) : EncodeTiff(pixels, alpha, bytes);
        if (!r)
            return FileResult::Failure("cannot write " + path + ": " + r.error);
        return SaveFileSafely(path, bytes);
    }
    const ILenum type = DevilTypeOfExtension(ext);
    if (type == IL_TYPE_UNKNOWN)
        return FileResult::Failure("cannot write " + path + ": unknown picture type '." + ext + "'");
    InitDevil();
    const int w = picture.Width(), h = picture.Height();
    // Our memory is bottom row first, which is DevIL's lower-left origin.
    std::vector<uint32_t> rows(pixels.Bits(), pixels.Bits() + size_t(w) * h);
    DevilImage image;
    if (!ilTexImage(ILuint(w), ILuint(h), 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, rows.data()))
        return FileResult::Failure("cannot write " + path + ": " + DevilError());
    ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);
    // DevIL's Targa writer marks the file top-down but keeps the rows as they
    // are in memory; turning them over puts the picture the right way up.
    if (type == IL_TGA)
        iluFlipImage();
    // BMP and JPEG get three channels, Targa keeps its alpha.
    if (type != IL_TGA && !ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE))
        return FileResult::Failure("cannot write " + path + ": " + DevilError());
    // Encoded in memory and saved through the safe save, so that a new file gets
    // the usual permissions, an old one keeps its own, and a failure leaves the
    // old one whole.
    MemoryStream stream;
    if (!stream.File())
        return FileResult::Failure("cannot write " + path + ": out of memory");
    if (!ilSaveF(type, stream.File()))
        return FileResult::Failure("cannot write " + path + ": " + DevilError());
    if (!stream.Finish(bytes))
        return FileResult::Failure("cannot write " + path + ": out of memory");
    return SaveFileSafely(path, bytes);
}

}  // namespace

FileResult SaveRasterPicture(const std::string& path, const geo::Image& picture)
{
    return SavePicture(path, picture, nullptr);
}

FileResult SaveRasterPicture(const std::string& path, const geo::Image& picture, const RasterFile& source)
{
    return SavePicture(path, picture, &source);
}
