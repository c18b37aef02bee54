/*
 * Loads an EMF or placeable WMF drawing and splits it into drawn objects by playing its records
 * onto a region canvas. A WMF is converted to EMF and its own bytes are kept beside it. Objects
 * are recoloured by rewriting the colour bytes of the records that made their brushes, pens or
 * text colours. BuildRegions builds the object list and colour table, and Recolour builds them on
 * first use. Colour entries are keyed by creation record and list the objects that use them: an
 * entry with one user is patched in place, while a shared one is split off by inserting a copy for
 * the one object. Save writes the EMF bytes, the kept WMF bytes, or the EMF converted to WMF.
 */
#include "MetaDocument.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "MetaContainer.h"
#include "MetaConvert.h"
#include "MetaFiles.h"
#include "MetaPlayer.h"
#include "MetaRecordTables.h"
#include "MetaRecordView.h"
#include "MetaWriter.h"
#include "SafeFile.h"

namespace {

using meta::Bytes;

// How a drawing record uses the selected objects: Filled takes brush and pen, FillOnly the brush,
// StrokeOnly and Open the pen, and Text the text colour. None makes no object.
enum class Drawn { None, Filled, Open, FillOnly, StrokeOnly, Text };

// What a record draws when it makes an object.
Drawn DrawnBy(uint32_t type)
{
    switch (type) {
    case meta::emr::Polygon:
    case meta::emr::PolyPolygon:
    case meta::emr::Polygon16:
    case meta::emr::PolyPolygon16:
    case meta::emr::Ellipse:
    case meta::emr::Rectangle:
    case meta::emr::RoundRect:
    case meta::emr::Chord:
    case meta::emr::Pie:
    // StrokeAndFillPath both fills and outlines its path, so it counts with the closed shapes;
    // FillPath and StrokePath each take only one of the two.
    case meta::emr::StrokeAndFillPath: return Drawn::Filled;
    case meta::emr::FillPath: return Drawn::FillOnly;
    case meta::emr::StrokePath: return Drawn::StrokeOnly;
    case meta::emr::PolyBezier:
    case meta::emr::Polyline:
    case meta::emr::PolyBezierTo:
    case meta::emr::PolylineTo:
    case meta::emr::PolyPolyline:
    case meta::emr::AngleArc:
    case meta::emr::Arc:
    case meta::emr::LineTo:
    case meta::emr::ArcTo:
    case meta::emr::PolyDraw:
    case meta::emr::PolyBezier16:
    case meta::emr::Polyline16:
    case meta::emr::PolyBezierTo16:
    case meta::emr::PolylineTo16:
    case meta::emr::PolyPolyline16:
    // Lines, arcs and curves use the pen only, so they never take a brush entry even while a brush
    // is selected.
    case meta::emr::PolyDraw16: return Drawn::Open;
    case meta::emr::ExtTextOutA:
    case meta::emr::ExtTextOutW: return Drawn::Text;
    default: return Drawn::None;
    }
}

// The kind of colour a record sets or creates, Invalid for records without one.
MetaColourKind EmfColourKind(uint32_t type)
{
    switch (type) {
    case meta::emr::CreateBrushIndirect: return MetaColourKind::Brush;
    case meta::emr::CreatePen:
    case meta::emr::ExtCreatePen: return MetaColourKind::Pen;
    case meta::emr::SetTextColor: return MetaColourKind::Text;
    // Only these creation records and SetTextColor carry a colour here; any other record gives
    // Invalid, which Entry and the offset helpers treat as no recolourable colour.
    default: return MetaColourKind::Invalid;
    }
}

// The WMF counterpart of EmfColourKind, keyed by a record's function word; it is used when the
// kept WMF bytes are patched.
MetaColourKind WmfColourKind(uint16_t function)
{
    switch (function) {
    case meta::wmf::CreateBrushIndirect: return MetaColourKind::Brush;
    case meta::wmf::CreatePenIndirect: return MetaColourKind::Pen;
    case meta::wmf::SetTextColor: return MetaColourKind::Text;
    default: return MetaColourKind::Invalid;
    }
}

// Where a colour sits in its creation record, 0 when the record is not of the entry's kind.
size_t EmfColourOffset(MetaColourKind kind, uint32_t type)
{
    // Zero doubles as the failure value: Patch and IsolateEmf refuse an offset of 0 and any record
    // too short to hold four colour bytes past the offset.
    return EmfColourKind(type) == kind ? meta::EmfColourAt(type) : 0;
}

size_t WmfColourOffset(MetaColourKind kind, uint16_t function)
{
    // Same rule for WMF records; Patch and IsolateWmf check the result the same way.
    return WmfColourKind(function) == kind ? meta::WmfColourAt(function) : 0;
}

// Plays the records and builds the objects and the colour table: each drawn
// object takes the entries of the brush, pen or text colour the player had
// selected for it, keyed by the record that made that colour; a stock or null
// object, or one without a colour of its own, gives no entry.
class TableBuilder : public meta::PlayObserver {
public:
    // The builder writes straight into the document's table, object list and window extent, so
    // whatever it added before a playing failure stays there.
    TableBuilder(
        MetaColourTable& table, std::vector<MetaObject>& objects, meta::RegionCanvas& canvas, geo::Point& windowExtent)
        : table_(table),
          objects_(objects),
          canvas_(canvas),
          windowExtent_(windowExtent)
    {
    }

    void BeforeRecord(size_t, const meta::EmfRecord&, const uint8_t*, const meta::PlayState&) override
    {
        // Emptying the canvas before every record means the region taken after the record holds
        // only the pixels that record drew.
        canvas_.Take();
    }

    void AfterRecord(size_t index, const meta::EmfRecord& r, const uint8_t* p, const meta::PlayState& state) override
    {
        // SetWindowExtEx makes no object; it only updates the extent kept for the drawing.
        if (r.type == meta::emr::SetWindowExtEx) {
            NoteWindowExtent(meta::EmfRecordView(p, r.size));
            return;
        }
        const Drawn drawn = DrawnBy(r.type);
        // Records drawn while a path is open are not objects yet; only the records that then fill
        // or stroke the path become objects.
        if (drawn == Drawn::None || state.inPath)
            return;
        geo::Region region = canvas_.Take();
        // A record that left no pixels on the canvas is dropped, so object numbers count only
        // objects with a region.
        if (!region.IsEmpty())
            AddObject(int(index), drawn, state, std::move(region));
    }

private:
    void NoteWindowExtent(const meta::EmfRecordView& v)
    {
        // The extent is read as a point eight bytes into the record, and is taken only when the
        // record holds 16 bytes and neither side is zero. A zero extent keeps the previous one.
        const meta::RecordPoint extent = v.Point(8);
        if (v.Has(16) && extent.x != 0 && extent.y != 0)
            windowExtent_ = {extent.x, extent.y};
    }

    void AddObject(int at, Drawn drawn, const meta::PlayState& state, geo::Region region)
    {
        MetaObject object;
        object.emfRecord = at;
        // Example: a Rectangle is Filled, so it gets a brush entry and a pen entry. A Polyline is
        // Open and gets only a pen entry. Text keeps its colour in the brush slot.
        const bool fills = drawn == Drawn::Filled || drawn == Drawn::FillOnly;
        const bool strokes = drawn == Drawn::Filled || drawn == Drawn::Open || drawn == Drawn::StrokeOnly;
        if (fills)
            object.brush = Entry(MetaColourKind::Brush, state.brush);
        if (strokes)
            object.pen = Entry(MetaColourKind::Pen, state.pen);
        if (drawn == Drawn::Text)
            object.brush = Entry(MetaColourKind::Text, state.textColourAt, state.textColour, -1);
        object.region = std::move(region);
        // Entries list their users by the index the object is about to take; Recolour reads the
        // count to choose between patching and isolating.
        const int added = int(objects_.size());
        for (const int e : {object.brush, object.pen})
            if (e >= 0)
                table_.colours[size_t(e)].users.push_back(added);
        objects_.push_back(std::move(object));
    }

    int Entry(MetaColourKind kind, const meta::PlayedObject& o)
    {
        if (o.null || o.madeAt < 0 || EmfColourKind(o.madeBy) != kind)
            return -1;  // stock objects, pattern brushes and null objects: nothing to recolour
        // The handle is kept so IsolateEmf can select the shared object again after the object
        // that gets the isolated copy.
        return Entry(kind, o.madeAt, o.colour, int(o.handle));
    }

    // The entry of the colour made or set by record `madeAt`, added on its first use.
    int Entry(MetaColourKind kind, int madeAt, uint32_t colour, int handle)
    {
        // A negative record, as for a text colour never set, gives no entry.
        if (madeAt < 0)
            return -1;
        // try_emplace keys each entry by its creation record, so all objects drawn with the same
        // pen or brush share one entry. A new entry's index is the table size before the push.
        const auto [it, added] = entryOf_.try_emplace(madeAt, int(table_.colours.size()));
        if (added)
            table_.colours.push_back({kind, colour, madeAt, -1, handle, {}});
        return it->second;
    }

    MetaColourTable& table_;
    std::vector<MetaObject>& objects_;
    meta::RegionCanvas& canvas_;
    geo::Point& windowExtent_;
    std::map<int, int> entryOf_;  // creation record -> entry
};

}  // namespace

// Stores the reason in error_ and returns false, so callers can end with return Fail(...).
bool MetaDocument::Fail(std::string why)
{
    error_ = std::move(why);
    return false;
}

void MetaDocument::Reset()
{
    // error_ is not touched here; Load clears it on its own before reading.
    width_ = height_ = fileSize_ = 0;
    applied_ = modified_ = false;
    sourceWmf_ = container_ = false;
    initial_.clear();
    target_ = {};
    regionsBuilt_ = false;
    objects_.clear();
    table_ = {};
    emf_.clear();
    emfHeader_.clear();
    wmf_.clear();
    emfToWmf_.clear();
    // -1 by -1 marks no extent yet; Load sets the picture size once the bytes are taken.
    windowExtent_ = {-1, -1};
}

bool MetaDocument::TakeEmf(Bytes emf)
{
    meta::EmfFile file;
    // On a read failure no member is changed; only error_ gets the reason.
    if (FileResult r = meta::ReadEmf(emf, file); !r)
        return Fail(r.error);
    emf.resize(file.records.back().offset + file.records.back().size);  // bytes after the end record are not kept
    // The player stretches the bounds over the picture; the size shown is the frame's.
    const meta::PictureExtent size = meta::EmfPictureSize(file.header);
    // Both the bounds and the frame size must be positive before the bytes are kept.
    if (meta::WideWidth(file.header.bounds) <= 0 || meta::WideHeight(file.header.bounds) <= 0 || size.width <= 0 ||
        size.height <= 0)
        return Fail("the picture's bounds are empty");
    // Each side is limited to 65536 pixels; for example, a frame of 70000 by 500 fails with both
    // sides named in the message.
    if (size.width > (1 << 16) || size.height > (1 << 16))
        return Fail("the picture is too large (" + std::to_string(size.width) + " × " + std::to_string(size.height) +
            " pixels)");
    emf_ = std::move(emf);
    // Keeps a copy of the header, at most its first 100 bytes: a 108-byte header keeps 100 and an
    // 88-byte one keeps 88. IsolateEmf refreshes this copy after it rewrites the header.
    emfHeader_.assign(emf_.begin(), emf_.begin() + std::min<size_t>(100, file.header.headerSize));
    width_ = int(size.width);
    height_ = int(size.height);
    return true;
}

bool MetaDocument::Load(const std::string& path, int entry)
{
    // Reset comes first, so a failed load leaves an empty document and nothing of the previous
    // picture.
    Reset();
    error_.clear();
    meta::MetaKind kind;
    Bytes bytes;
    // A negative container entry is refused before the file is read.
    if (entry < 0)
        return Fail(path + ": no container entry " + std::to_string(entry));
    if (FileResult r = meta::LoadMetafileBytes(path, uint32_t(entry), bytes, kind); !r)
        return Fail(r.error);
    bool ok = false;
    if (kind == meta::MetaKind::Emf) {
        ok = TakeEmf(std::move(bytes));
        // For an EMF, the size reported is that of the kept bytes, after any data past the end
        // record is cut off.
        fileSize_ = int(emf_.size());
    } else {
        // A WMF is accepted only when its first four bytes hold the placeable key.
        if (bytes.size() < 4 || meta::Get32(bytes.data()) != meta::kPlaceableKey) {
            Reset();
            return Fail(path + ": not a placeable Windows metafile");
        }
        Bytes emf;
        std::vector<int> map;
        // map links each converted EMF record to a WMF record; Tables uses it to point objects and
        // colour entries back at WMF records.
        if (FileResult r = meta::ConvertWmfToEmf(bytes, emf, &map); !r) {
            Reset();
            return Fail(path + ": " + r.error);
        }
        ok = TakeEmf(std::move(emf));
        if (ok) {
            sourceWmf_ = true;
            container_ = kind == meta::MetaKind::Container;
            // The WMF bytes are kept as loaded; their size is clamped to INT32_MAX so it fits the
            // int field.
            fileSize_ = int(std::min<size_t>(bytes.size(), INT32_MAX));
            wmf_ = std::move(bytes);
            emfToWmf_ = std::move(map);
        }
    }
    // A TakeEmf failure is reported with the path in front, and the document is emptied again.
    if (!ok) {
        const std::string why = error_;
        Reset();
        return Fail(path + ": " + why);
    }
    // The window extent starts as the picture size; a SetWindowExtEx record met while building
    // regions replaces it.
    windowExtent_ = {width_, height_};
    return true;
}

bool MetaDocument::Save(const std::string& path)
{
    meta::MetaKind kind;
    // The kind comes from the path, and a container path is refused, so Save writes only single
    // EMF or WMF files.
    if (!meta::MetaKindOfPath(path, kind) || kind == meta::MetaKind::Container)
        return Fail(path + ": a picture is saved as .emf or .wmf");
    if (!HasData())
        return Fail("no picture to save");
    Bytes out;
    // EMF is written from the current bytes. WMF is written from the kept WMF bytes when the
    // source was WMF, since Patch and IsolateWmf keep those in step; otherwise it comes from a
    // conversion of the EMF.
    if (kind == meta::MetaKind::Emf) {
        out = emf_;
    } else if (sourceWmf_) {
        out = wmf_;
    } else if (FileResult r = meta::ConvertEmfToWmf(emf_, out, nullptr); !r) {
        return Fail(path + ": " + r.error);
    }
    // A write failure is returned with the writer's own reason.
    if (FileResult r = SaveFileSafely(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
        !r)
        return Fail(r.error);
    return true;
}

bool MetaDocument::Tables()
{
    // Objects and table are rebuilt from nothing at each call, since isolating a colour moves
    // record indexes and adds entries.
    objects_.clear();
    table_ = {};
    // The canvas reaches the frame's right and bottom edges and is at least 1 by 1; for example, a
    // frame ending at x 0 still gets width 1.
    const std::unique_ptr<meta::RegionCanvas> canvas =
        regions_(std::max(1, target_.right), std::max(1, target_.bottom));
    TableBuilder builder(table_, objects_, *canvas, windowExtent_);
    meta::PlayRect rect{double(target_.left), double(target_.top), double(target_.Width()), double(target_.Height())};
    // A playing failure returns before regionsBuilt_ is set, though the objects found so far stay
    // in the list.
    if (FileResult r = meta::PlayEmf(emf_, *canvas, rect, &builder); !r)
        return Fail(r.error);
    if (sourceWmf_) {
        // Maps an EMF play index to its WMF record through emfToWmf_, giving -1 outside the map,
        // so objects and colour entries can be found again in the WMF bytes.
        auto wmfIndex = [&](int emfRecord) {
            return emfRecord >= 0 && size_t(emfRecord) < emfToWmf_.size() ? emfToWmf_[size_t(emfRecord)] : -1;
        };
        for (MetaObject& o : objects_) o.wmfRecord = wmfIndex(o.emfRecord);
        for (MetaColour& c : table_.colours) c.wmfRecord = wmfIndex(c.emfRecord);
    }
    regionsBuilt_ = true;
    return true;
}

bool MetaDocument::BuildRegions(const geo::Rect& target)
{
    // Without a region-canvas factory there is no way to find each object's pixels.
    if (!regions_)
        return Fail("drawings cannot be split into objects here");
    // The target passes through Frame before it is stored; Tables plays the drawing into it.
    target_ = Frame(target);
    // With no picture loaded, the lists are emptied and the call still succeeds.
    if (!HasData()) {
        objects_.clear();
        table_ = {};
        return true;
    }
    Tables();  // a drawing that plays only in part keeps the objects found so far
    return true;
}

void MetaDocument::RecordInitialColours()
{
    // Snapshots each object's colour at this moment; ColourOf reads this snapshot rather than the
    // live table.
    initial_.clear();
    for (size_t i = 0; i < objects_.size(); ++i) initial_.push_back(CurrentColourOf(int(i)));
}

geo::Colour MetaDocument::CurrentColourOf(int object) const
{
    if (object < 0 || size_t(object) >= objects_.size())
        return geo::kInvalidColour;
    const MetaObject& o = objects_[size_t(object)];
    // The brush entry wins over the pen: a filled rectangle reports its fill and a line its pen.
    // An object with neither gives kInvalidColour.
    const int entry = o.brush >= 0 ? o.brush : o.pen;
    return entry >= 0 ? table_.colours[size_t(entry)].colour : geo::kInvalidColour;
}

int MetaDocument::HitTest(geo::Point point, geo::Colour colour) const
{
    // Objects are searched from the last drawn, so the topmost object of the colour at the point
    // wins.
    for (size_t i = objects_.size(); i-- > 0;) {
        const MetaObject& o = objects_[i];
        if (o.brush >= 0 && table_.colours[size_t(o.brush)].colour == colour && o.region.Contains(point))
            return int(i);
    }
    // Pen-only objects are searched only after all filled ones, so a fill of the colour under the
    // point beats a line of that colour drawn over it.
    for (size_t i = objects_.size(); i-- > 0;) {
        const MetaObject& o = objects_[i];
        if (o.brush < 0 && o.pen >= 0 && table_.colours[size_t(o.pen)].colour == colour && o.region.Contains(point))
            return int(i);
    }
    return -1;
}

void MetaDocument::ObjectsOfColour(geo::Colour colour, std::vector<int>& out) const
{
    // Compares the current colour of each object, brush first, so out lists objects in drawing
    // order.
    out.clear();
    for (size_t i = 0; i < objects_.size(); ++i)
        if (CurrentColourOf(int(i)) == colour)
            out.push_back(int(i));
}

const geo::Region* MetaDocument::RegionOf(int object) const
{
    // The pointer leads into objects_ and stays valid only until the next Tables call rebuilds the
    // list.
    return object >= 0 && size_t(object) < objects_.size() ? &objects_[size_t(object)].region : nullptr;
}

geo::Colour MetaDocument::ColourOf(int object) const
{
    // Reads the RecordInitialColours snapshot; objects past its end give kInvalidColour.
    return object >= 0 && size_t(object) < initial_.size() ? initial_[size_t(object)] : geo::kInvalidColour;
}

bool MetaDocument::Patch(MetaColour& entry, geo::Colour colour)
{
    meta::EmfFile file;
    if (FileResult r = meta::ReadEmf(emf_, file); !r)
        return Fail(r.error);
    // A record's play index is one less than its place in file.records, hence the + 1.
    const size_t at = size_t(entry.emfRecord) + 1;
    if (entry.emfRecord < 0 || at >= file.records.size())
        return Fail("colour record " + std::to_string(entry.emfRecord) + " is not in the picture");
    const meta::EmfRecord& rec = file.records[at];
    const size_t offset = EmfColourOffset(entry.kind, rec.type);
    // The record found must be a creation record of the entry's kind, with room for four colour
    // bytes past the offset; otherwise nothing is written.
    if (!offset || rec.size < offset + 4)
        return Fail("record " + std::to_string(entry.emfRecord) + " is not the colour's creation record");
    // The WMF bytes are checked and patched first, so a failure there leaves the EMF bytes
    // untouched as well.
    if (sourceWmf_) {
        meta::WmfFile wf;
        if (FileResult r = meta::ReadWmf(wmf_, wf); !r)
            return Fail(r.error);
        if (entry.wmfRecord < 0 || size_t(entry.wmfRecord) >= wf.records.size())
            return Fail("colour has no WMF record");
        const meta::WmfRecord& w = wf.records[size_t(entry.wmfRecord)];
        const size_t wOffset = WmfColourOffset(entry.kind, w.function);
        if (!wOffset || w.size < wOffset + 4)
            return Fail("WMF record " + std::to_string(entry.wmfRecord) + " is not the colour's creation record");
        meta::Put32(wmf_.data() + w.offset + wOffset, colour & 0xFFFFFF);
    }
    // Only the low 24 bits are written; for example, 0x80FF8800 is stored as 0xFF8800, and the
    // entry keeps the same masked value.
    meta::Put32(emf_.data() + rec.offset + offset, colour & 0xFFFFFF);
    entry.colour = colour & 0xFFFFFF;
    return true;
}

// Gives one object its own colour while its entry is shared: records that switch to the new colour
// go before the object's record and records that switch back go after it, so the other users keep
// theirs.
bool MetaDocument::IsolateEmf(int object, int e, geo::Colour colour)
{
    const MetaColour entry = table_.colours[size_t(e)];
    meta::EmfFile file;
    if (FileResult r = meta::ReadEmf(emf_, file); !r)
        return Fail(r.error);
    // Both indexes are play indexes, one less than their places in file.records.
    const size_t objectAt = size_t(objects_[size_t(object)].emfRecord) + 1;
    const size_t createAt = size_t(entry.emfRecord) + 1;
    if (objectAt >= file.records.size() || createAt >= file.records.size())
        return Fail("object record out of the picture");
    const meta::EmfRecord& objectRec = file.records[objectAt];
    const meta::EmfRecord& createRec = file.records[createAt];
    const size_t offset = EmfColourOffset(entry.kind, createRec.type);
    if (!offset || createRec.size < offset + 4)
        return Fail("record " + std::to_string(entry.emfRecord) + " is not the colour's creation record");
    Bytes before, after;
    uint32_t records = 0;
    // Text needs no object: SetTextColor with the new colour goes before the record and
    // SetTextColor with the old colour after it, two records in all.
    if (entry.kind == MetaColourKind::Text) {
        before = meta::EmfRecordBytes(meta::emr::SetTextColor, {int32_t(colour & 0xFFFFFF)});
        after = meta::EmfRecordBytes(meta::emr::SetTextColor, {int32_t(entry.colour)});
        records = 2;
    } else {
        // The copy takes the header's handle count as its handle, and the count is then raised by
        // one: a header counting 5 handles gives the copy handle 5 and becomes 6.
        const uint32_t handle = file.header.handles;
        if (handle >= 0xFFFF)
            return Fail("the picture's object table is full");
        // The creation record is copied whole, given the new handle and colour, and followed by a
        // select of the copy. After the object, the shared handle is selected again and the copy
        // deleted, four records in all.
        before.assign(emf_.begin() + long(createRec.offset), emf_.begin() + long(createRec.offset + createRec.size));
        meta::Put32(before.data() + meta::kEmfHandleAt, handle);
        meta::Put32(before.data() + offset, colour & 0xFFFFFF);
        Bytes select = meta::EmfRecordBytes(meta::emr::SelectObject, {int32_t(handle)});
        before.insert(before.end(), select.begin(), select.end());
        after = meta::EmfRecordBytes(meta::emr::SelectObject, {int32_t(entry.handle)});
        Bytes remove = meta::EmfRecordBytes(meta::emr::DeleteObject, {int32_t(handle)});
        after.insert(after.end(), remove.begin(), remove.end());
        meta::Put16(emf_.data() + 56, handle + 1);
        records = 4;
    }
    // The records after the object are inserted first, so objectRec.offset still points at the
    // object when the records before it go in.
    emf_.insert(emf_.begin() + long(objectRec.offset + objectRec.size), after.begin(), after.end());
    emf_.insert(emf_.begin() + long(objectRec.offset), before.begin(), before.end());
    // The header gets the new byte size and the record count plus the records added, and the kept
    // header copy is refreshed from the new bytes.
    meta::Put32(emf_.data() + 48, uint32_t(emf_.size()));
    meta::Put32(emf_.data() + 52, file.header.records + records);
    std::copy(emf_.begin(), emf_.begin() + long(emfHeader_.size()), emfHeader_.begin());
    return true;
}

// The WMF counterpart of IsolateEmf: the WMF bytes are edited, then converted again to replace the
// EMF and the record map.
bool MetaDocument::IsolateWmf(int object, int e, geo::Colour colour)
{
    const MetaColour entry = table_.colours[size_t(e)];
    meta::WmfFile file;
    if (FileResult r = meta::ReadWmf(wmf_, file); !r)
        return Fail(r.error);
    const int objectIndex = objects_[size_t(object)].wmfRecord;
    if (objectIndex < 0 || size_t(objectIndex) >= file.records.size() || entry.wmfRecord < 0 ||
        size_t(entry.wmfRecord) >= file.records.size())
        return Fail("object has no WMF record");
    const meta::WmfRecord objectRec = file.records[size_t(objectIndex)];
    const meta::WmfRecord createRec = file.records[size_t(entry.wmfRecord)];
    const size_t offset = WmfColourOffset(entry.kind, createRec.function);
    if (!offset || createRec.size < offset + 4)
        return Fail("WMF record " + std::to_string(entry.wmfRecord) + " is not the colour's creation record");
    Bytes before, after;
    uint16_t slot = 0;
    if (entry.kind == MetaColourKind::Text) {
        // A WMF SetTextColor takes the colour as two words: the low 16 bits, then the third byte.
        before = meta::WmfRecordBytes(meta::wmf::SetTextColor, {int(colour & 0xFFFF), int((colour >> 16) & 0xFF)});
        after = meta::WmfRecordBytes(
            meta::wmf::SetTextColor, {int(entry.colour & 0xFFFF), int((entry.colour >> 16) & 0xFF)});
    } else {
        // The object table as it stands just before the object: which slot the
        // shared object has, and the lowest free one the copy will take.
        std::vector<bool> used;
        int entrySlot = -1;
        for (int i = 0; i < objectIndex; ++i) {
            const meta::WmfRecord& r = file.records[size_t(i)];
            // A created object takes the lowest free slot, and DeleteObject frees its slot: with
            // slots 0 and 1 in use and 0 deleted, the next object takes slot 0.
            if (meta::wmf::CreatesObject(r.function)) {
                size_t s = 0;
                while (s < used.size() && used[s]) ++s;
                if (s == used.size())
                    used.push_back(false);
                used[s] = true;
                if (i == entry.wmfRecord)
                    entrySlot = int(s);
            } else if (const meta::WmfRecordView v(wmf_, r); r.function == meta::wmf::DeleteObject && v.HasParams(1)) {
                const uint16_t s = v.Word(0);
                if (s < used.size())
                    used[s] = false;
            }
        }
        // The shared object must be among the objects created before the object's record.
        if (entrySlot < 0)
            return Fail("the shared colour's WMF object is not found");
        // The copy takes the lowest slot free at the object, which may be a new slot past the end.
        size_t s = 0;
        while (s < used.size() && used[s]) ++s;
        slot = uint16_t(s);
        before.assign(wmf_.begin() + long(createRec.offset), wmf_.begin() + long(createRec.offset + createRec.size));
        meta::Put32(before.data() + offset, colour & 0xFFFFFF);
        Bytes select = meta::WmfRecordBytes(meta::wmf::SelectObject, {slot});
        before.insert(before.end(), select.begin(), select.end());
        after = meta::WmfRecordBytes(meta::wmf::SelectObject, {entrySlot});
        Bytes remove = meta::WmfRecordBytes(meta::wmf::DeleteObject, {slot});
        after.insert(after.end(), remove.begin(), remove.end());
    }
    // added counts bytes, while the header counts 16-bit words, hence added / 2.
    const size_t added = before.size() + after.size();
    // As in IsolateEmf, the later insert goes first so objectRec.offset stays valid.
    wmf_.insert(wmf_.begin() + long(objectRec.offset + objectRec.size), after.begin(), after.end());
    wmf_.insert(wmf_.begin() + long(objectRec.offset), before.begin(), before.end());
    const size_t h = file.headerOffset;
    // In the header, the size in words grows by the words added and the object count is raised
    // when the copy's slot lies past it. The largest-record field becomes at least the copied
    // creation record's size.
    meta::Put32(wmf_.data() + h + 6, file.sizeWords + uint32_t(added / 2));
    if (entry.kind != MetaColourKind::Text && slot + 1u > file.objects)
        meta::Put16(wmf_.data() + h + 10, slot + 1u);
    meta::Put32(wmf_.data() + h + 12, std::max<uint32_t>(file.maxRecordWords, createRec.size / 2));
    Bytes emf;
    std::vector<int> map;
    // The edited WMF is converted again; TakeEmf replaces the EMF bytes and size, and the new map
    // replaces the old one, since record indexes have moved.
    if (FileResult r = meta::ConvertWmfToEmf(wmf_, emf, &map); !r)
        return Fail(r.error);
    if (!TakeEmf(std::move(emf)))
        return false;
    emfToWmf_ = std::move(map);
    return true;
}

bool MetaDocument::Recolour(int object, geo::Colour colour)
{
    // With no picture there is nothing to change; otherwise regions are built on first use, with
    // an empty target.
    if (!HasData())
        return Fail("no picture");
    if (!regionsBuilt_ && !BuildRegions({}))
        return false;
    if (object < 0 || size_t(object) >= objects_.size())
        return Fail("no object " + std::to_string(object));
    const MetaObject& o = objects_[size_t(object)];
    // The entry recoloured is the brush, or the pen for a pen-only object, the same choice
    // CurrentColourOf makes.
    const int e = o.brush >= 0 ? o.brush : o.pen;
    if (e < 0 || size_t(e) >= table_.colours.size())
        return Fail("object " + std::to_string(object) + " has no colour of its own");
    MetaColour& entry = table_.colours[size_t(e)];
    // An entry used by this object alone is patched in place; a shared one is isolated so the
    // other users keep their colour.
    if (entry.users.size() <= 1)
        return Patch(entry, colour);
    const bool ok = sourceWmf_ ? IsolateWmf(object, e, colour) : IsolateEmf(object, e, colour);
    if (!ok)
        return false;
    // Isolating inserts records, so objects and table are rebuilt to match the new record indexes.
    return Tables();
}
