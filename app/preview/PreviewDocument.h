#pragma once
// PreviewDocument: the picture the preview shows and everything bound to it:
// the picture as read (the reference the places are found on), the picture
// with the user's fills, the places and their scheme colours, the fill
// history, the zoom, and the composed result that Save writes. The places of
// a picture are kept beside it in PICTURE.places.json, written with every save
// and read with every open. A failed open or save reports which file failed
// and why, and leaves the document as it was.
//
// A metafile picture (.emf, .wmf, or the first entry of a .cmf) is held as a
// MetaDocument: its places are lists of drawing objects, and the composed
// picture is the drawing with each place's objects (and each filled object)
// recoloured, rendered at the drawing's own size. Save writes EMF or WMF by
// the extension and any other extension as a raster picture, after which the
// picture is a raster picture of that file.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "FileResult.h"
#include "MetaDocument.h"
#include "PictureFiles.h"
#include "PlacesFile.h"
#include "PreviewRules.h"
#include "SchemePlaces.h"
#include "ShownPicture.h"
#include "geometry/PictureBudget.h"

class MonitorState;

// The largest drawing the preview shows, in pixels at the drawing's own size:
// less than the budget of every picture, as a drawing is drawn more than once.
constexpr int64_t kMaxDrawingPixels = int64_t(8192) * 8192;
static_assert(kMaxDrawingPixels <= geo::kPicturePixelBudget);
// Why a drawing of this size is not shown ("the drawing is too large (W x H
// pixels)"), or empty when it fits.
std::string DrawingSizeProblem(int width, int height);

// True for the extensions the preview reads as drawings: emf, wmf and cmf (any case).
bool IsMetafilePath(const std::string& path);

class PreviewDocument {
public:
    // Without painters the document opens raster pictures only.
    explicit PreviewDocument(const MonitorState& monitor, DrawingPainters painters = {})
        : painters_(painters),
          pristine_(painters.regions),
          work_(painters.regions),
          isolated_(painters.regions),
          places_(monitor)
    {
    }

    FileResult Open(const std::string& path);
    // Composes the current places first; "modified" is cleared only after a
    // successful write.
    FileResult Save(const std::string& path);
    void Close();
    bool HasPicture() const { return picture_.image.IsValid(); }
    // 0 no picture, 1 raster picture, 2 metafile picture.
    int Kind() const { return !HasPicture() ? 0 : (metafile_ ? 2 : 1); }
    bool IsMetafile() const { return HasPicture() && metafile_; }
    // The drawing as read (uncoloured), on which objects are picked.
    const MetaDocument& Drawing() const { return pristine_; }
    // The drawing with the places and fills recoloured (not rendered; Output()
    // renders it at its own size).
    const MetaDocument& ColouredDrawing()
    {
        RecolourDrawing();
        return work_;
    }
    // A metafile picture's places as drawing objects, in place order; each
    // place's area is the union of its objects' pixels.
    FileResult ApplyObjectPlaces(const std::vector<std::vector<int>>& objects);
    const std::vector<int>& PlaceObjects(int place) const { return placeObjects_[size_t(place)]; }
    const std::string& Path() const { return path_; }
    // Places or fills changed since the picture was opened or saved.
    bool Modified() const { return modified_ || history_.State() != savedFills_; }

    // Places found from seeds on the reference picture; replaces the places.
    FileResult SetPlaces(const std::vector<PlaceSeeds>& seeds);
    const std::vector<PlaceSeeds>& Seeds() const { return seeds_; }
    // Places made from areas of the reference picture (in place order), as the
    // coloration-area popup applies them; kept with their pixels and the
    // tolerance they were picked with.
    FileResult ApplyAreas(const std::vector<geo::Region>& areas, int tolerance = 0);
    // The tolerance the places were picked with (the largest of them), for
    // the next pick.
    int PickTolerance() const;
    // Makes the area at picture point (x, y) a new place (after the last one);
    // refused when the area already belongs to a place or all seven are used.
    FileResult AddPlaceAt(int x, int y);
    // Removes the place whose area holds picture point (x, y); false when none does.
    bool RemovePlaceAt(int x, int y);
    void SetSchemeColors(const uint32_t* colours, int count)
    {
        places_.SetSchemeColors(colours, count);
        ++version_;
    }
    // For changing the places: the composed picture is made again afterwards.
    SchemePlaces& Places()
    {
        Touch();
        return places_;
    }
    const SchemePlaces& Places() const { return places_; }
    void Rotate()
    {
        places_.Rotate();
        ++version_;
    }
    void ResetRotation()
    {
        places_.ResetRotation();
        ++version_;
    }
    // Restores the applied places and undoes every fill.
    void RefreshColoration();

    // Result of a fill click.
    enum class FillOutcome { Painted, NeedsConfirm, Nothing };
    // Fills the area at picture point (x, y) with `colour`: the connected
    // pixels of its colour and, when a place paints the point, the connected
    // part of that place's area. An area that a place paints is only taken
    // from the place when `takeFromPlace`; otherwise the answer is
    // NeedsConfirm and nothing changes.
    FillOutcome Fill(int x, int y, uint32_t colour, bool takeFromPlace);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

    // The composed picture (places over the filled picture), made again only
    // after something changed.
    const geo::Image& Output();
    // The composed picture's pixel at (x, y), without composing the whole
    // picture for it; kInvalidColour off the picture.
    uint32_t PixelAt(int x, int y);
    // The part `source` of the composed picture as the view shows it: at
    // width x height, or at the source's size where that is smaller (the view
    // enlarges it then); see ShownPicture. Its sums are made again only when
    // the picture, the places, their count or the view change; a change of
    // colours only recolours it. Raster pictures only.
    const geo::Image& Shown(const geo::Rect& source, int width, int height);
    const RasterFile& Picture() const { return picture_; }
    // The picture as read, on which areas are found.
    const geo::Image& Reference() const { return reference_; }

    int Zoom() const { return zoom_; }  // tenths
    void SetZoom(int tenths) { zoom_ = std::clamp(tenths, kZoomMin, kZoomMax); }

    std::string PixelStatus() const;
    std::string SizeStatus() const;
    std::string TypeStatus() const;

private:
    FileResult OpenMetafile(const std::string& path);
    // The picture's pixels or the places' areas changed (not only their colours).
    void Touch()
    {
        ++version_;
        ++layout_;
    }
    // Brings the recoloured drawing up to the current places and fills.
    void RecolourDrawing();
    FillOutcome FillObject(int x, int y, uint32_t colour, bool takeFromPlace);

    DrawingPainters painters_;
    RasterFile picture_;
    bool metafile_ = false;
    MetaDocument pristine_, work_;
    // The drawing with every object of a place or fill given a colour entry of
    // its own (colours as read), and the objects it was made for. Made again
    // only when that set changes, so that a scheme change patches colours in
    // place instead of isolating shared brushes and pens every time.
    MetaDocument isolated_;
    std::vector<int> isolatedFor_;
    std::array<std::vector<int>, kPlaceCount> placeObjects_, savedObjects_;
    std::map<int, uint32_t> fills_;  // object -> fill colour
    geo::Image reference_;
    geo::Image output_;
    SchemePlaces places_;
    std::vector<PlaceSeeds> seeds_;
    FillHistory history_;
    std::string path_;
    bool modified_ = false;
    uint64_t savedFills_ = 0;  // the history's state in the file
    // Counts of changes: version_ of any, layout_ of the picture's pixels or
    // the places' areas; each made thing keeps the count it was made at.
    uint64_t version_ = 1, layout_ = 1;
    uint64_t outputVersion_ = 0, workVersion_ = 0;
    ShownPicture shown_;
    uint64_t shownLayout_ = 0;
    int shownCount_ = 0, shownWidth_ = 0, shownHeight_ = 0;
    geo::Rect shownSource_;
    std::array<uint32_t, kPlaceCount> shownColours_{};
    bool shownColoursValid_ = false;
    int zoom_ = 10;
};
