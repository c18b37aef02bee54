#pragma once
// MetaDocument: one vector picture of the preview and the optimiser, read from
// an enhanced metafile (.emf), a placeable Windows metafile (.wmf) or one entry
// of a .cmf container. The picture is split into drawing objects, each with the
// pixels it covers on a target rectangle and the brush, pen or text colour it
// is drawn with; an object can be found under a point and recoloured alone.
//
// Recolouring rewrites the records. An object that is the only user of its
// brush, pen or text colour has that colour's creation record patched in
// place. An object that shares it is isolated: right before its record a copy
// of the creation record with the new colour is inserted and selected, right
// after it the shared object is selected again and the copy deleted (for a
// text colour: a SETTEXTCOLOR before and one restoring the colour after), so
// every other object keeps its colour. A picture read from a WMF is edited in
// its WMF records (its EMF is derived from them), so saving as WMF keeps the
// colours as well as saving as EMF.
//
// Objects and colour entries carry the index of their record (counted after the
// header, from 0) taken while the records are played, so records that cover no
// pixels cannot shift the numbering. Every failure is a false result; the
// reason is kept in LastError() for the preview's message.
#include <cstdint>
#include <string>
#include <vector>

#include "MetaBytes.h"
#include "MetaCanvas.h"
#include "geometry/Colour.h"
#include "geometry/Rect.h"
#include "geometry/Region.h"

struct MetaObject {
    int emfRecord = -1;
    int wmfRecord = -1;
    int brush = -1;  // colour entry, -1 none
    int pen = -1;
    geo::Region region;  // target-rectangle coordinates
};

enum class MetaColourKind { Brush = 0, Pen = 1, Text = 2, Invalid = 3 };

struct MetaColour {
    MetaColourKind kind = MetaColourKind::Brush;
    geo::Colour colour = 0;  // 0x00BBGGRR
    int emfRecord = -1;
    int wmfRecord = -1;
    int handle = -1;  // EMF object handle, -1 for text colours
    std::vector<int> users;
};

struct MetaColourTable {
    std::vector<MetaColour> colours;  // in the order objects first use them
};

class MetaDocument {
public:
    // Objects are found by playing the records onto region canvases from
    // `regions`; without one (null) a drawing loads and saves but cannot be split
    // into objects or recoloured.
    explicit MetaDocument(meta::RegionCanvasMaker regions, int tag = 1) : regions_(regions), tag_(tag) { }

    bool Load(const std::string& path, int entry = 0);
    bool Save(const std::string& path);
    bool BuildRegions(const geo::Rect& target);
    void RecordInitialColours();
    int HitTest(geo::Point point, geo::Colour colour) const;
    void ObjectsOfColour(geo::Colour colour, std::vector<int>& out) const;
    const geo::Region* RegionOf(int object) const;
    geo::Colour ColourOf(int object) const;  // kInvalidColour out of range
    bool Recolour(int object, geo::Colour colour);
    // Where the picture is drawn when asked for `rect`: an empty rect means (0, 0, width, height).
    geo::Rect Frame(const geo::Rect& rect) const { return rect.IsEmpty() ? geo::Rect{0, 0, width_, height_} : rect; }
    void Reset();
    bool HasData() const { return !emf_.empty() || !wmf_.empty(); }

    const std::string& LastError() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Tag() const { return tag_; }
    int FileSize() const { return fileSize_; }
    bool FromWmf() const { return sourceWmf_; }
    bool IsContainer() const { return container_; }
    bool Applied() const { return applied_; }
    void SetApplied(bool applied) { applied_ = applied; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    const geo::Rect& Target() const { return target_; }
    const std::vector<MetaObject>& Objects() const { return objects_; }
    const MetaColourTable& Colours() const { return table_; }
    const std::vector<geo::Colour>& InitialColours() const { return initial_; }
    // The colour an object is drawn with now (brush, else pen), kInvalidColour for none.
    geo::Colour CurrentColourOf(int object) const;
    const meta::Bytes& EmfBits() const { return emf_; }
    const meta::Bytes& WmfData() const { return wmf_; }
    // The first bytes of the EMF header (100, or fewer for a shorter header).
    const meta::Bytes& EmfHeaderCopy() const { return emfHeader_; }
    // The window extent of the last SETWINDOWEXTEX; the picture size when there is none.
    geo::Point WindowExtent() const { return windowExtent_; }

private:
    bool Fail(std::string why);
    bool TakeEmf(meta::Bytes emf);
    bool Tables();
    bool Patch(MetaColour& entry, geo::Colour colour);
    bool IsolateEmf(int object, int entry, geo::Colour colour);
    bool IsolateWmf(int object, int entry, geo::Colour colour);

    meta::RegionCanvasMaker regions_;
    int tag_;
    int width_ = 0, height_ = 0, fileSize_ = 0;
    bool applied_ = false, modified_ = false;
    bool sourceWmf_ = false, container_ = false;
    std::vector<geo::Colour> initial_;
    geo::Rect target_;
    bool regionsBuilt_ = false;
    std::vector<MetaObject> objects_;
    MetaColourTable table_;
    meta::Bytes emf_, emfHeader_, wmf_;
    std::vector<int> emfToWmf_;
    geo::Point windowExtent_{-1, -1};
    std::string error_;
};
