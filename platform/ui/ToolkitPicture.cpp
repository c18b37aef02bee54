/*
 * Wraps the caller's bytes in a read-only buffer without copying them and lets the toolkit reader
 * decode them. The result is converted to 32-bit ARGB and copied into a fresh Image, and out is
 * assigned only after every step has succeeded.
 */
#include "ui/ToolkitPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace ui {

bool DecodeWithToolkit(const uint8_t* data, size_t size, const char* format, Image& out, std::string& error)
{
    if (size > size_t(INT32_MAX)) {
        error = "file too large";
        return false;
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The header check has bounded the size already; the reader's own limit
    // (256 MB) is below the preview's pixel budget.
    reader.setAllocationLimit(1024);
    QImage decoded;
    if (!reader.read(&decoded)) {
        error = reader.errorString().toStdString();
        return false;
    }
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    Image result;
    if (decoded.isNull() || !result.Create(decoded.width(), decoded.height())) {
        error = "picture size " + std::to_string(decoded.width()) + " x " + std::to_string(decoded.height()) +
            " not supported";
        return false;
    }
    // Rows are copied one at a time because each image keeps its own row stride; width * 4 is one
    // row at four bytes a pixel, so 640 pixels give 2560 bytes.
    for (int y = 0; y < decoded.height(); ++y)
        std::memcpy(result.Row(y), decoded.constScanLine(y), size_t(decoded.width()) * 4);
    out = std::move(result);
    return true;
}

}  // namespace ui
