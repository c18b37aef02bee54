/*
 * Reads and writes simple XML. ReadXmlTags scans the text once and produces a flat list of start,
 * end and empty tags, each with its name, decoded attributes, line and nesting depth. Text between
 * tags is passed over without being examined. Comments, CDATA sections, processing instructions
 * and other "<!" declarations are skipped whole. A stack of open names makes sure end tags match,
 * that nesting stays within 64 levels and that there is only one root. XmlAsUtf8 turns a text that
 * declares Latin-1 into UTF-8 before reading, and XmlEscape prepares text for writing.
 */
#include "SmallXml.h"
#include "Utf8.h"

#include <cctype>
#include <cstdint>

namespace {

// ReadXmlTags refuses a start tag when 64 elements are already open.
constexpr int kMaxDepth = 64;

bool NameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Every byte of 0x80 and above counts as a name character, so names in UTF-8 pass without
    // being decoded.
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == ':' ||
        c == '_' || c == '-' || c == '.';
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Resolves the five named entities and character references; false on any other.
bool Unescape(std::string_view raw, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out.push_back(raw[i]);
            continue;
        }
        const std::size_t semi = raw.find(';', i);
        // The ';' must lie within 10 characters of '&'; a bare '&' without a nearby ';' makes the
        // whole value fail.
        if (semi == std::string_view::npos || semi - i > 10)
            return false;
        const std::string_view entity = raw.substr(i + 1, semi - i - 1);
        if (entity == "amp")
            out.push_back('&');
        else if (entity == "lt")
            out.push_back('<');
        else if (entity == "gt")
            out.push_back('>');
        else if (entity == "quot")
            out.push_back('"');
        else if (entity == "apos")
            out.push_back('\'');
        else if (entity.size() >= 2 && entity[0] == '#') {
            // For example "&#x41;" and "&#65;" both give 65, the letter 'A'.
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
            uint32_t cp = 0;
            for (char c : digits) {
                int v = c >= '0' && c <= '9' ? c - '0' : -1;
                if (hex && v < 0)
                    v = c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (v < 0)
                    return false;
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
                // Checked after each digit, so a long run of digits stops before the 32-bit value
                // can overflow.
                if (cp > 0x10FFFF)
                    return false;
            }
            // Code point 0 and the surrogate range are refused even when written as references.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            AppendUtf8(out, cp);
        } else {
            return false;
        }
        // Skips past the ';'; the loop's ++i then moves to the next character.
        i = semi;
    }
    return true;
}

}  // namespace

std::string XmlTag::Attribute(std::string_view key, std::string fallback) const
{
    // Returns the first attribute with that key, or `fallback` when there is none.
    for (const auto& [k, v] : attributes)
        if (k == key)
            return v;
    return fallback;
}

bool XmlTag::Has(std::string_view key) const
{
    for (const auto& a : attributes)
        if (a.first == key)
            return true;
    return false;
}

FileResult ReadXmlTags(std::string_view text, std::vector<XmlTag>& tags)
{
    std::vector<XmlTag> out;
    std::vector<std::string> open;
    int line = 1;
    // Reports `line`, which is the line of the current tag's '<'; advance runs only after a whole
    // tag, so errors inside a tag name the line where it starts.
    auto fail = [&line](const std::string& why) {
        return FileResult::Failure("line " + std::to_string(line) + ": " + why);
    };
    // Moves to `to`, counting the line breaks passed.
    std::size_t i = 0;
    // `i` only moves forward, so each line break is counted once.
    auto advance = [&](std::size_t to) {
        for (; i < to && i < text.size(); ++i)
            if (text[i] == '\n')
                ++line;
    };
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            advance(text.size());
            break;
        }
        advance(lt);
        const std::string_view rest = text.substr(lt);
        std::string_view closer;
        if (rest.starts_with("<!--"))
            closer = "-->";
        else if (rest.starts_with("<![CDATA["))
            closer = "]]>";
        else if (rest.starts_with("<?"))
            closer = "?>";
        else if (rest.starts_with("<!"))
            closer = ">";
        if (!closer.empty()) {
            // The search starts at lt + 2, after "<" and the next character, so the closer is
            // looked for beyond the opening characters.
            const std::size_t stop = text.find(closer, lt + 2);
            if (stop == std::string_view::npos)
                return fail("a comment or declaration is never closed");
            advance(stop + closer.size());
            continue;
        }
        XmlTag tag;
        tag.line = line;
        std::size_t p = lt + 1;
        if (p < text.size() && text[p] == '/') {
            tag.kind = XmlTag::Kind::End;
            ++p;
        }
        const std::size_t nameStart = p;
        while (p < text.size() && NameChar(text[p])) ++p;
        if (p == nameStart)
            return fail("a tag without a name");
        tag.name = std::string(text.substr(nameStart, p - nameStart));
        for (;;) {
            while (p < text.size() && Space(text[p])) ++p;
            if (p >= text.size())
                return fail("the tag <" + tag.name + "> is never closed");
            if (text[p] == '>') {
                ++p;
                break;
            }
            // Only a start tag can become empty; "</a/>" falls through to the end-tag check below
            // and fails.
            if (text[p] == '/' && tag.kind == XmlTag::Kind::Start && p + 1 < text.size() && text[p + 1] == '>') {
                tag.kind = XmlTag::Kind::Empty;
                p += 2;
                break;
            }
            if (tag.kind == XmlTag::Kind::End)
                return fail("the end tag </" + tag.name + "> holds more than its name");
            const std::size_t keyStart = p;
            while (p < text.size() && NameChar(text[p])) ++p;
            if (p == keyStart)
                return fail("unexpected character in the tag <" + tag.name + ">");
            std::string key(text.substr(keyStart, p - keyStart));
            while (p < text.size() && Space(text[p])) ++p;
            if (p >= text.size() || text[p] != '=')
                return fail("the attribute " + key + " has no value");
            ++p;
            while (p < text.size() && Space(text[p])) ++p;
            if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
                return fail("the value of " + key + " is not quoted");
            const char quote = text[p];
            // Looks for the same quote character, so a value in double quotes may contain single
            // quotes and '>' characters.
            const std::size_t close = text.find(quote, p + 1);
            if (close == std::string_view::npos)
                return fail("the value of " + key + " is never closed");
            std::string value;
            if (!Unescape(text.substr(p + 1, close - p - 1), value))
                return fail("an unknown entity in the value of " + key);
            tag.attributes.emplace_back(std::move(key), std::move(value));
            p = close + 1;
        }
        // An end tag gets the depth after the pop, the same as its start tag. For example, in
        // <a><b/></a> the tags have depths 0, 1 and 0.
        if (tag.kind == XmlTag::Kind::End) {
            if (open.empty() || open.back() != tag.name)
                return fail("</" + tag.name + "> closes no open element of that name");
            open.pop_back();
            tag.depth = static_cast<int>(open.size());
        } else {
            // An empty stack after at least one tag means the root has already closed.
            if (open.empty() && !out.empty())
                return fail("a second root element <" + tag.name + ">");
            tag.depth = static_cast<int>(open.size());
            if (tag.kind == XmlTag::Kind::Start) {
                if (open.size() >= kMaxDepth)
                    return fail("elements nested deeper than " + std::to_string(kMaxDepth));
                open.push_back(tag.name);
            }
        }
        out.push_back(std::move(tag));
        // Counts the line breaks inside the tag so that the next tag's line is right.
        advance(p);
    }
    if (!open.empty())
        return fail("the document ends inside <" + open.back() + ">");
    // A text with only comments, declarations or plain text has no element and fails.
    if (out.empty())
        return fail("no element");
    tags = std::move(out);
    return FileResult::Success();
}

std::string XmlAsUtf8(std::string_view text)
{
    std::string_view body = text;
    // A UTF-8 byte order mark means the text is already UTF-8, whatever the declaration says.
    if (body.starts_with("\xEF\xBB\xBF"))
        return std::string(text);
    if (!body.starts_with("<?xml"))
        return std::string(text);
    const std::size_t end = body.find("?>");
    // Without "?>" the copy is empty, no "encoding" is found and the text is returned unchanged.
    std::string declaration(body.substr(0, end == std::string_view::npos ? 0 : end));
    // Lowercased so that "ISO-8859-1" and "Latin1" match the names below.
    for (char& c : declaration) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string::npos)
        return std::string(text);
    const std::size_t quote = declaration.find_first_of("\"'", key);
    const std::size_t close = quote == std::string::npos ? quote : declaration.find(declaration[quote], quote + 1);
    if (close == std::string::npos)
        return std::string(text);
    const std::string name = declaration.substr(quote + 1, close - quote - 1);
    // Only these Latin-1 names are converted; any other encoding name leaves the bytes unchanged.
    if (name != "iso-8859-1" && name != "latin1" && name != "latin-1" && name != "iso_8859-1" && name != "l1")
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Each byte becomes the code point of the same value, 0..255.
    for (char c : text) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string XmlEscape(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        uint32_t cp = 0;
        // Invalid UTF-8 is written as U+FFFD, so the output is always valid UTF-8.
        if (!NextUtf8(text, at, cp)) {
            AppendUtf8(out, 0xFFFD);
            continue;
        }
        switch (cp) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // Line breaks and tabs are written as references so that they keep their value inside an
        // attribute, where a reader would otherwise turn them into spaces.
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default:
            // XML 1.0 has no place for the other control characters nor for
            // U+FFFE and U+FFFF, not even as references.
            if (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF)
                out.append(text.substr(start, at - start));
        }
    }
    return out;
}
