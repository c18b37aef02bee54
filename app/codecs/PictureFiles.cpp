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

#include "GifCodec.h"
#include "PictureHeader.h"
#include "SafeFile.h"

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

// Upper-case extensions are saved as their lower-case kinds.
ILenum DevilTypeOf(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp: return IL_BMP;
    case PictureFormat::Tga: return IL_TGA;
    case PictureFormat::Tiff: return IL_TIF;
    case PictureFormat::Jpeg: return IL_JPG;
    case PictureFormat::Png: return IL_PNG;
    default: return IL_TYPE_UNKNOWN;
    }
}

// A picture file's bytes; files over 1 GiB are refused before reading.
FileResult ReadPictureBytes(const std::string& path, std::string& out)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return FileResult::Failure("cannot open " + path + ": " + std::strerror(errno));
    std::string bytes;
    char block[65536];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        if (bytes.size() + n > (size_t(1) << 30)) {
            std::fclose(f);
            return FileResult::Failure("cannot read " + path + ": the file is larger than 1 GB");
        }
        bytes.append(block, n);
    }
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed)
        return FileResult::Failure("cannot read " + path + ": " + std::strerror(errno));
    out = std::move(bytes);
    return FileResult::Success();
}

ILenum DevilTypeOfExtension(const std::string& ext)
{
    if (ext == "bmp")
        return IL_BMP;
    if (ext == "tga")
        return IL_TGA;
    if (ext == "tif" || ext == "tiff")
        return IL_TIF;
    if (ext == "jpg" || ext == "jpe" || ext == "jpeg")
        return IL_JPG;
    if (ext == "png")
        return IL_PNG;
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

FileResult LoadRasterPicture(const std::string& path, RasterFile& out)
{
    // The whole file is read and its header checked before any decoder sees
    // it; the decoder then reads the same bytes, and the format is the one the
    // content shows, whatever the file is called.
    std::string bytes;
    if (FileResult r = ReadPictureBytes(path, bytes); !r)
        return r;
    PictureHeader header;
    if (FileResult r = CheckPictureHeader(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), PictureExtension(path), header);
        !r)
        return FileResult::Failure("cannot read " + path + ": " + r.error);
    if (header.format == PictureFormat::Gif) {
        RasterFile file;
        int bits = 0;
        FileResult r = ReadGif(bytes, path, file.image, bits);
        if (!r)
            return r;
        file.gif = true;
        file.depth = bits;
        file.dataSize = int64_t(file.image.Width()) * file.image.Height() * 4;
        out = std::move(file);
        return r;
    }
    InitDevil();
    DevilImage image;
    const ILenum type = DevilTypeOf(header.format);
    if (!ilLoadL(type, bytes.data(), ILuint(bytes.size())))
        return FileResult::Failure("cannot read " + path + ": " + DevilError());
    RasterFile file;
    const int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
    file.depth = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    file.dataSize = ilGetInteger(IL_IMAGE_SIZE_OF_DATA);
    // DevIL's Targa reader turns the picture over when it is asked for a
    // top-left origin (its writer does the same, below).
    if (type == IL_TGA)
        iluFlipImage();
    if (w <= 0 || h <= 0 || !file.image.Create(w, h))
        return FileResult::Failure(
            "cannot read " + path + ": picture size " + std::to_string(w) + "x" + std::to_string(h) + " not supported");
    std::vector<uint32_t> rows(size_t(w) * h);
    if (!ilCopyPixels(0, 0, 0, ILuint(w), ILuint(h), 1, IL_BGRA, IL_UNSIGNED_BYTE, rows.data()))
        return FileResult::Failure("cannot read " + path + ": " + DevilError());
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = rows.data() + size_t(y) * w;
        uint32_t* dst = file.image.Row(y);
        for (int x = 0; x < w; ++x) dst[x] = src[x] & 0x00FFFFFF;
    }
    out = std::move(file);
    return FileResult::Success();
}

FileResult SaveRasterPicture(const std::string& path, const ui::Image& picture)
{
    if (!picture.IsValid())
        return FileResult::Failure("cannot write " + path + ": no picture");
    const std::string ext = PictureExtension(path);
    if (ext == "gif")
        return WriteGif(path, picture);
    const ILenum type = DevilTypeOfExtension(ext);
    if (type == IL_TYPE_UNKNOWN)
        return FileResult::Failure("cannot write " + path + ": unknown picture type '." + ext + "'");
    InitDevil();
    const int w = picture.Width(), h = picture.Height();
    // Our memory is bottom row first, which is DevIL's lower-left origin.
    std::vector<uint32_t> rows(picture.Bits(), picture.Bits() + size_t(w) * h);
    for (uint32_t& px : rows) px |= 0xFF000000u;
    DevilImage image;
    if (!ilTexImage(ILuint(w), ILuint(h), 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, rows.data()))
        return FileResult::Failure("cannot write " + path + ": " + DevilError());
    ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);
    // DevIL's Targa writer marks the file top-down but keeps the rows as they
    // are in memory; turning them over puts the picture the right way up.
    if (type == IL_TGA)
        iluFlipImage();
    // Formats without alpha in common readers get three channels.
    if (type != IL_PNG && type != IL_TGA && !ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE))
        return FileResult::Failure("cannot write " + path + ": " + DevilError());
    // Encoded in memory and saved through the safe save, so that a new file gets
    // the usual permissions, an old one keeps its own, and a failure leaves the
    // old one whole.
    MemoryStream stream;
    std::string bytes;
    if (!stream.File())
        return FileResult::Failure("cannot write " + path + ": out of memory");
    if (!ilSaveF(type, stream.File()))
        return FileResult::Failure("cannot write " + path + ": " + DevilError());
    if (!stream.Finish(bytes))
        return FileResult::Failure("cannot write " + path + ": out of memory");
    return SaveFileSafely(path, bytes);
}
