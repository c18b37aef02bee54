#pragma once
// Conversion between Windows metafiles and enhanced metafiles.
//
// WMF → EMF: every WMF record becomes the EMF record that does the same (a
// WMF object in slot s becomes EMF object handle s + 1), after a prelude that
// maps the picture's window (the placeable box, or the first window origin
// and extent) onto a viewport of the picture's size in 96-dpi pixels. The
// picture size is (right − left) × 96 ÷ units per inch, likewise for height.
//
// EMF → WMF: the records are written in 1/288-inch units (3 units per pixel
// of the EMF's picture size, EmfPictureSize), with the placeable box (0, 0, 3 × width, 3 × height)
// at 288 units per inch; a picture wider or higher than 10922 pixels gets
// fewer units per pixel (and per inch) so that the box fits 16 bits. Mapping modes and world transforms are applied to
// the coordinates while converting, since a WMF has no world transform;
// paths become polygons; Béziers become polylines; text becomes Latin-1.
//
// Both directions can report, for each EMF record after the header, the index
// of the WMF record after the headers it corresponds to (-1 for none), so a
// colour patched in one file can be patched in the other.
#include <vector>

#include "FileResult.h"
#include "MetaBytes.h"
#include "MetaFiles.h"

namespace meta {

FileResult ConvertWmfToEmf(const Bytes& wmf, Bytes& emf, std::vector<int>* emfToWmf);
FileResult ConvertEmfToWmf(const Bytes& emf, Bytes& wmf, std::vector<int>* emfToWmf);

// The picture size of a Windows metafile in 96-dpi pixels: from the placeable
// header, or else from its first window extent. Zero when neither exists.
void WmfPictureSize(const Bytes& data, const WmfFile& file, int& width, int& height);
inline void WmfPictureSize(const WmfFile& file, int& width, int& height)
{
    static const Bytes none;
    WmfPictureSize(none, file, width, height);
}

}  // namespace meta
