// tintonia-cli render DRAWING.{wmf,emf,cmf}[#ENTRY] OUT.png [--width W]: draws a
// metafile (entry ENTRY of a .cmf container, 0 unless given) on white through
// the program's metafile player and writes the picture (OUT's extension
// chooses the format). The height follows the picture's aspect ratio; a
// picture past the pixel budget is refused.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CliCommand.h"
#include "MetaContainer.h"
#include "MetaPlayer.h"
#include "PictureFiles.h"
#include "geometry/PictureBudget.h"
#include "ui/MetaCanvas.h"

namespace {

const char kUsage[] =
    "render DRAWING.{wmf,emf,cmf}[#ENTRY] OUT.png [--width W]   draw a metafile on white and write the picture";

// Arguments are --width W (1 to 20000), then the input and output paths in that order. Any further
// word is a usage error.
int Render(int argc, char** argv)
{
    const CliToolkit toolkit;
    std::string input, output;
    int width = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long w = std::strtol(argv[++i], &end, 10);
            if (!end || *end || w < 1 || w > 20000) {
                std::fprintf(stderr, "render: --width takes 1 to 20000 pixels\n");
                return 2;
            }
            width = int(w);
        } else if (input.empty()) {
            input = argv[i];
        } else if (output.empty()) {
            output = argv[i];
        } else {
            std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
            return 2;
        }
    }
    if (input.empty() || output.empty()) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }
    // The entry is taken from the last '#' only when no '/' follows it, so a '#' in a folder name
    // stays in the path. E.g. "a/b.cmf#3" gives entry 3 and path "a/b.cmf", while "a#1/b.emf" is
    // left whole. A trailing "#" with no digits is refused.
    uint32_t entry = 0;
    const size_t hash = input.find_last_of('#');
    if (hash != std::string::npos && input.find('/', hash) == std::string::npos) {
        char* end = nullptr;
        const unsigned long e = std::strtoul(input.c_str() + hash + 1, &end, 10);
        if (!end || *end || hash + 1 == input.size()) {
            std::fprintf(stderr, "render: '%s' is not an entry number\n", input.c_str() + hash + 1);
            return 2;
        }
        entry = uint32_t(e);
        input.resize(hash);
    }
    if (!CliInputReadable("render", input.c_str()))
        return 1;
    meta::Bytes bytes;
    meta::MetaKind kind;
    if (FileResult r = meta::LoadMetafileBytes(input, entry, bytes, kind); !r) {
        std::fprintf(stderr, "render: %s\n", r.error.c_str());
        return 1;
    }
    int pw = 0, ph = 0;
    if (FileResult r = meta::PictureSize(bytes, pw, ph); !r) {
        std::fprintf(stderr, "render: %s: %s\n", input.c_str(), r.error.c_str());
        return 1;
    }
    // Without --width, the picture's own width is used, capped at 20000.
    const bool chosen = width != 0;
    if (!chosen)
        width = std::min(pw, 20000);
    // The height keeps the aspect ratio and is computed in 64 bits so that ph × width cannot
    // overflow. E.g. 800×600 drawn at width 400 gives 300; the result is never below 1.
    const int64_t height = std::max<int64_t>(1, int64_t(ph) * width / pw);
    if (height > 20000) {
        std::fprintf(stderr, "render: %s: the picture would be %lld pixels high\n", input.c_str(), (long long)height);
        return 1;
    }
    // A few header bytes can declare any size: the picture is drawn only
    // within the budget every picture keeps.
    if (!geo::WithinPictureBudget(width, height)) {
        std::fprintf(stderr, "render: %s: %s%s\n", input.c_str(), geo::PictureBudgetRefusal(width, height).c_str(),
            chosen ? "" : "; --width draws it smaller");
        return 1;
    }
    ui::Image image(width, int(height));
    image.Fill(ui::Rgb(255, 255, 255));
    // The metafile is drawn to fill the whole image rectangle, over the white fill.
    if (FileResult r = ui::DrawMetafile(bytes, image, ui::Rect{0, 0, width, int(height)}); !r) {
        std::fprintf(stderr, "render: %s: %s\n", input.c_str(), r.error.c_str());
        return 1;
    }
    if (FileResult r = SaveRasterPicture(output, image); !r) {
        std::fprintf(stderr, "render: %s\n", r.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Render, "render", kUsage, Render);
