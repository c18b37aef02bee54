#pragma once
// PreviewDocument: the picture the preview shows and everything bound to it:
// the picture as read (the reference the places are found on), the picture
// with the user's fills, the places and their scheme colours, the fill
// history, the zoom, and the composed result that Save writes. The places of
// a picture are kept beside it in PICTURE.places.json, written with every save
// and read with every open. A failed open or save reports which file failed
// and why, and leaves the document as it was.
#include <algorithm>
#include <string>
#include <vector>

#include "FileResult.h"
#include "PictureFiles.h"
#include "PlacesFile.h"
#include "PreviewRules.h"
#include "SchemePlaces.h"

class MonitorState;

class PreviewDocument {
public:
    explicit PreviewDocument(const MonitorState& monitor) : places_(monitor) { }

    FileResult Open(const std::string& path);
    // Composes the current places first; "modified" is cleared only after a
    // successful write.
    FileResult Save(const std::string& path);
    void Close();
    bool HasPicture() const { return picture_.image.IsValid(); }
    const std::string& Path() const { return path_; }
    bool Modified() const { return modified_ || history_.CanUndo(); }

    // Places found from seeds on the reference picture; replaces the places.
    FileResult SetPlaces(const std::vector<PlaceSeeds>& seeds);
    const std::vector<PlaceSeeds>& Seeds() const { return seeds_; }
    // Places made from areas of the reference picture (in place order), as the
    // coloration-area popup applies them; kept with their pixels.
    FileResult ApplyAreas(const std::vector<ui::Region>& areas);
    // Makes the area at picture point (x, y) a new place (after the last one);
    // refused when the area already belongs to a place or all seven are used.
    FileResult AddPlaceAt(int x, int y);
    // Removes the place whose area holds picture point (x, y); false when none does.
    bool RemovePlaceAt(int x, int y);
    void SetSchemeColors(const uint32_t* colours, int count)
    {
        places_.SetSchemeColors(colours, count);
        stale_ = true;
    }
    // For changing the places: the composed picture is made again afterwards.
    SchemePlaces& Places()
    {
        stale_ = true;
        return places_;
    }
    const SchemePlaces& Places() const { return places_; }
    void Rotate()
    {
        places_.Rotate();
        stale_ = true;
    }
    // Restores the applied places and undoes every fill.
    void RefreshColoration();

    // Result of a fill click.
    enum class FillOutcome { Painted, NeedsConfirm, Nothing };
    // Fills the area at picture point (x, y) with `colour`. An area that a place
    // paints is only taken from the place when `takeFromPlace`; otherwise the
    // answer is NeedsConfirm and nothing changes.
    FillOutcome Fill(int x, int y, uint32_t colour, bool takeFromPlace);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

    // The composed picture (places over the filled picture), made again only
    // after something changed.
    const ui::Image& Output();
    const RasterFile& Picture() const { return picture_; }
    // The picture as read, on which areas are found.
    const ui::Image& Reference() const { return reference_; }

    int Zoom() const { return zoom_; }  // tenths
    void SetZoom(int tenths) { zoom_ = std::clamp(tenths, kZoomMin, kZoomMax); }

    std::string PixelStatus() const;
    std::string SizeStatus() const;
    std::string TypeStatus() const;

private:
    RasterFile picture_;
    ui::Image reference_;
    ui::Image output_;
    SchemePlaces places_;
    std::vector<PlaceSeeds> seeds_;
    FillHistory history_;
    std::string path_;
    bool modified_ = false;
    bool stale_ = true;
    int zoom_ = 10;
};
