// tintonia-cli extract PICTURE [--count N]: the N colours (2 to 7, 5 unless
// asked) that best sum up a picture or drawing, one "#RRGGBB share" line each,
// in the order the preview's places give them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "MetaContainer.h"
#include "MetaDocument.h"
#include "MonitorState.h"
#include "PictureFiles.h"
#include "PreviewDocument.h"
#include "SchemeExtraction.h"
#include "SchemeRequest.h"
#include "ui/MetaCanvas.h"

namespace {

const char kUsage[] = "extract PICTURE [--count N]"
                      "   the N (2 to 7, default 5) colours that sum up a picture, with their shares";

// A path whose name marks a drawing kind is loaded as a document, checked for a size it can handle
// and split into regions before DrawingColours reads it. Any other path is read as a raster
// picture. Each failure is reported here, so the caller only returns 1.
bool ColoursOf(const std::string& path, std::vector<ColourWeight>& out)
{
    if (meta::MetaKind kind; meta::MetaKindOfPath(path, kind)) {
        MetaDocument doc(ui::MakeRegionCanvas);
        if (!doc.Load(path, 0)) {
            std::fprintf(stderr, "extract: %s\n", doc.LastError().c_str());
            return false;
        }
        if (const std::string problem = DrawingSizeProblem(doc.Width(), doc.Height()); !problem.empty()) {
            std::fprintf(stderr, "extract: %s: %s\n", path.c_str(), problem.c_str());
            return false;
        }
        if (!doc.BuildRegions({})) {
            std::fprintf(stderr, "extract: %s\n", doc.LastError().c_str());
            return false;
        }
        out = DrawingColours(doc);
        return true;
    }
    RasterFile picture;
    if (FileResult r = LoadRasterPicture(path, picture); !r) {
        std::fprintf(stderr, "extract: %s\n", r.error.c_str());
        return false;
    }
    out = PictureColours(picture.image);
    return true;
}

int Run(int argc, char** argv)
{
    // Constructed before any file is loaded and held until Run returns.
    const CliToolkit toolkit;
    std::string path;
    int count = 5;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--count") == 0) {
            char* end = nullptr;
            // With no value, n is 0 and end stays null, but the i + 1 >= argc test comes first, so
            // end is never read then. Otherwise the whole value must be read by strtol, with no
            // trailing text and not empty, and it must lie in 2 to 7.
            const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 >= argc || *end || end == argv[i + 1] || n < 2 || n > 7) {
                std::fprintf(
                    stderr, "extract: --count wants a number 2 to 7, not '%s'\n", i + 1 < argc ? argv[i + 1] : "");
                return 2;
            }
            count = int(n);
            ++i;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "extract: unknown option '%s'\nusage: tintonia-cli %s\n", arg, kUsage);
            return 2;
        } else if (path.empty())
            path = arg;
        else {
            std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }
    if (!CliInputReadable("extract", path.c_str()))
        return 1;
    std::vector<ColourWeight> colours;
    if (!ColoursOf(path, colours))
        return 1;
    const MonitorState monitor;
    // The same default MonitorState is handed to clustering and to ordering. An empty result is
    // reported as an error with status 1.
    std::vector<ExtractedColour> scheme = ClusterColours(colours, count, monitor);
    if (scheme.empty()) {
        std::fprintf(stderr, "extract: %s: no colours to take\n", path.c_str());
        return 1;
    }
    OrderAsPlaces(scheme, 0, monitor);
    for (const ExtractedColour& c : scheme) std::printf("%s %.4f\n", HexColor(c.colour).c_str(), c.share);
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Extract, "extract", kUsage, Run);
