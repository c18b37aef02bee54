// tna-gen-previewsamples FOLDER: draws the preview's sample pictures with flat
// areas (so a click takes a whole area) and writes each with its places.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "PlacesFile.h"

namespace {

using Shape = std::function<bool(int x, int y)>;

// Tests every pixel against the shape. Later calls overwrite earlier ones, so each sample paints
// from background to foreground.
void Paint(geo::Image& image, uint32_t colour, const Shape& inside)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (inside(x, y))
                image.SetPixel(x, y, colour);
}

Shape Box(int l, int t, int r, int b)
{
    // Half-open: l and t are inside, r and b are not, so Box(0, 0, 420, 300) covers a 420x300
    // image exactly.
    return [=](int x, int y) { return x >= l && x < r && y >= t && y < b; };
}
Shape Disc(int cx, int cy, int radius)
{
    // Closed disc: a point exactly radius away counts as inside.
    return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}
// Triangle with a horizontal base from (l, b) to (r, b) and its apex at (apexX, t).
Shape Roof(int l, int r, int b, int apexX, int t)
{
    return [=](int x, int y) {
        if (y < t || y >= b)
            return false;
        // f runs from 0 on the apex row towards 1 at the excluded base row, widening the span
        // linearly. Roof(105, 315, 141, 210, 60) at y = 100 gives f = 40/81, about 0.494, so x
        // runs about 158.1..261.9.
        const double f = double(y - t) / (b - t);
        return x >= apexX - f * (apexX - l) && x <= apexX + f * (r - apexX);
    };
}

struct Sample {
    std::string name;
    geo::Image image;
    std::vector<PlaceSeeds> places;
};

// A house on a hill under the sky: seven areas a scheme can take.
Sample House()
{
    Sample s{"House.bmp", geo::Image(420, 300), {}};
    Paint(s.image, geo::Rgb(190, 215, 235), Box(0, 0, 420, 300));                                            // sky
    // The hill's top edge is y = 220 - 25 sin(x/70), which swings between 195 and 245.
    Paint(s.image, geo::Rgb(120, 170, 90), [](int x, int y) { return y > 220 - 25 * std::sin(x / 70.0); });  // hill
    Paint(s.image, geo::Rgb(235, 220, 190), Box(120, 140, 300, 250));                                        // wall
    Paint(s.image, geo::Rgb(170, 70, 60), Roof(105, 315, 141, 210, 60));                                     // roof
    Paint(s.image, geo::Rgb(110, 80, 60), Box(190, 185, 230, 250));                                          // door
    Paint(s.image, geo::Rgb(90, 120, 160), Box(140, 160, 175, 195));                                         // windows
    Paint(s.image, geo::Rgb(90, 120, 160), Box(245, 160, 280, 195));
    Paint(s.image, geo::Rgb(250, 230, 120), Disc(355, 60, 30));  // sun
    // Each place starts with seed points inside its area, and the other fields are left zero or
    // empty. The seeds cover sky, hill, wall, roof, windows, door and sun. The two windows form
    // one place with a seed in each.
    s.places = {{{{5, 5}}, 0, {}, {}}, {{{5, 295}}, 0, {}, {}}, {{{130, 150}}, 0, {}, {}}, {{{210, 100}}, 0, {}, {}},
        {{{150, 170}, {260, 170}}, 0, {}, {}}, {{{200, 240}}, 0, {}, {}}, {{{355, 60}}, 0, {}, {}}};
    return s;
}

// Three vases on a table in front of a wall.
Sample Vases()
{
    Sample s{"Vases.bmp", geo::Image(420, 300), {}};
    Paint(s.image, geo::Rgb(225, 225, 215), Box(0, 0, 420, 300));   // wall
    Paint(s.image, geo::Rgb(150, 110, 80), Box(0, 210, 420, 300));  // table
    Paint(s.image, geo::Rgb(60, 90, 150), [](int x, int y) {
        // The half-width is 25 + 20 sin(pi (y-90)/120): 25 at the top and bottom, 45 at y = 150.
        return y >= 90 && y < 210 && std::abs(x - 110) < 25 + 20 * std::sin((y - 90) / 120.0 * 3.14159);
    });
    Paint(s.image, geo::Rgb(200, 90, 70), Disc(215, 165, 45));
    // The box overlaps the disc's top (y 120) in the same colour, so neck and body stay one flat
    // area.
    Paint(s.image, geo::Rgb(200, 90, 70), Box(200, 100, 231, 125));
    Paint(s.image, geo::Rgb(230, 200, 80), Box(290, 130, 350, 210));
    // The triangle's base row 130 overlaps the yellow box by one row, so the two areas touch with
    // no wall between them.
    Paint(s.image, geo::Rgb(240, 240, 240), Roof(280, 360, 131, 320, 110));
    // Seeds for wall, table, each vase and the white triangle: six places.
    s.places = {{{{5, 5}}, 0, {}, {}}, {{{5, 295}}, 0, {}, {}}, {{{110, 150}}, 0, {}, {}}, {{{215, 165}}, 0, {}, {}},
        {{{320, 170}}, 0, {}, {}}, {{{320, 125}}, 0, {}, {}}};
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tna-gen-previewsamples FOLDER\n");
        return 2;
    }
    // Each sample is written in turn. The first failure exits with status 1, and files already
    // written stay.
    for (const Sample& s : {House(), Vases()}) {
        const std::string path = std::string(argv[1]) + "/" + s.name;
        if (FileResult r = SaveRasterPicture(path, s.image); !r) {
            std::fprintf(stderr, "tna-gen-previewsamples: %s\n", r.error.c_str());
            return 1;
        }
        std::FILE* f = std::fopen((path + ".places.json").c_str(), "wb");
        // A null f short-circuits before fputs and fclose.
        if (!f || std::fputs(FormatPlaces(s.places).c_str(), f) < 0 || std::fclose(f) != 0) {
            std::fprintf(stderr, "tna-gen-previewsamples: cannot write %s.places.json\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
