#include "MetaDocument.h"

#include <algorithm>
#include <string_view>

#include "MetaContainer.h"
#include "MetaConvert.h"
#include "MetaFiles.h"
#include "MetaPlayer.h"
#include "MetaRecordTables.h"
#include "MetaRecordView.h"
#include "SafeFile.h"

namespace {

using meta::Bytes;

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
    case meta::emr::PolyDraw16: return Drawn::Open;
    case meta::emr::ExtTextOutA:
    case meta::emr::ExtTextOutW: return Drawn::Text;
    default: return Drawn::None;
    }
}

// Where a colour sits in its EMF creation record, 0 when the record is not of the entry's kind.
size_t EmfColourOffset(MetaColourKind kind, uint32_t type)
{
    if (kind == MetaColourKind::Brush && type == meta::emr::CreateBrushIndirect)
        return 16;
    if (kind == MetaColourKind::Pen && type == meta::emr::CreatePen)
        return 24;
    if (kind == MetaColourKind::Pen && type == meta::emr::ExtCreatePen)
        return 40;
    if (kind == MetaColourKind::Text && type == meta::emr::SetTextColor)
        return 8;
    return 0;
}

size_t WmfColourOffset(MetaColourKind kind, uint16_t function)
{
    if (kind == MetaColourKind::Brush && function == meta::wmf::CreateBrushIndirect)
        return 8;
    if (kind == MetaColourKind::Pen && function == meta::wmf::CreatePenIndirect)
        return 12;
    if (kind == MetaColourKind::Text && function == meta::wmf::SetTextColor)
        return 6;
    return 0;
}

bool CreatesWmfObject(uint16_t function)
{
    switch (function) {
    case meta::wmf::CreatePenIndirect:
    case meta::wmf::CreateFontIndirect:
    case meta::wmf::CreateBrushIndirect:
    case 0x00F7:
    case 0x01F9:
    case 0x0142:
    case 0x06FF: return true;
    default: return false;
    }
}

Bytes EmfRecord(uint32_t type, std::initializer_list<uint32_t> values)
{
    Bytes b;
    meta::Append32(b, type);
    meta::Append32(b, uint32_t(8 + 4 * values.size()));
    for (uint32_t v : values) meta::Append32(b, v);
    return b;
}

Bytes WmfRecord(uint16_t function, std::initializer_list<uint16_t> words)
{
    Bytes b;
    meta::Append32(b, uint32_t(3 + words.size()));
    meta::Append16(b, function);
    for (uint16_t w : words) meta::Append16(b, w);
    return b;
}

// Plays the records and builds the colour table and the objects.
class TableBuilder : public meta::PlayObserver {
public:
    TableBuilder(
        MetaColourTable& table, std::vector<MetaObject>& objects, meta::RegionCanvas& canvas, geo::Point& windowExtent)
        : table_(table),
          objects_(objects),
          canvas_(canvas),
          windowExtent_(windowExtent)
    {
    }

    void BeforeRecord(size_t, const meta::EmfRecord&, const uint8_t*, bool) override { canvas_.Take(); }

    void AfterRecord(size_t index, const meta::EmfRecord& r, const uint8_t* p, bool inPath) override
    {
        using namespace meta;
        const int at = int(index);
        const EmfRecordView v(p, r.size);
        switch (r.type) {
        case emr::SetWindowExtEx:
            if (v.Has(16) && v.S32(8) != 0 && v.S32(12) != 0)
                windowExtent_ = {v.S32(8), v.S32(12)};
            return;
        case emr::SetTextColor:
            if (v.Has(12)) {
                table_.colours.push_back({MetaColourKind::Text, v.Colour(8), at, -1, -1, {}});
                table_.lastText = int(table_.colours.size()) - 1;
            }
            return;
        case emr::CreatePen:
        case emr::ExtCreatePen:
        case emr::CreateBrushIndirect: {
            const bool brush = r.type == emr::CreateBrushIndirect;
            const size_t need = brush ? 24 : r.type == emr::CreatePen ? 28 : 52;
            if (!v.Has(need))
                return;
            const uint32_t handle = v.U32(8);
            bool null = false;
            if (brush)
                null = v.U32(12) == kBrushNull;
            else if (r.type == emr::CreatePen)
                null = (v.U32(12) & 0xF) == kPenNull;
            else
                null = (v.U32(28) & 0xF) == kPenNull || v.U32(36) == kBrushNull;
            if (null) {
                // Nothing drawn with it can be recoloured: selecting it selects no entry.
                nullHandles_[handle] = brush;
                table_.handles.erase(handle);
                return;
            }
            nullHandles_.erase(handle);
            const uint32_t colour =
                v.Colour(EmfColourOffset(brush ? MetaColourKind::Brush : MetaColourKind::Pen, r.type));
            table_.colours.push_back(
                {brush ? MetaColourKind::Brush : MetaColourKind::Pen, colour, at, -1, int(handle), {}});
            table_.handles[handle] = int(table_.colours.size()) - 1;
            return;
        }
        case emr::SelectObject: {
            if (!v.Has(12))
                return;
            const uint32_t handle = v.U32(8);
            if (handle & kStockObject) {
                // A stock brush or pen replaces the selected one: what follows is drawn with no entry.
                const uint32_t n = handle & ~kStockObject;
                if (n <= 5 || n == 18)
                    table_.currentBrush = -1;
                else if ((n >= 6 && n <= 8) || n == 19)
                    table_.currentPen = -1;
                return;
            }
            if (auto it = table_.handles.find(handle); it != table_.handles.end()) {
                if (table_.colours[size_t(it->second)].kind == MetaColourKind::Brush)
                    table_.currentBrush = it->second;
                else
                    table_.currentPen = it->second;
            } else if (auto n = nullHandles_.find(handle); n != nullHandles_.end()) {
                (n->second ? table_.currentBrush : table_.currentPen) = -1;
            }
            return;
        }
        case emr::DeleteObject:
            // Deleting a selected object leaves it selected, so the current entries stay.
            if (v.Has(12)) {
                table_.handles.erase(v.U32(8));
                nullHandles_.erase(v.U32(8));
            }
            return;
        default: break;
        }
        const Drawn drawn = DrawnBy(r.type);
        if (drawn == Drawn::None || inPath)
            return;
        geo::Region region = canvas_.Take();
        if (region.IsEmpty())
            return;
        MetaObject object;
        object.emfRecord = at;
        switch (drawn) {
        case Drawn::Filled:
            object.brush = table_.currentBrush;
            object.pen = table_.currentPen;
            break;
        case Drawn::FillOnly: object.brush = table_.currentBrush; break;
        case Drawn::Open:
        case Drawn::StrokeOnly: object.pen = table_.currentPen; break;
        case Drawn::Text: object.brush = table_.lastText; break;
        default: break;
        }
        object.region = std::move(region);
        const int added = int(objects_.size());
        if (object.brush >= 0)
            table_.colours[size_t(object.brush)].users.push_back(added);
        if (object.pen >= 0)
            table_.colours[size_t(object.pen)].users.push_back(added);
        objects_.push_back(std::move(object));
    }

private:
    MetaColourTable& table_;
    std::vector<MetaObject>& objects_;
    meta::RegionCanvas& canvas_;
    geo::Point& windowExtent_;
    std::map<uint32_t, bool> nullHandles_;  // handle -> is a brush
};

}  // namespace

bool MetaDocument::Fail(std::string why)
{
    error_ = std::move(why);
    return false;
}

void MetaDocument::Reset()
{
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
    windowExtent_ = {-1, -1};
}

bool MetaDocument::TakeEmf(Bytes emf)
{
    meta::EmfFile file;
    if (FileResult r = meta::ReadEmf(emf, file); !r)
        return Fail(r.error);
    emf.resize(file.records.back().offset + file.records.back().size);  // bytes after the end record are not kept
    // The player stretches the bounds over the picture; the size shown is the frame's.
    const meta::PictureExtent size = meta::EmfPictureSize(file.header);
    if (meta::WideWidth(file.header.bounds) <= 0 || meta::WideHeight(file.header.bounds) <= 0 || size.width <= 0 || size.height <= 0)
        return Fail("the picture's bounds are empty");
    if (size.width > (1 << 16) || size.height > (1 << 16))
        return Fail("the picture is too large (" + std::to_string(size.width) + " × " + std::to_string(size.height) +
            " pixels)");
    emf_ = std::move(emf);
    emfHeader_.assign(emf_.begin(), emf_.begin() + std::min<size_t>(100, file.header.headerSize));
    width_ = int(size.width);
    height_ = int(size.height);
    return true;
}

bool MetaDocument::Load(const std::string& path, int entry)
{
    Reset();
    error_.clear();
    meta::MetaKind kind;
    Bytes bytes;
    if (entry < 0)
        return Fail(path + ": no container entry " + std::to_string(entry));
    if (FileResult r = meta::LoadMetafileBytes(path, uint32_t(entry), bytes, kind); !r)
        return Fail(r.error);
    bool ok = false;
    if (kind == meta::MetaKind::Emf) {
        ok = TakeEmf(std::move(bytes));
        fileSize_ = int(emf_.size());
    } else {
        if (bytes.size() < 4 || meta::Get32(bytes.data()) != meta::kPlaceableKey) {
            Reset();
            return Fail(path + ": not a placeable Windows metafile");
        }
        Bytes emf;
        std::vector<int> map;
        if (FileResult r = meta::ConvertWmfToEmf(bytes, emf, &map); !r) {
            Reset();
            return Fail(path + ": " + r.error);
        }
        ok = TakeEmf(std::move(emf));
        if (ok) {
            sourceWmf_ = true;
            container_ = kind == meta::MetaKind::Container;
            fileSize_ = int(std::min<size_t>(bytes.size(), INT32_MAX));
            wmf_ = std::move(bytes);
            emfToWmf_ = std::move(map);
        }
    }
    if (!ok) {
        const std::string why = error_;
        Reset();
        return Fail(path + ": " + why);
    }
    windowExtent_ = {width_, height_};
    return true;
}

bool MetaDocument::Save(const std::string& path)
{
    meta::MetaKind kind;
    if (!meta::MetaKindOfPath(path, kind) || kind == meta::MetaKind::Container)
        return Fail(path + ": a picture is saved as .emf or .wmf");
    if (!HasData())
        return Fail("no picture to save");
    Bytes out;
    if (kind == meta::MetaKind::Emf) {
        out = emf_;
    } else if (sourceWmf_) {
        out = wmf_;
    } else if (FileResult r = meta::ConvertEmfToWmf(emf_, out, nullptr); !r) {
        return Fail(path + ": " + r.error);
    }
    if (FileResult r = SaveFileSafely(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
        !r)
        return Fail(r.error);
    return true;
}

bool MetaDocument::Tables()
{
    objects_.clear();
    table_ = {};
    const std::unique_ptr<meta::RegionCanvas> canvas = regions_(std::max(1, target_.right), std::max(1, target_.bottom));
    TableBuilder builder(table_, objects_, *canvas, windowExtent_);
    meta::PlayRect rect{double(target_.left), double(target_.top), double(target_.Width()), double(target_.Height())};
    if (FileResult r = meta::PlayEmf(emf_, *canvas, rect, &builder); !r)
        return Fail(r.error);
    if (sourceWmf_) {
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
    if (!regions_)
        return Fail("drawings cannot be split into objects here");
    target_ = Frame(target);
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
    initial_.clear();
    for (size_t i = 0; i < objects_.size(); ++i) initial_.push_back(CurrentColourOf(int(i)));
}

geo::Colour MetaDocument::CurrentColourOf(int object) const
{
    if (object < 0 || size_t(object) >= objects_.size())
        return geo::kInvalidColour;
    const MetaObject& o = objects_[size_t(object)];
    const int entry = o.brush >= 0 ? o.brush : o.pen;
    return entry >= 0 ? table_.colours[size_t(entry)].colour : geo::kInvalidColour;
}

int MetaDocument::HitTest(geo::Point point, geo::Colour colour) const
{
    for (size_t i = objects_.size(); i-- > 0;) {
        const MetaObject& o = objects_[i];
        if (o.brush >= 0 && table_.colours[size_t(o.brush)].colour == colour && o.region.Contains(point))
            return int(i);
    }
    for (size_t i = objects_.size(); i-- > 0;) {
        const MetaObject& o = objects_[i];
        if (o.brush < 0 && o.pen >= 0 && table_.colours[size_t(o.pen)].colour == colour && o.region.Contains(point))
            return int(i);
    }
    return -1;
}

void MetaDocument::ObjectsOfColour(geo::Colour colour, std::vector<int>& out) const
{
    out.clear();
    for (size_t i = 0; i < objects_.size(); ++i)
        if (CurrentColourOf(int(i)) == colour)
            out.push_back(int(i));
}

const geo::Region* MetaDocument::RegionOf(int object) const
{
    return object >= 0 && size_t(object) < objects_.size() ? &objects_[size_t(object)].region : nullptr;
}

geo::Colour MetaDocument::ColourOf(int object) const
{
    return object >= 0 && size_t(object) < initial_.size() ? initial_[size_t(object)] : geo::kInvalidColour;
}

bool MetaDocument::Patch(MetaColour& entry, geo::Colour colour)
{
    meta::EmfFile file;
    if (FileResult r = meta::ReadEmf(emf_, file); !r)
        return Fail(r.error);
    const size_t at = size_t(entry.emfRecord) + 1;
    if (entry.emfRecord < 0 || at >= file.records.size())
        return Fail("colour record " + std::to_string(entry.emfRecord) + " is not in the picture");
    const meta::EmfRecord& rec = file.records[at];
    const size_t offset = EmfColourOffset(entry.kind, rec.type);
    if (!offset || rec.size < offset + 4)
        return Fail("record " + std::to_string(entry.emfRecord) + " is not the colour's creation record");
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
    meta::Put32(emf_.data() + rec.offset + offset, colour & 0xFFFFFF);
    entry.colour = colour & 0xFFFFFF;
    return true;
}

bool MetaDocument::IsolateEmf(int object, int e, geo::Colour colour)
{
    const MetaColour entry = table_.colours[size_t(e)];
    meta::EmfFile file;
    if (FileResult r = meta::ReadEmf(emf_, file); !r)
        return Fail(r.error);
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
    if (entry.kind == MetaColourKind::Text) {
        before = EmfRecord(meta::emr::SetTextColor, {colour & 0xFFFFFF});
        after = EmfRecord(meta::emr::SetTextColor, {entry.colour});
        records = 2;
    } else {
        const uint32_t handle = file.header.handles;
        if (handle >= 0xFFFF)
            return Fail("the picture's object table is full");
        before.assign(emf_.begin() + long(createRec.offset), emf_.begin() + long(createRec.offset + createRec.size));
        meta::Put32(before.data() + 8, handle);
        meta::Put32(before.data() + offset, colour & 0xFFFFFF);
        Bytes select = EmfRecord(meta::emr::SelectObject, {handle});
        before.insert(before.end(), select.begin(), select.end());
        after = EmfRecord(meta::emr::SelectObject, {uint32_t(entry.handle)});
        Bytes remove = EmfRecord(meta::emr::DeleteObject, {handle});
        after.insert(after.end(), remove.begin(), remove.end());
        meta::Put16(emf_.data() + 56, handle + 1);
        records = 4;
    }
    emf_.insert(emf_.begin() + long(objectRec.offset + objectRec.size), after.begin(), after.end());
    emf_.insert(emf_.begin() + long(objectRec.offset), before.begin(), before.end());
    meta::Put32(emf_.data() + 48, uint32_t(emf_.size()));
    meta::Put32(emf_.data() + 52, file.header.records + records);
    std::copy(emf_.begin(), emf_.begin() + long(emfHeader_.size()), emfHeader_.begin());
    return true;
}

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
        before = WmfRecord(meta::wmf::SetTextColor, {uint16_t(colour & 0xFFFF), uint16_t((colour >> 16) & 0xFF)});
        after = WmfRecord(
            meta::wmf::SetTextColor, {uint16_t(entry.colour & 0xFFFF), uint16_t((entry.colour >> 16) & 0xFF)});
    } else {
        // The object table as it stands just before the object: which slot the
        // shared object has, and the lowest free one the copy will take.
        std::vector<bool> used;
        int entrySlot = -1;
        for (int i = 0; i < objectIndex; ++i) {
            const meta::WmfRecord& r = file.records[size_t(i)];
            if (CreatesWmfObject(r.function)) {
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
        if (entrySlot < 0)
            return Fail("the shared colour's WMF object is not found");
        size_t s = 0;
        while (s < used.size() && used[s]) ++s;
        slot = uint16_t(s);
        before.assign(wmf_.begin() + long(createRec.offset), wmf_.begin() + long(createRec.offset + createRec.size));
        meta::Put32(before.data() + offset, colour & 0xFFFFFF);
        Bytes select = WmfRecord(meta::wmf::SelectObject, {slot});
        before.insert(before.end(), select.begin(), select.end());
        after = WmfRecord(meta::wmf::SelectObject, {uint16_t(entrySlot)});
        Bytes remove = WmfRecord(meta::wmf::DeleteObject, {slot});
        after.insert(after.end(), remove.begin(), remove.end());
    }
    const size_t added = before.size() + after.size();
    wmf_.insert(wmf_.begin() + long(objectRec.offset + objectRec.size), after.begin(), after.end());
    wmf_.insert(wmf_.begin() + long(objectRec.offset), before.begin(), before.end());
    const size_t h = file.headerOffset;
    meta::Put32(wmf_.data() + h + 6, file.sizeWords + uint32_t(added / 2));
    if (entry.kind != MetaColourKind::Text && slot + 1u > file.objects)
        meta::Put16(wmf_.data() + h + 10, slot + 1u);
    meta::Put32(wmf_.data() + h + 12, std::max<uint32_t>(file.maxRecordWords, createRec.size / 2));
    Bytes emf;
    std::vector<int> map;
    if (FileResult r = meta::ConvertWmfToEmf(wmf_, emf, &map); !r)
        return Fail(r.error);
    if (!TakeEmf(std::move(emf)))
        return false;
    emfToWmf_ = std::move(map);
    return true;
}

bool MetaDocument::Recolour(int object, geo::Colour colour)
{
    if (!HasData())
        return Fail("no picture");
    if (!regionsBuilt_ && !BuildRegions({}))
        return false;
    if (object < 0 || size_t(object) >= objects_.size())
        return Fail("no object " + std::to_string(object));
    const MetaObject& o = objects_[size_t(object)];
    const int e = o.brush >= 0 ? o.brush : o.pen;
    if (e < 0 || size_t(e) >= table_.colours.size())
        return Fail("object " + std::to_string(object) + " has no colour of its own");
    MetaColour& entry = table_.colours[size_t(e)];
    if (entry.users.size() <= 1)
        return Patch(entry, colour);
    const bool ok = sourceWmf_ ? IsolateWmf(object, e, colour) : IsolateEmf(object, e, colour);
    if (!ok)
        return false;
    return Tables();
}
