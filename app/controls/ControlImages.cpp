/*
 * Holds one process-wide picture per control key, cut from the sheet "ConsonaIcon" at the
 * rectangles in the "CONTROL" section of a layout file. LoadControlImages fills them, and
 * ControlImage looks them up by key.
 */
#include "ControlImages.h"

#include "LayoutIni.h"
#include "SkinArchive.h"

// Parallel to kControlImageKeys: picture i belongs to key i.
std::array<SkinImage, kControlImageKeys.size()> controlImages;

SkinImage& ControlImage(std::string_view key)
{
    for (size_t i = 0; i < kControlImageKeys.size(); ++i)
        if (key == kControlImageKeys[i])
            return controlImages[i];
    // Unknown keys share one static image, released on every such call, so it is invalid whenever
    // it is returned.
    static SkinImage none;
    none.Release();
    return none;
}

bool LoadControlImages(const char* layoutPath, const char* archivePath)
{
    LayoutIni layout;
    // A layout that fails to open returns before any picture is touched.
    if (!layout.Open(layoutPath))
        return false;
    const SkinArchive& archive = SkinArchive::Cached(archivePath ? archivePath : "");
    SkinImage sheet;
    sheet.CopyBitmap(archive.Get("ConsonaIcon"));
    for (size_t i = 0; i < kControlImageKeys.size(); ++i) {
        const LayoutValue v = layout.Lookup("CONTROL", kControlImageKeys[i]);
        // A key without a rectangle value gets an empty rectangle; every picture is recut,
        // whatever the key's value.
        const ui::Rect rect = v.kind == LayoutValue::Kind::Rectangle ? v.rect : ui::Rect{};
        controlImages[i].CutFrom(sheet, rect);
    }
    return true;
}
