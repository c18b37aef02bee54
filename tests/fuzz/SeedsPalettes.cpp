// Seeds of the palette importers' fuzz targets: the program's own exports and
// files built from the formats' public descriptions.
#include "DesignWriters.h"
#include "ExchangeWriters.h"
#include "PaletteFixtures.h"
#include "PaletteWriters.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Creates the folder and any missing parents first, then writes the bytes in binary mode so CRLF
// pairs and non-ASCII bytes reach the file unchanged; the stream is a temporary, so the file is
// closed at the end of the statement.
void Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Each colour is stored at index count, which is then advanced, so the colours keep their order
// and count ends up one past the last colour stored.
FavoriteScheme Scheme(const std::string& name, std::vector<uint32_t> colors)
{
    FavoriteScheme s;
    s.name = name;
    for (uint32_t c : colors) s.colors[std::size_t(s.count++)] = c;
    return s;
}

}  // namespace

// Each fuzz target gets a folder named after it under out. Most targets get a seed made by the
// program's own writer from the shared schemes, plus a hand-written file in that format.
void PaletteSeeds(const std::filesystem::path& out)
{
    // The names carry a quote, an ampersand and non-ASCII bytes so the writers' escaping shows up
    // in the seeds, and the two schemes have different lengths (3 and 7 colours) and include both
    // 0 and 0xFFFFFF.
    const std::vector<FavoriteScheme> schemes = {
        Scheme("Warm & \"Spring\"", {0x0000FF, 0xFF8000, 0x123456}),
        Scheme("Nacht \xC3\xBC", {0x010203, 0x040506, 0xFAFBFC, 0x7F7F7F, 0, 0xFFFFFF, 0x00FF00}),
    };
    Write(out / "PaletteGplFuzzer", "own.gpl", ExchangeWriters::Gpl(schemes, "own.gpl"));
    // Hand-written with CRLF line ends, a comment line, leading spaces, a tab before the name and
    // a last row with no name.
    Write(out / "PaletteGplFuzzer", "plain.gpl",
        "GIMP Palette\r\nName: Plain\r\nColumns: 4\r\n# comment\r\n  0   0   0\tBlack\r\n255 255 255\r\n");
    Write(out / "PaletteAseFuzzer", "own.ase", ExchangeWriters::Ase(schemes));
    // One colour lies outside any group, then a group holds CMYK, Gray and LAB entries; the model
    // codes are four characters, padded with a trailing space where shorter.
    Write(out / "PaletteAseFuzzer", "models.ase",
        fixtures::AseBuilder()
            .Color("loose", "RGB ", {1, 0.5f, 0})
            .Group("Print")
            .Color("cyan", "CMYK", {1, 0, 0, 0}, 1)
            .Color("mid grey", "Gray", {0.5f})
            .Color("lab red", "LAB ", {0.5f, 60, 40})
            .EndGroup()
            .Bytes());
    // Five named entries, whose leading numbers are 0, 1, 2, 7 and 8, are passed to the fixture
    // builder, which also gets the flag true.
    Write(out / "PaletteAcoFuzzer", "own.aco",
        fixtures::AcoFile(
            {{0, 65535, 0, 0, 0, "red"}, {1, 32768, 65535, 65535, 0, "hsb"}, {2, 0, 65535, 65535, 65535, "cyan"},
                {7, 5000, 0, 0, 0, "lab"}, {8, 5000, 0, 0, 0, "grey"}},
            true));
    // The same schemes as the other own seeds, written by PaletteWriters rather than the exchange
    // or design writers.
    Write(out / "PaletteAcoFuzzer", "program.aco", PaletteWriters::Aco(schemes));
    Write(out / "PaletteKplFuzzer", "own.kpl", DesignWriters::Kpl(schemes, "own.kpl"));
    // The XML holds an entry with fractional RGB values and a group nesting an entry with a
    // negative Lab component.
    Write(out / "PaletteKplFuzzer", "deflated.kpl",
        fixtures::KplFile("<ColorSet name=\"k\" columns=\"2\" rows=\"1\"><ColorSetEntry name=\"a\"><RGB r=\"1\" "
                          "g=\"0\" b=\"0.5\"/></ColorSetEntry><Group name=\"g\"><ColorSetEntry name=\"b\"><Lab "
                          "L=\"50\" a=\"10\" b=\"-10\"/></ColorSetEntry></Group></ColorSet>"));
    Write(out / "PaletteSocFuzzer", "own.soc", DesignWriters::Soc(schemes));
    // Families as LibreOffice's own tables name them, and Latin-1 by declaration.
    Write(out / "PaletteSocFuzzer", "families.soc",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<office:color-table>\n"
        "<draw:color draw:name=\"Black\" draw:color=\"#000000\"/>\n"
        "<draw:color draw:name=\"Dark Gray 2\" draw:color=\"#333333\"/>\n"
        "<draw:color draw:name=\"Dark Gray 1\" draw:color=\"#666666\"/>\n"
        "<draw:color draw:name=\"Green 0\" draw:color=\"#00aa00\"/>\n"
        "<draw:color draw:name=\"Green Accent\" draw:color=\"#00ff00\"/>\n"
        "<draw:color draw:name=\"Gr\xFCn (print) 1\" draw:color=\"#00cc00\"/>\n"
        "<draw:color draw:name=\"Gold\" draw:color=\"#ffd700\"/>\n</office:color-table>\n");
    Write(out / "PaletteTokensFuzzer", "own.tokens.json", DesignWriters::Tokens(schemes));
    // Covers a three-digit hex value, a brace reference to another token and a lab object whose
    // components include the string "none".
    Write(out / "PaletteTokensFuzzer", "strings.tokens.json",
        "{\"brand\": {\"$type\": \"color\", \"red\": {\"$value\": \"#f00\"}, \"ref\": {\"$value\": \"{brand.red}\"},"
        " \"lab\": {\"$value\": {\"colorSpace\": \"lab\", \"components\": [50, 20, \"none\"]}}}}");
    // One target reads every hex-text flavour: CSS, SCSS and Tailwind output from the writers,
    // plus free text.
    Write(out / "PaletteHexTextFuzzer", "own.css", ExchangeWriters::Css(schemes));
    Write(out / "PaletteHexTextFuzzer", "own.scss", DesignWriters::Scss(schemes));
    Write(out / "PaletteHexTextFuzzer", "own.tailwind.css", DesignWriters::Tailwind(schemes));
    // Mixes a short hex, a space-separated rgb() and a comma-separated rgba() with percentages and
    // an alpha.
    Write(out / "PaletteHexTextFuzzer", "notes.txt", "red #f00, teal rgb(0 128 128), half rgba(50%, 0%, 10%, 0.5)\n");
}
