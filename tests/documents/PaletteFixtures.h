#pragma once
// Palette files of other programs, built from the formats' public
// descriptions (not by the program's own writers), for the importer tests and
// the fuzzers' seeds.
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// Adobe Swatch Exchange: "ASEF", version 1.0, a block count, then blocks of
// type (u16), length (u32) and body, all big-endian. Group start 0xC001 holds a
// name; group end 0xC002 is empty; a colour 0x0001 holds a UTF-16BE name with
// its length (units, terminator included), a four-letter model and floats.
class AseBuilder {
public:
    AseBuilder& Group(const std::string& asciiName);
    AseBuilder& EndGroup();
    // model "RGB ", "CMYK", "LAB " or "Gray"; type 0 global, 1 spot, 2 normal.
    AseBuilder& Color(const std::string& asciiName, const char* model, std::vector<float> values, uint16_t type = 2);
    std::string Bytes() const;

private:
    std::vector<std::string> blocks_;
};

// A Photoshop swatch record: colour space and four 16-bit values.
struct AcoSwatch {
    uint16_t space;
    uint16_t w, x, y, z;
    std::string name;  // ASCII; written in the version 2 section only
};
// A version 1 section, followed by a version 2 section with names when `named`.
std::string AcoFile(const std::vector<AcoSwatch>& swatches, bool named);

// A Krita palette: a zip whose "colorset.xml" is deflated (as Krita writes it),
// after a stored "mimetype".
std::string KplFile(const std::string& colorsetXml);

}  // namespace fixtures
