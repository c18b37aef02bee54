#pragma once
// The record models of enhanced metafiles (EMF) and Windows metafiles (WMF),
// read from bytes held in memory. Reading checks every record's size against
// the bytes left before anything else looks at the record: a size too small to
// hold the record's own type and size, a size past the end of the data, and a
// file without its end record are refused, naming the offset. Enumeration is
// the list of records in file order; a record's bytes are data[offset, offset
// + size). The headers are decoded into plain fields; the player, the
// converters and the document read every other record through the typed
// views of MetaRecordView.h, which check each field against the record's size.
#include <cstdint>
#include <string>
#include <vector>

#include "FileResult.h"
#include "MetaBytes.h"
#include "geometry/Rect.h"

namespace meta {

// A rectangle as a record gives it. Its sides may be any 32-bit values, so its
// sizes are taken in 64 bits (WideWidth, WideHeight), never with Width().
using IntRect = geo::Rect;
inline int64_t WideWidth(const IntRect& r) { return int64_t(r.right) - r.left; }
inline int64_t WideHeight(const IntRect& r) { return int64_t(r.bottom) - r.top; }

struct EmfRecord {
    uint32_t type = 0;
    uint32_t size = 0;  // bytes, type and size included
    size_t offset = 0;
};

struct EmfHeader {
    IntRect bounds;  // device units, inclusive
    IntRect frame;   // hundredths of a millimetre
    uint32_t bytes = 0, records = 0;
    uint16_t handles = 0;
    int32_t deviceWidth = 0, deviceHeight = 0;  // reference device, pixels
    int32_t mmWidth = 0, mmHeight = 0;          // reference device, millimetres
    uint32_t headerSize = 0;
};

struct EmfFile {
    EmfHeader header;
    std::vector<EmfRecord> records;  // header first, end-of-file record last
};

// Reads an enhanced metafile: the header record with its signature, then every
// record up to the end-of-file record. Bytes after that record are ignored.
FileResult ReadEmf(const uint8_t* data, size_t size, EmfFile& out);
inline FileResult ReadEmf(const Bytes& data, EmfFile& out) { return ReadEmf(data.data(), data.size(), out); }

// The size an enhanced metafile is shown at, in pixels of a 96-dpi screen:
// its frame (hundredths of a millimetre) at 96 dots per inch, rounded to the
// nearest pixel as a placeable Windows metafile's box is. The bounds count
// pixels of whatever device the picture was recorded for (a drawing program's
// may be a 1200-dpi printer), so they give the size only when the frame is
// empty. Zero or less when neither gives one.
struct PictureExtent {
    int64_t width = 0, height = 0;
};
PictureExtent EmfPictureSize(const EmfHeader& header);

struct WmfRecord {
    uint16_t function = 0;
    uint32_t size = 0;  // bytes (the file counts 16-bit words)
    size_t offset = 0;  // from the start of the data, placeable header included
};

struct PlaceableHeader {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t unitsPerInch = 0;
    uint16_t checksum = 0;
    bool checksumOk = false;
};

struct WmfFile {
    bool placeable = false;
    PlaceableHeader place;
    size_t headerOffset = 0;  // 22 with a placeable header, else 0
    uint16_t headerWords = 9;
    uint32_t sizeWords = 0;
    uint16_t objects = 0;
    uint32_t maxRecordWords = 0;
    std::vector<WmfRecord> records;  // after the headers, end record last
};

// Reads a Windows metafile with or without the 22-byte placeable header. A
// placeable header with units per inch 0 is refused: nothing could be sized
// from it. A wrong checksum is accepted and said in the result's note.
FileResult ReadWmf(const uint8_t* data, size_t size, WmfFile& out);
inline FileResult ReadWmf(const Bytes& data, WmfFile& out) { return ReadWmf(data.data(), data.size(), out); }

// The checksum of a placeable header: the XOR of its first ten 16-bit words.
uint16_t PlaceableChecksum(const uint8_t* header22);
// A 22-byte placeable header for the bounding box and units per inch.
Bytes MakePlaceableHeader(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t unitsPerInch);

}  // namespace meta
