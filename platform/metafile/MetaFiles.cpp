/*
 * Turns metafile bytes into the record lists and header fields of MetaFiles.h, and builds and
 * checks the placeable header of Windows metafiles. ReadEmf and ReadWmf clear their output, decode
 * the fixed header fields, then walk the records by their own size fields until the end record. A
 * record whose size could not move the walk forward, or would run past the data, is refused.
 * EmfPictureSize turns a decoded enhanced header into a screen size, and PlaceableChecksum serves
 * both ReadWmf and MakePlaceableHeader.
 */
#include "MetaFiles.h"

#include <cstdio>

#include "MetaRecordTables.h"

namespace meta {

namespace {

std::string At(size_t offset) { return " at offset " + std::to_string(offset); }

IntRect GetRect(const uint8_t* p) { return {GetS32(p), GetS32(p + 4), GetS32(p + 8), GetS32(p + 12)}; }

}  // namespace

PictureExtent EmfPictureSize(const EmfHeader& header)
{
    // Converts hundredths of a millimetre to 96-dpi pixels; 2540 hundredths make an inch, and
    // adding half of 2540 before the integer division rounds to the nearest pixel. A 210 mm frame,
    // 21000, gives (2016000 + 1270) / 2540 = 794.
    auto pixels = [](int64_t hundredthsOfMm) { return (hundredthsOfMm * 96 + 1270) / 2540; };
    const PictureExtent fromFrame{pixels(WideWidth(header.frame)), pixels(WideHeight(header.frame))};
    // A frame that rounds to less than one pixel on either side falls back to the bounds, taken as
    // their plain right minus left and bottom minus top.
    if (fromFrame.width >= 1 && fromFrame.height >= 1)
        return fromFrame;
    return {WideWidth(header.bounds), WideHeight(header.bounds)};
}

FileResult ReadEmf(const uint8_t* data, size_t size, EmfFile& out)
{
    out = {};
    // 88 bytes reach the last header field decoded below, the reference size in millimetres at
    // offset 84.
    if (size < 88)
        return FileResult::Failure("enhanced metafile too short for its header (" + std::to_string(size) + " bytes)");
    if (Get32(data) != emr::Header)
        return FileResult::Failure("enhanced metafile does not start with a header record");
    const uint32_t headerSize = Get32(data + 4);
    // The header record must hold those 88 bytes, fit inside the data and keep the 4-byte
    // alignment asked of every record.
    if (headerSize < 88 || headerSize > size || headerSize % 4 != 0)
        return FileResult::Failure("enhanced metafile header size " + std::to_string(headerSize) + " is wrong" + At(4));
    if (Get32(data + 40) != kEmfSignature)
        return FileResult::Failure("enhanced metafile signature missing" + At(40));
    EmfHeader& h = out.header;
    h.headerSize = headerSize;
    h.bounds = GetRect(data + 8);
    h.frame = GetRect(data + 24);
    h.bytes = Get32(data + 48);
    h.records = Get32(data + 52);
    h.handles = Get16(data + 56);
    h.deviceWidth = GetS32(data + 72);
    h.deviceHeight = GetS32(data + 76);
    h.mmWidth = GetS32(data + 80);
    h.mmHeight = GetS32(data + 84);

    // The walk starts at 0, so the header record becomes records[0] and passes the same size
    // checks as the rest.
    size_t offset = 0;
    while (true) {
        // Each stored record was checked to fit, so offset never passes size and this subtraction
        // cannot wrap; fewer than 8 bytes leave no room for another type and size.
        if (size - offset < 8)
            return FileResult::Failure("enhanced metafile ends without an end-of-file record" + At(offset));
        const uint32_t type = Get32(data + offset);
        const uint32_t recordSize = Get32(data + offset + 4);
        // A size under 8 could not hold the type and size fields and would stop the walk from
        // advancing.
        if (recordSize < 8 || recordSize % 4 != 0)
            return FileResult::Failure("enhanced metafile record " + std::to_string(out.records.size()) + " (type " +
                std::to_string(type) + ") has size " + std::to_string(recordSize) + At(offset));
        // Written as size minus offset so the comparison cannot overflow.
        if (recordSize > size - offset)
            return FileResult::Failure("enhanced metafile record " + std::to_string(out.records.size()) + " (type " +
                std::to_string(type) + ") runs past the end of the file" + At(offset));
        if (offset > 0 && type == emr::Header)
            return FileResult::Failure("enhanced metafile has a second header record" + At(offset));
        out.records.push_back({type, recordSize, offset});
        offset += recordSize;
        // The end record is stored before the break, so it is always last and the bytes after it
        // are never read.
        if (type == emr::Eof)
            break;
    }
    return FileResult::Success();
}

uint16_t PlaceableChecksum(const uint8_t* header22)
{
    uint16_t sum = 0;
    // Words 0 to 9 cover the 20 bytes before the checksum word at offset 20, which stays out of
    // its own sum.
    for (int i = 0; i < 10; ++i) sum ^= Get16(header22 + 2 * i);
    return sum;
}

Bytes MakePlaceableHeader(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t unitsPerInch)
{
    // Key, a zero 16-bit word, the four sides as 16-bit two's complement, units per inch, a zero
    // 32-bit word, then the checksum of those 20 bytes: 22 bytes in all.
    Bytes b;
    Append32(b, kPlaceableKey);
    Append16(b, 0);
    Append16(b, uint16_t(left));
    Append16(b, uint16_t(top));
    Append16(b, uint16_t(right));
    Append16(b, uint16_t(bottom));
    Append16(b, unitsPerInch);
    Append32(b, 0);
    Append16(b, PlaceableChecksum(b.data()));
    return b;
}

FileResult ReadWmf(const uint8_t* data, size_t size, WmfFile& out)
{
    out = {};
    size_t offset = 0;
    if (size >= 4 && Get32(data) == kPlaceableKey) {
        if (size < 22)
            return FileResult::Failure("placeable metafile header too short");
        out.placeable = true;
        PlaceableHeader& p = out.place;
        p.left = GetS16(data + 6);
        p.top = GetS16(data + 8);
        p.right = GetS16(data + 10);
        p.bottom = GetS16(data + 12);
        p.unitsPerInch = Get16(data + 14);
        p.checksum = Get16(data + 20);
        // A mismatch does not stop reading; it only makes the final result partial.
        p.checksumOk = p.checksum == PlaceableChecksum(data);
        if (p.unitsPerInch == 0)
            return FileResult::Failure("placeable metafile header gives 0 units per inch" + At(14));
        offset = 22;
    }
    out.headerOffset = offset;
    if (size - offset < 18)
        return FileResult::Failure("Windows metafile too short for its header" + At(offset));
    const uint16_t type = Get16(data + offset);
    out.headerWords = Get16(data + offset + 2);
    if ((type != 1 && type != 2) || out.headerWords != 9)
        return FileResult::Failure("Windows metafile header is not a metafile header" + At(offset));
    out.sizeWords = Get32(data + offset + 6);
    out.objects = Get16(data + offset + 10);
    out.maxRecordWords = Get32(data + offset + 12);
    offset += 18;
    while (true) {
        if (size - offset < 6)
            return FileResult::Failure("Windows metafile ends without an end record" + At(offset));
        // A record starts with its length in 16-bit words, held in 32 bits, then a 16-bit function
        // number; 3 words is the least that holds both.
        const uint32_t words = Get32(data + offset);
        const uint16_t function = Get16(data + offset + 4);
        if (words < 3)
            return FileResult::Failure("Windows metafile record " + std::to_string(out.records.size()) +
                " (function 0x" +
                [&] {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "%04X", function);
                    return std::string(hex);
                }() +
                ") has size " + std::to_string(words) + " words" + At(offset));
        // Words are compared with half the bytes left, so a size that would not fit is refused
        // before it is doubled; 10 bytes left allow at most 5 words.
        if (words > (size - offset) / 2)
            return FileResult::Failure("Windows metafile record " + std::to_string(out.records.size()) +
                " runs past the end of the file" + At(offset));
        out.records.push_back({function, words * 2, offset});
        offset += size_t(words) * 2;
        if (function == wmf::Eof)
            break;
    }
    std::string note;
    if (out.placeable && !out.place.checksumOk)
        note = "placeable header checksum is wrong";
    // A wrong placeable checksum gives a Partial result carrying the note, with every record still
    // filled in.
    return note.empty() ? FileResult::Success() : FileResult::Partial(note);
}

}  // namespace meta
