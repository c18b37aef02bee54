// The record readers refuse every damaged size, the writers' files read back,
// and the .cmf container finds its entries.
#include <gtest/gtest.h>

#include "MetaContainer.h"
#include "MetaConvert.h"
#include "MetaFiles.h"
#include "MetaPlayer.h"
#include "MetaRecordTables.h"
#include "MetaRecordView.h"
#include "MetaWriter.h"

using namespace meta;

namespace {

// Builds a 200 × 100 EMF that creates a brush, selects it and draws one rectangle; the read-back
// test expects five records, with the rectangle at index 3 and the end record last.
Bytes SmallEmf()
{
    EmfWriter w(200, 100);
    int brush = w.CreateBrush(Rgb(255, 0, 0));
    w.Select(brush);
    w.Rectangle(10, 10, 90, 90);
    return w.Finish();
}

// Builds the WMF counterpart: a 200 × 100 picture with one created and selected brush and an
// ellipse; it carries a placeable header.
Bytes SmallWmf()
{
    WmfWriter w(200, 100);
    int brush = w.CreateBrush(Rgb(0, 0, 255));
    w.Select(brush);
    w.Ellipse(10, 10, 90, 90);
    return w.Finish();
}

}  // namespace

TEST(MetaFiles, WrittenFilesReadBack)
{
    EmfFile emf;
    // The result converts to true only when the whole file was accepted; a refusal leaves a
    // message in its error field.
    ASSERT_TRUE(ReadEmf(SmallEmf(), emf));
    EXPECT_EQ(emf.header.bounds, (IntRect{0, 0, 200, 100}));
    ASSERT_EQ(emf.records.size(), 5u);
    EXPECT_EQ(emf.records[3].type, emr::Rectangle);
    EXPECT_EQ(emf.records.back().type, emr::Eof);
    EXPECT_EQ(emf.header.records, 5u);
    // SmallEmf is called again rather than reused, so this also checks that the writer gives the
    // same length on every call.
    EXPECT_EQ(emf.header.bytes, SmallEmf().size());

    WmfFile wmf;
    const Bytes w = SmallWmf();
    FileResult r = ReadWmf(w, wmf);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.note.empty());
    EXPECT_TRUE(wmf.placeable);
    EXPECT_EQ(wmf.place.right, 200);
    EXPECT_EQ(wmf.place.unitsPerInch, 96);
    // The size in the standard header counts 16-bit words after the 22-byte placeable header; a
    // 122-byte file, for example, must report 50 words.
    EXPECT_EQ(wmf.sizeWords * 2, w.size() - 22);
    // At least five rather than exactly five, because the writer also emits window origin and
    // extent records ahead of the drawing records.
    ASSERT_GE(wmf.records.size(), 5u);
    EXPECT_EQ(wmf.records.back().function, wmf::Eof);
}

TEST(MetaFiles, PlaceableHeaderFor200By100FromEmfIsExact)
{
    // The header a WMF saved from a 200 × 100 EMF carries: 3 × size at 288 units per inch.
    const Bytes header = MakePlaceableHeader(0, 0, 600, 300, 288);
    // Compared byte for byte, so any change in field order, field width or the checksum stored in
    // the last two bytes fails here.
    const Bytes expected = {0xd7, 0xcd, 0xc6, 0x9a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x58, 0x02, 0x2c, 0x01, 0x20,
        0x01, 0x00, 0x00, 0x00, 0x00, 0x45, 0x55};
    EXPECT_EQ(header, expected);
}

// One way of damaging a freshly written file, together with the phrase its refusal must contain.
struct DamageCase {
    const char* name;
    bool emf;
    size_t recordIndex;  // which record's size is replaced
    uint32_t newSize;    // bytes for EMF, words for WMF; 0xFFFFFFFF: cut the end record off
    const char* expectedWords;
};

TEST(MetaFiles, DamagedSizesAreRefusedNamingTheOffset)
{
    const DamageCase cases[] = {
        {"emf size 0", true, 2, 0, "has size 0 at offset"},
        {"emf size 4", true, 2, 4, "has size 4"},
        {"emf size odd", true, 2, 13, "has size 13"},
        {"emf past end", true, 2, 0x1000, "runs past the end"},
        {"emf no eof", true, 0, 0xFFFFFFFF, "without an end-of-file record"},
        {"emf header size past end", true, 0, 0x10000, "header size"},
        {"wmf size 0", false, 1, 0, "has size 0 words at offset"},
        {"wmf past end", false, 1, 0x7000, "runs past the end"},
        {"wmf no end", false, 0, 0xFFFFFFFF, "without an end record"},
    };
    // Each case starts from an intact file, so only one field is wrong at a time.
    for (const DamageCase& c : cases) {
        // Tags any failure with the case name, since every case runs through the same
        // expectations.
        SCOPED_TRACE(c.name);
        if (c.emf) {
            Bytes data = SmallEmf();
            EmfFile file;
            // The intact file is read first only to learn each record's offset in the byte buffer.
            ASSERT_TRUE(ReadEmf(data, file));
            // Truncating at the last record's offset leaves the file whole except for its end
            // record.
            if (c.newSize == 0xFFFFFFFF)
                data.resize(file.records.back().offset);
            else
                Put32(data.data() + file.records[c.recordIndex].offset + 4, c.newSize);
            // The same output object is read into again; the check rests only on the returned
            // result.
            FileResult r = ReadEmf(data, file);
            EXPECT_FALSE(r);
            EXPECT_NE(r.error.find(c.expectedWords), std::string::npos) << r.error;
        } else {
            Bytes data = SmallWmf();
            WmfFile file;
            ASSERT_TRUE(ReadWmf(data, file));
            if (c.newSize == 0xFFFFFFFF)
                data.resize(file.records.back().offset);
            else
                Put32(data.data() + file.records[c.recordIndex].offset, c.newSize);
            FileResult r = ReadWmf(data, file);
            EXPECT_FALSE(r);
            EXPECT_NE(r.error.find(c.expectedWords), std::string::npos) << r.error;
        }
    }
}

TEST(MetaFiles, PlaceableHeaderChecks)
{
    Bytes data = SmallWmf();
    WmfFile file;
    // Offset 14 of the placeable header holds the units per inch.
    Put16(data.data() + 14, 0);  // units per inch 0
    // The checksum is recomputed so that the units field is the only thing wrong and the refusal
    // is due to it alone.
    Put16(data.data() + 20, PlaceableChecksum(data.data()));
    FileResult r = ReadWmf(data, file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("0 units per inch"), std::string::npos);

    data = SmallWmf();
    // Flipping one bit of the stored checksum leaves every other field valid.
    data[20] ^= 1;  // checksum
    r = ReadWmf(data, file);
    // A wrong checksum is tolerated: the file is accepted and the problem is reported only as a
    // note.
    EXPECT_TRUE(r);
    EXPECT_EQ(r.note, "placeable header checksum is wrong");

    EmfFile emf;
    // Forty zero bytes are refused as an EMF.
    EXPECT_FALSE(ReadEmf(Bytes(40, 0), emf));
}

TEST(MetaFiles, ContainerEntries)
{
    std::vector<Bytes> entries;
    for (int i = 0; i < 3; ++i) {
        // Each entry gets a different width and background, so reading the wrong index would fail
        // the comparison below.
        WmfWriter w(100 + i, 50);
        w.Background(Rgb(i * 60, 0, 0));
        entries.push_back(w.Finish());
    }
    const Bytes cmf = WriteContainer(entries);
    Bytes entry;
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(ReadContainerEntry(cmf, i, entry));
        EXPECT_EQ(entry, entries[i]);
    }
    // Index 3 is one past the last of the three entries and must be refused with a message naming
    // it.
    FileResult r = ReadContainerEntry(cmf, 3, entry);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("no entry 3"), std::string::npos);

    // The length counts 12 bytes before the first entry's data, so this copy keeps entry 0 and
    // only 10 bytes of entry 1, which must then be refused.
    Bytes cut(cmf.begin(), cmf.begin() + 8 + 4 + entries[0].size() + 10);
    EXPECT_FALSE(ReadContainerEntry(cut, 1, entry));
    Bytes lying = cmf;
    // Overwrites the 32-bit field at offset 8, which the cut above places just before entry 0,
    // with a length far beyond the data.
    Put32(lying.data() + 8, 0x7FFFFFFF);
    EXPECT_FALSE(ReadContainerEntry(lying, 0, entry));
    // Three bytes are too few to hold any container.
    EXPECT_FALSE(ReadContainerEntry(Bytes{1, 2, 3}, 0, entry));
}

namespace {

// Counts every drawing call that reaches the canvas, whatever its content; clip changes draw
// nothing and are not counted.
class CountingCanvas : public meta::MetaCanvas {
public:
    void Fill(const CanvasPath&, const CanvasBrush&, bool) override { ++shapes; }
    void Stroke(const CanvasPath&, const CanvasPen&) override { ++shapes; }
    void Text(const CanvasText&) override { ++shapes; }
    void Picture(CanvasPoint, CanvasPoint, CanvasPoint, int, int, const std::vector<uint32_t>&) override { ++shapes; }
    void SetClip(const std::vector<CanvasClip>&) override { }
    int shapes = 0;
};

}  // namespace

// Values at the ends of their ranges (found by fuzzing): played and converted
// without overflow; the sanitizer builds check the arithmetic.
TEST(MetaFiles, ExtremeValuesArePlayedAndConverted)
{
    EmfWriter w(100, 100);
    // Sixteen bytes of 0x7F make each of the ellipse's four 32-bit coordinates 0x7F7F7F7F, close
    // to the largest int32.
    w.Raw(emr::Ellipse, Bytes(16, 0x7F));
    // The angle arc's parameters are five 32-bit fields; the first two stay zero.
    Bytes arc(20, 0);
    Put32(arc.data() + 8, 0xFFFFFFFF);   // radius
    Put32(arc.data() + 12, 0x43B40000);  // 360 degrees start
    Put32(arc.data() + 16, 0x43B40000);  // 360 degrees sweep
    w.Raw(emr::AngleArc, arc);
    // Destination position and size near the int32 maximum, so any sum of position and size
    // overflows 32 bits.
    w.StretchDiBits(0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFFF, 0x7FFFFFFF, 2, 2, {1, 2, 3, 4});
    Bytes file = w.Finish();
    CountingCanvas canvas;
    EXPECT_TRUE(PlayEmf(file, canvas, {0, 0, 100, 100}));
    // Four drawing calls come from these records, even with every coordinate at the edge of its
    // range.
    EXPECT_EQ(canvas.shapes, 4);
    Bytes wmf;
    // Passing nullptr asks for no EMF-to-WMF record mapping.
    EXPECT_TRUE(ConvertEmfToWmf(file, wmf, nullptr));
    // Bounds wider than 32 bits can hold.
    Put32(file.data() + 8, 0x80000000);
    Put32(file.data() + 16, 0x7FFFFFFF);
    EXPECT_TRUE(PlayEmf(file, canvas, {0, 0, 100, 100}));
    int width = 0, height = 0;
    // The frame, which is still sane, supplies the size when the bounds cannot.
    EXPECT_TRUE(PictureSize(file, width, height)) << "the frame still gives the size";
    EXPECT_EQ(width, 100);
    // A frame wider than 32 bits can hold as well.
    Put32(file.data() + 24, 0x80000000);
    Put32(file.data() + 32, 0x7FFFFFFF);
    EXPECT_FALSE(PictureSize(file, width, height));
}

// The record views read only inside their record: a field that does not fit
// reads as zero, and a run of items is handed out only when all of it fits.
TEST(MetaFiles, RecordViewsReadOnlyInsideTheRecord)
{
    Bytes bytes(16, 0);
    Put32(bytes.data(), emr::SetWindowExtEx);
    Put32(bytes.data() + 4, 16);
    Put32(bytes.data() + 8, 0xFFFFFF9C);  // -100
    Put32(bytes.data() + 12, 0x12345678);
    // The view is told the record is 14 bytes long, although 16 bytes are readable.
    const EmfRecordView emf(bytes.data(), 14);  // the record claims two bytes less than there are
    EXPECT_TRUE(emf.Has(14));
    EXPECT_FALSE(emf.Has(16));
    // Bytes 8 to 11 lie within the 14 bytes, so the signed read gives back −100.
    EXPECT_EQ(emf.S32(8), -100);
    EXPECT_EQ(emf.U32(12), 0u) << "the field crosses the record's end";
    // Bytes 12 and 13 still fit, and they hold the low half of 0x12345678, which is 0x5678.
    EXPECT_EQ(emf.U16(12), 0x5678u);
    // A colour keeps only the low 24 bits: 0xFFFFFF9C read as a colour is 0xFFFF9C.
    EXPECT_EQ(emf.Colour(8), 0xFFFF9Cu);
    // Offset plus width would wrap around past the top of size_t; the read must still be refused.
    EXPECT_EQ(emf.U32(size_t(-2)), 0u) << "an offset near the top of size_t";
    struct ArrayCase {
        size_t at;
        uint64_t count;
        size_t each;
        bool fits;
    };
    // Traced against the 14-byte record: 3 × 2 bytes from 8 end at 14 and fit; 4 × 2 end at 16 and
    // do not; zero items at 14 fit; zero items at 15 start outside; 2^62 × 8 overflows 64 bits; a
    // zero item size is refused.
    for (const ArrayCase& c : {ArrayCase{8, 3, 2, true}, ArrayCase{8, 4, 2, false}, ArrayCase{14, 0, 4, true},
             ArrayCase{15, 0, 4, false}, ArrayCase{8, uint64_t(1) << 62, 8, false}, ArrayCase{8, 1, 0, false}}) {
        EXPECT_EQ(emf.Array(c.at, c.count, c.each) != nullptr, c.fits) << c.at << " " << c.count << " " << c.each;
    }

    WmfRecord record;
    record.function = wmf::DeleteObject;
    // record.size is in bytes here: 4 of size, 2 of function and one 2-byte parameter make 8,
    // matching the 4 words in the first field of w.
    record.size = 8;  // one parameter
    record.offset = 0;
    // The trailing 9, 9 lie inside the buffer but outside the record, so any read that reaches
    // them shows a leak.
    Bytes w = {4, 0, 0, 0, 0xF0, 0x01, 7, 0, 9, 9};
    const WmfRecordView view(w, record);
    EXPECT_EQ(view.Params(), 1u);
    EXPECT_EQ(view.Word(0), 7u);
    EXPECT_EQ(view.Word(1), 0u) << "past the record, though inside the bytes";
    // Gives 7, so nothing is taken from the 9, 9 bytes past the record's end.
    EXPECT_EQ(view.Long(0), 7u);
    EXPECT_NE(view.Array(0, 1, 2), nullptr);
    EXPECT_EQ(view.Array(0, 2, 2), nullptr);
    // A 4-byte record is shorter than the 6-byte WMF record header, so it has no parameters.
    EXPECT_EQ(WmfRecordView(w.data(), 4).Params(), 0u);
    EXPECT_EQ(WmfRecordView(w.data(), 4).Array(0, 0, 2), nullptr) << "a record shorter than its header";
}

namespace {

// Appends each value as 32 bits; taking int64_t lets one list mix −1 with unsigned values such as
// 0xF800, and −1 becomes 0xFFFFFFFF.
Bytes Le32(std::initializer_list<int64_t> values)
{
    Bytes b;
    for (int64_t v : values) Append32(b, uint32_t(v));
    return b;
}

// Appends each value as a 16-bit field, in the same way as Le32.
Bytes Le16(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values) Append16(b, uint32_t(v));
    return b;
}

// Concatenates the parts and pads with zeros to a multiple of 4 bytes, for example 20 + 6 bytes
// become 28, since EMF record sizes must be multiples of 4.
Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    while (out.size() % 4) out.push_back(0);
    return out;
}

}  // namespace

// A record whose count claims one item more than it holds is refused by its
// typed reader, and so drawn by nobody and converted to nothing; with the
// count it holds, the same record is read, drawn and converted.
TEST(MetaFiles, ObjectRecordsReadTheirFieldsAndRefuseShortRecords)
{
    EmfWriter w(10, 10);
    w.CreatePen(Rgb(1, 2, 3), 4, kPenNull);
    w.ExtCreatePen(Rgb(4, 5, 6), 7, kPenGeometric | kPenCapFlat | kPenJoinBevel | 2);
    w.CreateBrush(Rgb(7, 8, 9), kBrushHatched, 3);
    w.CreateFont("Courier", -20, 700, true);
    const Bytes emf = w.Finish();
    EmfFile file;
    ASSERT_TRUE(ReadEmf(emf, file));
    ASSERT_GE(file.records.size(), 5u);
    // Views record i of the written file; cut shortens the length the view is given, without
    // touching the bytes.
    auto view = [&](size_t i, uint32_t cut = 0) {
        return EmfRecordView(emf.data() + file.records[i].offset, file.records[i].size - cut);
    };

    PenRecord pen;
    // Record 0 is the header, so the objects follow in creation order from index 1, and their
    // handles count from 1.
    ASSERT_TRUE(view(1).Pen(pen));
    EXPECT_EQ(pen.handle, 1u);
    EXPECT_EQ(pen.width, 4);
    EXPECT_EQ(pen.colour, Rgb(1, 2, 3));
    EXPECT_TRUE(pen.Null());
    EXPECT_FALSE(pen.Geometric()) << "a plain pen has no geometric bit";
    ASSERT_TRUE(view(2).Pen(pen));
    EXPECT_EQ(pen.handle, 2u);
    EXPECT_EQ(pen.width, 7);
    EXPECT_EQ(pen.colour, Rgb(4, 5, 6));
    EXPECT_EQ(pen.Dash(), 2u);
    EXPECT_EQ(pen.Cap(), 2);
    EXPECT_EQ(pen.Join(), 1);
    EXPECT_TRUE(pen.Geometric());
    EXPECT_FALSE(pen.Null());
    EXPECT_FALSE(view(3).Pen(pen)) << "a brush is not a pen";

    BrushRecord brush;
    ASSERT_TRUE(view(3).Brush(brush));
    EXPECT_EQ(brush.handle, 3u);
    EXPECT_EQ(brush.colour, Rgb(7, 8, 9));
    EXPECT_EQ(brush.Hatch(), 3);
    EXPECT_FALSE(brush.Null());
    EXPECT_FALSE(view(1).Brush(brush)) << "a pen is not a brush";

    FontRecord font;
    ASSERT_TRUE(view(4).Font(font));
    EXPECT_EQ(font.handle, 4u);
    EXPECT_EQ(font.height, 20);  // the writer stores a character height
    EXPECT_EQ(font.weight, 700);
    EXPECT_TRUE(font.Italic());
    EXPECT_FALSE(font.Underline());
    EXPECT_EQ(font.face, u"Courier");

    // One byte short of its fixed part, each record is refused.
    EXPECT_FALSE(view(1, file.records[1].size - 27).Pen(pen));
    EXPECT_FALSE(view(2, file.records[2].size - 51).Pen(pen));
    EXPECT_FALSE(view(3, file.records[3].size - 23).Brush(brush));
    EXPECT_FALSE(view(4, file.records[4].size - 103).Font(font));
    // The refused reads clear their output, so the handle read earlier from record 2 does not
    // survive.
    EXPECT_EQ(pen.handle, 0u) << "a refused record leaves its output empty";
}

TEST(MetaFiles, StockObjectsByTheirHandles)
{
    struct Case {
        uint32_t handle;
        bool known;
        StockObject::Kind kind;
        uint32_t colour;
        bool null, dc, fixedPitch;
    };
    // The high bit in kStockObject marks a stock handle; the rest picks the stock object.
    const Case cases[] = {
        {kStockObject | stock::WhiteBrush, true, StockObject::Brush, 0xFFFFFF, false, false, false},
        {kStockObject | stock::DkGrayBrush, true, StockObject::Brush, 0x404040, false, false, false},
        {kStockObject | stock::NullBrush, true, StockObject::Brush, 0, true, false, false},
        {kStockObject | stock::WhitePen, true, StockObject::Pen, 0xFFFFFF, false, false, false},
        {kStockObject | stock::NullPen, true, StockObject::Pen, 0, true, false, false},
        {kStockObject | stock::DcBrush, true, StockObject::Brush, 0xFFFFFF, false, true, false},
        {kStockObject | stock::DcPen, true, StockObject::Pen, 0, false, true, false},
        {kStockObject | stock::AnsiFixedFont, true, StockObject::Font, 0, false, false, true},
        {kStockObject | stock::DefaultGuiFont, true, StockObject::Font, 0, false, false, false},
        {kStockObject | stock::DefaultPalette, false, StockObject::Brush, 0, false, false, false},
        {kStockObject | 20, false, StockObject::Brush, 0, false, false, false},
        {stock::BlackPen, false, StockObject::Brush, 0, false, false, false},  // no high bit: a made object
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        StockObject o;
        ASSERT_EQ(StockObjectOf(c.handle, o), c.known);
        if (!c.known)
            continue;
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(o.colour, c.colour);
        EXPECT_EQ(o.null, c.null);
        EXPECT_EQ(o.dc, c.dc);
        EXPECT_EQ(o.fixedPitch, c.fixedPitch);
    }
}

TEST(MetaFiles, CountsBeyondTheRecordAreRefusedForEveryCountedRecord)
{
    struct Case {
        const char* name;
        uint32_t type;
        // Builds the record's parameters with the count raised by extra, so extra 1 claims one
        // more item than the record holds.
        Bytes (*params)(int extra);
        // The typed reader for the record, which must succeed only when the count is honest.
        bool (*read)(const EmfRecordView&);
    };
    static const Case cases[] = {
        {"Polygon16", emr::Polygon16,
            [](int extra) {
                return Joined({Le32({0, 0, 0, 0, 3 + extra}), Le16({10, 10, 90, 10, 50, 90})});
            },
            [](const EmfRecordView& v) {
                std::vector<RecordPoint> p;
                return v.CountedPoints(true, p);
            }},
        {"Polyline", emr::Polyline,
            [](int extra) {
                return Le32({0, 0, 0, 0, 2 + extra, 10, 10, 90, 90});
            },
            [](const EmfRecordView& v) {
                std::vector<RecordPoint> p;
                return v.CountedPoints(false, p);
            }},
        {"PolyPolygon16 (figure counts)", emr::PolyPolygon16,
            [](int extra) {
                // Two figures and a total of 6 points; only the second figure's count lies, so the
                // per-figure counts are checked against the points as well.
                return Joined(
                    {Le32({0, 0, 0, 0, 2, 6, 3, 3 + extra}), Le16({10, 10, 40, 10, 20, 40, 50, 50, 90, 50, 70, 90})});
            },
            [](const EmfRecordView& v) {
                std::vector<uint32_t> c;
                std::vector<RecordPoint> p;
                return v.CountedFigures(true, c, p);
            }},
        {"PolyPolyline (point total)", emr::PolyPolyline,
            [](int extra) {
                // One figure whose count of 2 is honest; here only the point total lies.
                return Le32({0, 0, 0, 0, 1, 2 + extra, 2, 10, 10, 90, 90});
            },
            [](const EmfRecordView& v) {
                std::vector<uint32_t> c;
                std::vector<RecordPoint> p;
                return v.CountedFigures(false, c, p);
            }},
        {"ExtTextOutW (characters)", emr::ExtTextOutW,
            [](int extra) {
                return Joined(
                    {Le32({0, 0, 0, 0, 1, 0, 0, 10, 10, 2 + extra, 76, 0, 0, 0, -1, -1, 0}), Le16({'A', 'b'})});
            },
            [](const EmfRecordView& v) {
                std::u16string t;
                return v.TextString(true, t);
            }},
        {"StretchDIBits (bits size)", emr::StretchDiBits,
            [](int extra) {
                // The bits size grows by 4 per extra while the 16 bytes of bits stay the same.
                return Joined({Le32({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16 + 4 * extra, 0, 0x00CC0020, 20, 20}),
                    Le32({40, 2, 2, 24 << 16 | 1, 0, 0, 0, 0, 0, 0}), Bytes(16, 0x80)});
            },
            [](const EmfRecordView& v) {
                DibBytes d;
                return v.Dib(48, d);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs honest first and then one too many, so both the accepting and the
        // refusing path are checked.
        for (const int extra : {0, 1}) {
            EmfWriter w(100, 100);
            w.SelectStock(stock::GrayBrush);
            const Bytes params = c.params(extra);
            w.Raw(c.type, params);
            const Bytes file = w.Finish();
            // Rebuilds the bare record (type, byte size, parameters) so the typed reader can be
            // tested apart from playback.
            Bytes record = Le32({c.type, int64_t(8 + params.size())});
            record.insert(record.end(), params.begin(), params.end());
            EXPECT_EQ(c.read(EmfRecordView(record.data(), uint32_t(record.size()))), extra == 0);
            CountingCanvas canvas;
            EXPECT_TRUE(PlayEmf(file, canvas, {0, 0, 100, 100}));
            // Playback still succeeds with the lying record; the record only goes undrawn.
            EXPECT_EQ(canvas.shapes > 0, extra == 0) << "extra " << extra;
            Bytes wmf;
            std::vector<int> emfToWmf;
            ASSERT_TRUE(ConvertEmfToWmf(file, wmf, &emfToWmf));
            // The map holds, for each EMF record, the WMF record it became; a negative entry means
            // the record was converted to nothing.
            EXPECT_EQ(emfToWmf.at(1) >= 0, extra == 0) << "converted, extra " << extra;  // record 0 selects the brush
        }
    }
}

// The same for the counted WMF records, read by the WMF → EMF converter.
TEST(MetaFiles, WmfCountsBeyondTheRecordAreRefused)
{
    struct Case {
        const char* name;
        uint16_t function;
        std::vector<int> (*params)(int extra);
    };
    static const Case cases[] = {
        {"Polygon", wmf::Polygon,
            [](int extra) {
                return std::vector<int>{3 + extra, 10, 10, 90, 10, 50, 90};
            }},
        {"Polyline", wmf::Polyline,
            [](int extra) {
                return std::vector<int>{2 + extra, 10, 10, 90, 90};
            }},
        {"PolyPolygon", wmf::PolyPolygon,
            [](int extra) {
                return std::vector<int>{2, 3, 3 + extra, 10, 10, 40, 10, 20, 40, 50, 50, 90, 50, 70, 90};
            }},
        {"TextOut", wmf::TextOut,
            [](int extra) {
                // The first field is the count raised by extra; for this record one extra raises
                // it by 4.
                return std::vector<int>{4 + 4 * extra, 'A' | 'b' << 8, 'c', 20, 10};
            }},
        {"ExtTextOut", wmf::ExtTextOut,
            [](int extra) {
                // Here the count is the third field, raised by 2 for extra.
                return std::vector<int>{20, 10, 2 + 2 * extra, 0, 'A' | 'b' << 8};
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int extra : {0, 1}) {
            WmfWriter w(100, 100);
            w.Fields(c.function, c.params(extra));
            const Bytes file = w.Finish();
            WmfFile read;
            ASSERT_TRUE(ReadWmf(file, read));
            const int index = 2;  // after the writer's window origin and extent
            ASSERT_EQ(read.records[index].function, c.function);
            Bytes emf;
            std::vector<int> emfToWmf;
            ASSERT_TRUE(ConvertWmfToEmf(file, emf, &emfToWmf));
            // Looks for any EMF record that came from the WMF record at index 2; there is one only
            // when the count is honest.
            EXPECT_EQ(std::count(emfToWmf.begin(), emfToWmf.end(), index) > 0, extra == 0) << "extra " << extra;
        }
    }
}

// The three colour masks of a bit-field bitmap follow the 40-byte header: a
// header that says it is longer but leaves no room for them in the info part
// is refused, where the masks were once read from past the record's end.
TEST(MetaFiles, BitFieldMasksOutsideTheInfoPartAreRefused)
{
    for (const uint32_t headerSize : {40u, 44u}) {
        SCOPED_TRACE(headerSize);
        // The bits (2 × 2 pixels of 16 bits) come first, the info part last.
        const uint32_t infoSize = headerSize == 40 ? 52 : 44;
        Bytes params = Le32({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 88, infoSize, 80, 8, 0, 0x00CC0020, 20, 20});
        const Bytes bits = Le16({0xF800, 0x07E0, 0x001F, 0xFFFF});
        params.insert(params.end(), bits.begin(), bits.end());
        // Width 2, height 2, one plane at 16 bits per pixel, and compression 3, the bit-field kind
        // that needs the masks.
        const Bytes info = Le32({headerSize, 2, 2, 16 << 16 | 1, 3, 0, 0, 0, 0, 0});
        params.insert(params.end(), info.begin(), info.end());
        if (headerSize == 40) {
            const Bytes masks = Le32({0xF800, 0x07E0, 0x001F});
            params.insert(params.end(), masks.begin(), masks.end());
        } else {
            // Four zero bytes complete the 44-byte header, so the info part ends where the masks
            // would have to start.
            params.resize(params.size() + 4, 0);  // the rest of the longer header
        }
        EmfWriter w(100, 100);
        w.Raw(emr::StretchDiBits, params);
        CountingCanvas canvas;
        EXPECT_TRUE(PlayEmf(w.Finish(), canvas, {0, 0, 100, 100}));
        // Only the picture with room for its masks is drawn; the other is refused and produces no
        // picture call.
        EXPECT_EQ(canvas.shapes, headerSize == 40 ? 1 : 0);
    }
}
