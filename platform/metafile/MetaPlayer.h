#pragma once
// MetaPlayer: plays an enhanced metafile's records onto a MetaCanvas, the
// picture's bounds stretched over a target rectangle. It keeps the device
// context a metafile expects (objects table, selected brush, pen and font,
// colours, mapping mode with window and viewport, world transform, current
// position, path bracket, clipping, saved states) and turns each drawing
// record into filled and stroked shapes, text and pictures in target pixels.
//
// Records it draws: polygons, polylines, poly-polygons and Béziers (32- and
// 16-bit), rectangles, rounded rectangles, ellipses, arcs, chords, pies,
// angle arcs, lines, PolyDraw, paths (fill, stroke, both, clip), text
// (EXTTEXTOUTA/W), pictures (STRETCHDIBITS, SETDIBITSTODEVICE, BITBLT and
// STRETCHBLT with a source bitmap; BITBLT without one fills with the brush).
// State records: objects (brushes, pens, EXTCREATEPEN, fonts, stock objects),
// colours, background mode, text alignment, fill mode, mapping mode, window
// and viewport, world transforms, save and restore, clip rectangles and
// clip paths. Everything else (palettes, regions, raster operations other
// than copy, comments) is skipped.
//
// An observer sees every record before and after it is played, with its
// index counted from 0 after the header, the selected pen and brush with the
// records and handles that made and selected them, the text colour and
// whether a path bracket is open.
#include <cstddef>
#include <cstdint>

#include "FileResult.h"
#include "MetaCanvas.h"
#include "MetaFiles.h"

namespace meta {

// Device pixels per millimetre of the reference device an EMF header names
// (96 dots per inch when it names none).
struct DeviceScale {
    double perMmX = 96 / 25.4, perMmY = 96 / 25.4;
};
DeviceScale ReferenceDevice(const EmfHeader& header);

// The page scale of a mapping mode, logical units to device pixels: the
// metric and English modes by the device's size, the anisotropic mode by the
// viewport over the window extent, the isotropic one with the smaller of its
// two scales on both axes (signs kept); the text mode is 1 : 1.
struct PageScale {
    double x = 1, y = 1;
};
PageScale PageScaleOf(int mapMode, double winExtX, double winExtY, double vpExtX, double vpExtY, DeviceScale device);

struct PlayRect {
    double left = 0, top = 0, width = 0, height = 0;
};

// The pen or the brush selected in the device context, and what made it.
struct PlayedObject {
    static constexpr uint32_t kDefault = 0xFFFFFFFF;  // the context's own, before any selection
    uint32_t handle = kDefault;                       // the handle that selected it; a stock object's has the high bit
    int madeAt = -1;      // index of the record that created it; -1 for stock and default objects
    uint32_t madeBy = 0;  // that record's type
    uint32_t colour = 0;  // 0x00BBGGRR
    bool null = false;    // draws nothing
};

// The state an observer is handed with each record.
struct PlayState {
    PlayedObject pen, brush;
    uint32_t textColour = 0;
    int textColourAt = -1;  // index of the SETTEXTCOLOR that set the text colour, -1 for the default
    bool inPath = false;    // a path bracket is open
};

class PlayObserver {
public:
    virtual ~PlayObserver() = default;
    virtual void BeforeRecord(
        size_t /*index*/, const EmfRecord& /*record*/, const uint8_t* /*bytes*/, const PlayState& /*state*/)
    {
    }
    virtual void AfterRecord(
        size_t /*index*/, const EmfRecord& /*record*/, const uint8_t* /*bytes*/, const PlayState& /*state*/)
    {
    }
};

// Plays a whole enhanced metafile. Fails only when the file cannot be read;
// records too short for their fields are skipped.
FileResult PlayEmf(const Bytes& emf, MetaCanvas& canvas, const PlayRect& target, PlayObserver* observer = nullptr);

// Plays an enhanced metafile, a placeable Windows metafile or a plain Windows
// metafile (converted to an enhanced one first).
FileResult PlayMetafile(const Bytes& file, MetaCanvas& canvas, const PlayRect& target);

// The size of a picture in pixels of a 96-dpi screen: the EMF frame (see
// EmfPictureSize), or the placeable header's box at its units per inch.
FileResult PictureSize(const Bytes& file, int& width, int& height);

}  // namespace meta
