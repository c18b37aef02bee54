// tintonia-cli recolour PICTURE --places PLACES.json (--scheme '#RRGGBB,...' |
// --chord NAME [--hue H]) OUT: paints the places of a picture in the scheme's
// colours, ordered by luminance as the preview orders them, and writes OUT
// (its extension chooses the format). A metafile PICTURE (.emf, .wmf, .cmf
// entry 0) is recoloured object by object: each place is the objects under its
// seeds, and OUT may be .emf or .wmf as well as a raster picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ChordDef.h"
#include "ChordRules.h"
#include "CliCommand.h"
#include "ColorSystem.h"
#include "MetaContainer.h"
#include "MetaDocument.h"
#include "MonitorState.h"
#include "PictureFiles.h"
#include "PlacesFile.h"
#include "PreviewDocument.h"
#include "SchemePlaces.h"
#include "SchemeRequest.h"
#include "ui/MetaCanvas.h"

namespace {

const char kUsage[] = "recolour PICTURE --places PLACES.json (--scheme '#RRGGBB,...' | --chord NAME [--hue H]) OUT"
                      "   paint a picture's places in a scheme's colours, ordered by luminance, and write OUT";

// Splits at commas and parses each item as a colour. The loop test `start <= size` lets the item
// after the last comma be reached. E.g. "#ff0000,#00ff00": first item 0..7, then start 8, no
// comma, item "#00ff00", break. The count limit of 1 to 7 is checked only after every item has
// parsed.
bool SchemeOfText(const std::string& text, std::vector<uint32_t>& out)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint32_t c = 0;
        if (!ParseHexColor(item, c)) {
            std::fprintf(stderr, "recolour: '%s' is not a colour #RRGGBB\n", item.c_str());
            return false;
        }
        out.push_back(c);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (out.empty() || out.size() > 7) {
        std::fprintf(stderr, "recolour: a scheme has 1 to 7 colours\n");
        return false;
    }
    return true;
}

// Consona.csd is read from the setup folder on each call, and the first chord whose name matches
// gives the scheme. Only the first `scheme.count` colours of the result are copied out.
bool SchemeOfChord(const std::string& name, double hue, std::vector<uint32_t>& out)
{
    ChordSet set;
    if (FileResult r = ReadChordFile(CliSetupFolder() + "/Consona.csd", set); !r) {
        std::fprintf(stderr, "recolour: %s\n", r.error.c_str());
        return false;
    }
    for (const auto& [n, chord] : set) {
        if (name == chord.name) {
            ColorSystem colors;
            const auto scheme = chordrules::ChordColours(colors, chord, float(hue), 127.5f, 255.0f);
            out.assign(scheme.colors.begin(), scheme.colors.begin() + scheme.count);
            return true;
        }
    }
    std::fprintf(stderr, "recolour: unknown chord '%s' (tintonia-cli chord --list shows them)\n", name.c_str());
    return false;
}

// The metafile path: places are the objects under their seeds, coloured in
// the scheme's colours in the order the preview gives places.
int RecolourMetafile(const std::string& picturePath, const std::vector<PlaceSeeds>& seeds,
    const std::vector<uint32_t>& scheme, const std::string& outPath)
{
    // Entry 0 is loaded, so a container picture always gives its first entry here.
    MetaDocument doc(ui::MakeRegionCanvas);
    if (!doc.Load(picturePath, 0)) {
        std::fprintf(stderr, "recolour: %s\n", doc.LastError().c_str());
        return 1;
    }
    // Drawn at its own size: the preview's limit keeps a hostile header from asking for gigabytes.
    if (const std::string problem = DrawingSizeProblem(doc.Width(), doc.Height()); !problem.empty()) {
        std::fprintf(stderr, "recolour: %s: %s\n", picturePath.c_str(), problem.c_str());
        return 1;
    }
    // Regions are built before the colours are recorded and before any Recolour or HitTest call.
    if (!doc.BuildRegions({})) {
        std::fprintf(stderr, "recolour: %s\n", doc.LastError().c_str());
        return 1;
    }
    doc.RecordInitialColours();
    // The drawing on white is used only to give HitTest the pixel under each seed. The raster
    // output is drawn again after recolouring.
    ui::Image picture(doc.Width(), doc.Height());
    picture.Fill(ui::Rgb(255, 255, 255));
    ui::DrawMetafile(doc.EmfBits(), picture, doc.Frame({}));
    std::vector<std::vector<int>> objects(seeds.size());
    std::vector<ui::Region> areas;
    // Each place collects the objects under its seeds, and its area is the union of those objects'
    // regions. Any seed that hits no object ends the command with status 1, naming the place
    // 1-based and the point.
    for (size_t i = 0; i < seeds.size(); ++i) {
        ui::Region area;
        for (const ui::Point& p : seeds[i].seeds) {
            const int object = doc.HitTest(p, picture.GetPixel(p.x, p.y));
            if (object < 0) {
                std::fprintf(stderr, "recolour: place %zu: no object at %d,%d\n", i + 1, p.x, p.y);
                return 1;
            }
            objects[i].push_back(object);
            area = area | *doc.RegionOf(object);
        }
        areas.push_back(area);
    }
    const MonitorState monitor;
    SchemePlaces places(monitor);
    // Place i's colour is applied to the objects gathered for seed list i. The loop stops at
    // whichever of the two counts is smaller.
    places.Apply(areas, {});
    places.SetSchemeColors(scheme.data(), int(scheme.size()));
    for (int i = 0; i < places.Count() && size_t(i) < objects.size(); ++i)
        for (int object : objects[size_t(i)])
            if (!doc.Recolour(object, places.Colours()[size_t(i)])) {
                std::fprintf(stderr, "recolour: %s\n", doc.LastError().c_str());
                return 1;
            }
    meta::MetaKind kind;
    // An output path with a metafile kind saves the recoloured metafile itself. Any other path
    // redraws the recoloured document on white and writes a raster picture.
    if (meta::MetaKindOfPath(outPath, kind)) {
        if (!doc.Save(outPath)) {
            std::fprintf(stderr, "recolour: %s\n", doc.LastError().c_str());
            return 1;
        }
    } else {
        picture.Fill(ui::Rgb(255, 255, 255));
        ui::DrawMetafile(doc.EmfBits(), picture, doc.Frame({}));
        if (FileResult r = SaveRasterPicture(outPath, picture); !r) {
            std::fprintf(stderr, "recolour: %s\n", r.error.c_str());
            return 1;
        }
    }
    // One line per place, numbered from 1, with the colour it was given.
    for (int i = 0; i < places.Count(); ++i)
        std::printf("place %d %s\n", i + 1, HexColor(places.Colours()[size_t(i)]).c_str());
    return 0;
}

int Run(int argc, char** argv)
{
    const CliToolkit toolkit;
    std::string picturePath, placesPath, schemeText, chord, outPath;
    double hue = 0;
    // A lone "-" is taken as a positional argument, not an option. The first positional is the
    // picture and the second is OUT; a third is a usage error.
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--places") == 0 && hasValue)
            placesPath = argv[++i];
        else if (std::strcmp(arg, "--scheme") == 0 && hasValue)
            schemeText = argv[++i];
        else if (std::strcmp(arg, "--chord") == 0 && hasValue)
            chord = argv[++i];
        else if (std::strcmp(arg, "--hue") == 0 && hasValue) {
            char* end = nullptr;
            hue = std::strtod(argv[++i], &end);
            // The whole argument must be a number (`*end` is non-zero when text follows it), and
            // the hue must lie in [0, 360).
            if (*end || hue < 0 || hue >= 360) {
                std::fprintf(stderr, "recolour: --hue wants a number 0 to 359.9, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "recolour: unknown option '%s'\nusage: tintonia-cli %s\n", arg, kUsage);
            return 2;
        } else if (picturePath.empty())
            picturePath = arg;
        else if (outPath.empty())
            outPath = arg;
        else {
            std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
            return 2;
        }
    }
    // `schemeText.empty() == chord.empty()` holds when both or neither of --scheme and --chord
    // were given, so exactly one is required.
    if (picturePath.empty() || outPath.empty() || placesPath.empty() || schemeText.empty() == chord.empty()) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }
    std::vector<uint32_t> scheme;
    // Bad scheme text is a usage error (2), while a chord that cannot be read or found is status
    // 1. --hue has effect only with --chord.
    if (!(chord.empty() ? SchemeOfText(schemeText, scheme) : SchemeOfChord(chord, hue, scheme)))
        return chord.empty() ? 2 : 1;

    // A picture path of a metafile kind takes the object-by-object path, and the places file is
    // read only there.
    if (meta::MetaKind kind; meta::MetaKindOfPath(picturePath, kind)) {
        std::vector<PlaceSeeds> seeds;
        if (FileResult r = ReadPlacesFile(placesPath, seeds); !r) {
            std::fprintf(stderr, "recolour: %s\n", r.error.c_str());
            return 1;
        }
        return RecolourMetafile(picturePath, seeds, scheme, outPath);
    }
    RasterFile picture;
    std::vector<PlaceSeeds> seeds;
    std::vector<ui::Region> areas;
    // Both loads run when the list is built, left to right, before any result is checked. A
    // failure is reported for the picture first, then for the places file.
    for (const FileResult& r : {LoadRasterPicture(picturePath, picture), ReadPlacesFile(placesPath, seeds)}) {
        if (!r) {
            std::fprintf(stderr, "recolour: %s\n", r.error.c_str());
            return 1;
        }
    }
    // On a raster picture the places' areas are found from the seeds on the image itself.
    if (FileResult r = AreasOfPlaces(picture.image, seeds, areas); !r) {
        std::fprintf(stderr, "recolour: %s\n", r.error.c_str());
        return 1;
    }
    const MonitorState monitor;
    SchemePlaces places(monitor);
    places.Apply(areas, {});
    places.SetSchemeColors(scheme.data(), int(scheme.size()));
    ui::Image out;
    // Compose paints the scheme's colours into the areas, writing the result into `out`.
    places.Compose(picture.image, out);
    if (FileResult r = SaveRasterPicture(outPath, out, picture); !r) {
        std::fprintf(stderr, "recolour: %s\n", r.error.c_str());
        return 1;
    }
    for (int i = 0; i < places.Count(); ++i)
        std::printf("place %d %s\n", i + 1, HexColor(places.Colours()[size_t(i)]).c_str());
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Recolour, "recolour", kUsage, Run);
