#pragma once
// Drawings the metafile and preview tests share, written with the program's
// own writers (header only; a test that includes it links PlatformMetafile).
#include <fstream>
#include <string>

#include "MetaBytes.h"
#include "MetaWriter.h"

namespace fixtures {

// Three 40 x 40 rectangles in a row in a 200 x 100 drawing, filled with one
// blue brush and outlined with one black pen: objects 0, 1 and 2 from the left.
template <class Writer> void ThreeRectanglesSharingABrush(Writer& w)
{
    const int brush = w.CreateBrush(meta::Rgb(0, 0, 255));
    const int pen = w.CreatePen(meta::Rgb(0, 0, 0), 1);
    w.Select(brush);
    w.Select(pen);
    w.Rectangle(10, 10, 50, 50);
    w.Rectangle(70, 10, 110, 50);
    w.Rectangle(130, 10, 170, 50);
}

inline meta::Bytes ThreeRectanglesWmf()
{
    meta::WmfWriter w(200, 100);
    ThreeRectanglesSharingABrush(w);
    return w.Finish();
}

inline void WriteBytes(const std::string& path, const meta::Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace fixtures
