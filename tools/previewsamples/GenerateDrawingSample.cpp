// tna-gen-drawingsample FOLDER: draws the preview's sample drawing, a harbour
// scene as a Windows metafile (Harbour.wmf), with the places the preview
// colours on it (Harbour.wmf.places.json, one seed inside each place's
// object): one of the two sails, which share a brush, and one of the two
// clouds, which share another, so that the picture shows each object taking
// its own colour.
#include <cstdio>
#include <string>
#include <vector>

#include "MetaWriter.h"
#include "PlacesFile.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tna-gen-drawingsample FOLDER\n");
        return 2;
    }
    using meta::Rgb;
    meta::WmfWriter w(360, 240);
    w.Background(Rgb(170, 210, 240));  // sky
    const int none = w.CreateNullPen();
    w.Select(none);
    const int sun = w.CreateBrush(Rgb(250, 200, 60));
    w.Select(sun);
    w.Ellipse(270, 25, 330, 85);
    const int cloud = w.CreateBrush(Rgb(245, 245, 245));
    w.Select(cloud);
    w.Ellipse(40, 30, 130, 65);
    w.Ellipse(160, 45, 230, 75);
    const int sea = w.CreateBrush(Rgb(40, 100, 160));
    w.Select(sea);
    w.Polygon({{0, 175}, {60, 168}, {120, 176}, {180, 167}, {240, 176}, {300, 168}, {360, 175}, {360, 240}, {0, 240}});
    const int hull = w.CreateBrush(Rgb(120, 70, 40));
    w.Select(hull);
    w.Polygon({{95, 160}, {265, 160}, {240, 192}, {120, 192}});
    const int mast = w.CreatePen(Rgb(60, 40, 30), 4);
    w.Select(mast);
    w.MoveTo(180, 160);
    w.LineTo(180, 50);
    w.Select(none);
    const int sail = w.CreateBrush(Rgb(235, 230, 215));
    w.Select(sail);
    w.Polygon({{175, 60}, {175, 152}, {110, 152}});
    w.Polygon({{186, 70}, {186, 152}, {240, 152}});
    const int flag = w.CreateBrush(Rgb(200, 40, 40));
    w.Select(flag);
    w.Polygon({{182, 48}, {205, 54}, {182, 60}});
    const meta::Bytes bytes = w.Finish();

    const std::string path = std::string(argv[1]) + "/Harbour.wmf";
    if (!WriteFile(path, std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "tna-gen-drawingsample: cannot write %s\n", path.c_str());
        return 1;
    }
    // The left sail and the right cloud: each shares its brush with an
    // object that keeps its colour.
    std::vector<PlaceSeeds> places;
    for (geo::Point seed : {geo::Point{160, 140}, geo::Point{195, 60}}) places.push_back({{seed}, 0, {}, {}});
    if (!WriteFile(path + ".places.json", FormatPlaces(places))) {
        std::fprintf(stderr, "tna-gen-drawingsample: cannot write %s.places.json\n", path.c_str());
        return 1;
    }
    return 0;
}
