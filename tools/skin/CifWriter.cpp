/*
 * Packs named pictures into one archive file and reads binary PPM pictures back as QImages.
 * WriteArchive writes a little-endian record count. For each picture it then writes a zero-padded
 * 128-byte name field and a complete 24-bit bottom-up BMP built by Bmp24, with Put32 and Put16
 * supplying the little-endian integers. ReadPpm splits the header into tokens, skipping '#'
 * comments, and then copies the RGB triples into an RGB32 image.
 */
#include "CifWriter.h"

#include <QFile>

namespace {

// Appends v lowest byte first, so 0x12345678 becomes 78 56 34 12.
void Put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

// Builds a whole BMP file in memory: a 14-byte file header, a 40-byte info header, then pixel rows
// from bottom to top in blue, green, red order, each row padded to a multiple of four bytes.
QByteArray Bmp24(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    // Row length is rounded up to four bytes. A width of 13 gives 39 bytes, and (39 + 3) & ~3 =
    // 40, so each row gets one pad byte.
    const uint32_t stride = (uint32_t(img.width()) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * uint32_t(img.height());
    QByteArray b;
    b.append("BM");
    Put32(b, 14 + 40 + pixels);
    Put32(b, 0);
    Put32(b, 14 + 40);
    Put32(b, 40);
    Put32(b, uint32_t(img.width()));
    Put32(b, uint32_t(img.height()));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, pixels);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = img.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            b.append(char(qBlue(row[x])));
            b.append(char(qGreen(row[x])));
            b.append(char(qRed(row[x])));
        }
        for (uint32_t pad = uint32_t(img.width()) * 3; pad < stride; ++pad) b.append('\0');
    }
    return b;
}

}  // namespace

bool WriteArchive(const QString& path, const std::vector<NamedImage>& images, std::string& error)
{
    QByteArray out;
    Put32(out, uint32_t(images.size()));
    for (const NamedImage& entry : images) {
        // The name must leave at least one zero byte in its 128-byte field, so it may be 1 to 127
        // bytes long. Any other name stops the whole write before the file is opened.
        if (entry.name.empty() || entry.name.size() > 127) {
            error = "image name \"" + entry.name + "\" does not fit the name field";
            return false;
        }
        QByteArray name(entry.name.c_str(), int(entry.name.size()));
        name.append(QByteArray(128 - name.size(), '\0'));
        out.append(name);
        out.append(Bmp24(entry.image));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

bool ReadPpm(const QString& path, QImage& out, std::string& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot open " + path.toStdString();
        return false;
    }
    const QByteArray data = file.readAll();
    int at = 0;
    auto token = [&]() {
        while (at < data.size()) {
            if (data[at] == '#') {
                while (at < data.size() && data[at] != '\n') ++at;
            } else if (isspace((unsigned char)data[at])) {
                ++at;
            } else {
                break;
            }
        }
        const int start = at;
        while (at < data.size() && !isspace((unsigned char)data[at])) ++at;
        return data.mid(start, at - start);
    };
    if (token() != "P6") {
        error = path.toStdString() + " is not a binary PPM";
        return false;
    }
    bool okW = false, okH = false, okM = false;
    const int w = token().toInt(&okW), h = token().toInt(&okH), maxval = token().toInt(&okM);
    // Skips the one whitespace byte that ends the maxval token; the length check below measures
    // the pixel data from this offset.
    ++at;  // the single blank before the pixels
    if (!okW || !okH || !okM || maxval != 255 || w <= 0 || h <= 0 || w > 16384 || h > 16384 ||
        qint64(w) * h * 3 > data.size() - at) {
        error = path.toStdString() + ": bad PPM header or short pixel data";
        return false;
    }
    out = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = at + 3 * (y * w + x);
            out.setPixel(x, y, qRgb((uchar)data[i], (uchar)data[i + 1], (uchar)data[i + 2]));
        }
    return true;
}
