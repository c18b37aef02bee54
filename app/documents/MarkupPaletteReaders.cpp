// The palette readers of structured documents: Krita's zipped XML colour set,
// LibreOffice's XML colour table and design-token JSON.
#include "PaletteColors.h"
#include "PaletteReaders.h"
#include "SmallJson.h"
#include "SmallXml.h"
#include "ZipArchive.h"

#include <charconv>
#include <cmath>

namespace PaletteReaders {

namespace {

// Gives the value of one hex digit in either case, and -1 for any other character so callers can
// reject it.
int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
        : c >= 'a' && c <= 'f'  ? c - 'a' + 10
        : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                : -1;
}

// "#RGB", "#RRGGBB" or "#RRGGBBAA" (alpha dropped).
bool ParseHex(std::string_view text, uint32_t& color)
{
    if (text.empty() || text.front() != '#')
        return false;
    text.remove_prefix(1);
    // The length is checked before the loop, so the eight slots of d are never overrun.
    if (text.size() != 3 && text.size() != 6 && text.size() != 8)
        return false;
    int d[8] = {};
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((d[i] = HexDigit(text[i])) < 0)
            return false;
    // The short form repeats each digit, which is the digit times 17: "#F80" gives 255, 136, 0. In
    // the 8-digit form, d[6] and d[7] are checked as hex but not used.
    color = text.size() == 3 ? PaletteColors::Pack(d[0] * 17, d[1] * 17, d[2] * 17)
                             : PaletteColors::Pack(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    return true;
}

// A number attribute; false when missing or not a number.
bool Number(const XmlTag& tag, const char* key, double& value)
{
    if (!tag.Has(key))
        return false;
    const std::string text = tag.Attribute(key);
    // The whole attribute must parse: "0.5" passes, while "0.5px", "" and "inf" do not.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string Line(const XmlTag& tag) { return "line " + std::to_string(tag.line) + ": "; }

// The colour element inside a Krita entry.
FileResult KritaColor(const XmlTag& tag, Palette& palette, uint32_t& color)
{
    double v[4] = {};
    // need reads the listed attributes into v in order, and stops at the first one that is missing
    // or not a number.
    const auto need = [&](std::initializer_list<const char*> keys) {
        int i = 0;
        for (const char* key : keys)
            if (!Number(tag, key, v[i++]))
                return false;
        return true;
    };
    const std::string bad = Line(tag) + "the <" + tag.name + "> colour lacks a value or has one that is no number";
    // RGB values are fractions of 1 mapped to bytes and do not count as converted; each model
    // below increments palette.converted.
    if (tag.name == "RGB" || tag.name == "sRGB") {
        if (!need({"r", "g", "b"}))
            return FileResult::Failure(bad);
        color = PaletteColors::Pack(
            PaletteColors::UnitToByte(v[0]), PaletteColors::UnitToByte(v[1]), PaletteColors::UnitToByte(v[2]));
        return FileResult::Success();
    }
    if (tag.name == "CMYK") {
        if (!need({"c", "m", "y", "k"}))
            return FileResult::Failure(bad);
        color = PaletteColors::FromCmyk(v[0], v[1], v[2], v[3]);
    } else if (tag.name == "Lab") {
        if (!need({"L", "a", "b"}))
            return FileResult::Failure(bad);
        color = PaletteColors::FromLab(v[0], v[1], v[2]);
    } else if (tag.name == "Gray") {
        if (!need({"g"}))
            return FileResult::Failure(bad);
        color = PaletteColors::FromGrey(v[0]);
    } else {
        // Any other model fails the whole file instead of dropping the entry.
        return FileResult::Failure(Line(tag) + "the colour model <" + tag.name + "> is not one this program reads");
    }
    ++palette.converted;
    return FileResult::Success();
}

}  // namespace

FileResult Kpl(std::string_view bytes, Palette& palette)
{
    std::string xml;
    // The palette is the colorset.xml member of the zip; no other member is read.
    if (FileResult r = ZipArchive::Read(bytes, "colorset.xml", xml); !r)
        return r;
    std::vector<XmlTag> tags;
    if (FileResult r = ReadXmlTags(XmlAsUtf8(xml), tags); !r)
        return FileResult::Failure("colorset.xml " + r.error);
    // Only the first tag, the root, is checked by name.
    if (tags.front().name != "ColorSet")
        return FileResult::Failure("colorset.xml line " + std::to_string(tags.front().line) + ": the root is <" +
            tags.front().name + ">, not <ColorSet>");
    if (tags.front().Has("name"))
        palette.name = tags.front().Attribute("name");
    bool inGroup = false, inEntry = false, entryHasColor = false;
    PaletteColor entry;
    for (const XmlTag& tag : tags) {
        if (tag.name == "Group") {
            // A Group start tag opens a group. A self-closing Group still adds an empty group but
            // leaves inGroup false, and an end tag only closes.
            inGroup = tag.kind == XmlTag::Kind::Start;
            if (tag.kind != XmlTag::Kind::End)
                palette.groups.push_back({tag.Attribute("name"), {}});
        } else if (tag.name == "ColorSetEntry") {
            // An entry is stored at its end tag, and only if a colour was read inside it; a
            // self-closing entry cannot hold one and fails.
            if (tag.kind == XmlTag::Kind::End || tag.kind == XmlTag::Kind::Empty) {
                if (tag.kind == XmlTag::Kind::Empty || !entryHasColor)
                    return FileResult::Failure("colorset.xml " + Line(tag) + "a colour entry without a colour");
                // Inside a group, the entry joins the group added last; otherwise it becomes a
                // loose colour.
                if (inGroup)
                    palette.groups.back().colors.push_back(std::move(entry));
                else
                    palette.AddLoose(std::move(entry));
                inEntry = false;
            } else {
                // Each start tag resets entry, so no name or colour carries over from the previous
                // entry.
                entry = {tag.Attribute("name"), 0};
                inEntry = true;
                entryHasColor = false;
            }
        } else if (inEntry && tag.kind != XmlTag::Kind::End && tag.name != "Position" && !entryHasColor) {
            // The first child of an entry other than Position is its colour; later ones are
            // skipped because entryHasColor is then set.
            if (FileResult r = KritaColor(tag, palette, entry.color); !r)
                return FileResult::Failure("colorset.xml " + r.error);
            entryHasColor = true;
        }
    }
    return FileResult::Success();
}

FileResult Soc(std::string_view bytes, Palette& palette)
{
    std::vector<XmlTag> tags;
    if (FileResult r = ReadXmlTags(XmlAsUtf8(bytes), tags); !r)
        return r;
    // The root must end in "color-table", which accepts it with or without a namespace prefix such
    // as "office:".
    if (!tags.front().name.ends_with("color-table"))
        return FileResult::Failure("line " + std::to_string(tags.front().line) + ": the root is <" + tags.front().name +
            ">, not a colour table");
    for (const XmlTag& tag : tags) {
        // Only draw:color start or self-closing tags are read; everything else in the document is
        // skipped.
        if (tag.kind == XmlTag::Kind::End || tag.name != "draw:color")
            continue;
        uint32_t color = 0;
        if (!ParseHex(tag.Attribute("draw:color"), color))
            return FileResult::Failure(Line(tag) + "the colour \"" + tag.Attribute("draw:color") + "\" is not #RRGGBB");
        // Every colour is added as loose, with draw:name as its name.
        palette.AddLoose({tag.Attribute("draw:name"), color});
    }
    // A table without colours is an error rather than an empty palette.
    if (palette.ColorCount() == 0)
        return FileResult::Failure("the colour table holds no <draw:color>");
    return FileResult::Success();
}

namespace {

// A design token's colour value: a hex string, or an object with a colour
// space and its components (and perhaps a hex fallback).
FileResult TokenColor(const JsonValue& value, const std::string& path, Palette& palette, uint32_t& color)
{
    const std::string where = "token " + path + ": ";
    // A plain string must be a hex colour: "#f00", "#ff0000" and "#ff0000cc" are accepted.
    if (value.kind == JsonValue::Kind::String) {
        if (!ParseHex(value.text, color))
            return FileResult::Failure(where + "\"" + value.text + "\" is not a #RRGGBB colour");
        return FileResult::Success();
    }
    if (value.kind != JsonValue::Kind::Object)
        return FileResult::Failure(where + "its colour value is neither an object nor a string");
    const JsonValue* space = value.Member("colorSpace");
    const JsonValue* components = value.Member("components");
    const JsonValue* hex = value.Member("hex");
    double c[3] = {};
    // Components count only as an array of exactly three numbers, where "none" stands for 0.
    // Anything else leaves haveComponents false, so only the hex fallback can still give a colour.
    bool haveComponents = components && components->kind == JsonValue::Kind::Array && components->items.size() == 3;
    for (int i = 0; haveComponents && i < 3; ++i) {
        const JsonValue& item = components->items[std::size_t(i)];
        if (item.kind == JsonValue::Kind::Number)
            c[i] = item.number;
        else if (item.kind == JsonValue::Kind::String && item.text == "none")
            c[i] = 0;
        else
            haveComponents = false;
    }
    const std::string spaceName = space && space->kind == JsonValue::Kind::String ? space->text : "";
    // A known space with usable components wins over the hex fallback; sRGB components are
    // fractions of 1 and do not count as converted.
    if (haveComponents && spaceName == "srgb") {
        color = PaletteColors::Pack(
            PaletteColors::UnitToByte(c[0]), PaletteColors::UnitToByte(c[1]), PaletteColors::UnitToByte(c[2]));
        return FileResult::Success();
    }
    if (haveComponents && spaceName == "lab") {  // CSS Lab, relative to D50
        color = PaletteColors::FromLab(c[0], c[1], c[2]);
        ++palette.converted;
        return FileResult::Success();
    }
    if (haveComponents && spaceName == "hsl") {
        // HSL to HSB: the same hue, brightness l + s·min(l, 1-l).
        const double s = c[1] / 100.0, l = c[2] / 100.0;
        // For hsl(0, 100, 50): s = 1 and l = 0.5, so v = 0.5 + 1·0.5 = 1 and the saturation is
        // 2·(1 - 0.5/1) = 1, a full-brightness pure hue. When v is 0 (black), the saturation is
        // set to 0 so nothing is divided by zero.
        const double v = l + s * std::min(l, 1 - l);
        color = PaletteColors::FromHsb(c[0], v == 0 ? 0 : 2 * (1 - l / v), v);
        ++palette.converted;
        return FileResult::Success();
    }
    // The hex fallback serves any other space, or components that cannot be used; it counts as
    // converted.
    if (hex && hex->kind == JsonValue::Kind::String && ParseHex(hex->text, color)) {
        ++palette.converted;
        return FileResult::Success();
    }
    return FileResult::Failure(where + "colour space \"" + spaceName +
        "\" without a hex fallback is not one this program reads (srgb, lab, hsl)");
}

// Walks a group: its own colour tokens become one palette group named by its
// path; subgroups follow. `inherited` is the nearest "$type" above.
FileResult TokenGroup(const JsonValue& group, const std::string& path, const std::string& inherited, Palette& palette)
{
    // A group's own $type overrides the inherited one for its members and is passed down to its
    // subgroups.
    std::string type = inherited;
    if (const JsonValue* own = group.Member("$type"); own && own->kind == JsonValue::Kind::String)
        type = own->text;
    PaletteGroup colors{path, {}};
    for (std::size_t k = 0; k < group.keys.size(); ++k) {
        const std::string& key = group.keys[k];
        const JsonValue& member = group.values[k];
        // Keys starting with $ hold metadata, and a member that is not an object cannot be a
        // token.
        if (key.starts_with("$") || member.kind != JsonValue::Kind::Object)
            continue;
        const std::string memberPath = path.empty() ? key : path + "." + key;
        const JsonValue* value = member.Member("$value");
        // Objects without $value are subgroups, which the second loop walks.
        if (!value)
            continue;
        std::string memberType = type;
        if (const JsonValue* own = member.Member("$type"); own && own->kind == JsonValue::Kind::String)
            memberType = own->text;
        // A reference to another token ("{brand.red}") carries no colour of its own.
        if (memberType != "color" || (value->kind == JsonValue::Kind::String && value->text.starts_with("{")))
            continue;
        // A token is named by its own key, and the path names the group: {"brand": {"red":
        // {"$type": "color", "$value": "#f00"}}} gives group "brand" holding "red".
        PaletteColor color{key, 0};
        // One colour token that cannot be read fails the whole file.
        if (FileResult r = TokenColor(*value, memberPath, palette, color.color); !r)
            return r;
        colors.colors.push_back(std::move(color));
    }
    if (!colors.colors.empty()) {
        // Colour tokens at the top level have no path, so they go in as loose colours.
        if (path.empty())
            for (PaletteColor& c : colors.colors) palette.AddLoose(std::move(c));
        else
            palette.groups.push_back(std::move(colors));
    }
    // Subgroups are walked after this group's colours are added, so a group comes before its
    // subgroups; paths nest with dots, as in "brand.dark".
    for (std::size_t k = 0; k < group.keys.size(); ++k) {
        const std::string& key = group.keys[k];
        const JsonValue& member = group.values[k];
        if (!key.starts_with("$") && member.kind == JsonValue::Kind::Object && !member.Member("$value"))
            if (FileResult r = TokenGroup(member, path.empty() ? key : path + "." + key, type, palette); !r)
                return r;
    }
    return FileResult::Success();
}

}  // namespace

FileResult Tokens(std::string_view bytes, Palette& palette)
{
    JsonValue document;
    if (FileResult r = ParseJson(bytes, document); !r)
        return r;
    if (document.kind != JsonValue::Kind::Object)
        return FileResult::Failure("line 1: a token file is a JSON object");
    // The root object is walked as the top-level group, with an empty path and no inherited type.
    if (FileResult r = TokenGroup(document, "", "", palette); !r)
        return r;
    // A token file without colour tokens fails, so an empty palette is never returned as a
    // success.
    if (palette.ColorCount() == 0)
        return FileResult::Failure("the file holds no colour tokens");
    return FileResult::Success();
}

}  // namespace PaletteReaders
