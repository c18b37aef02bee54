// The palette readers of plain text: GIMP palettes and text with hex or rgb()
// colours (CSS, SCSS, Tailwind themes, notes).
#include "PaletteColors.h"
#include "PaletteReaders.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace PaletteReaders {

namespace {

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view SkipBom(std::string_view s) { return s.starts_with("\xEF\xBB\xBF") ? s.substr(3) : s; }

// Splits into lines without their CR LF or LF.
std::vector<std::string_view> Lines(std::string_view text)
{
    // Always yields at least one line, and a final newline gives a trailing empty one: "a\nb\n"
    // splits into "a", "b" and "".
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string LineError(std::size_t index, const std::string& why)
{
    return "line " + std::to_string(index + 1) + ": " + why;
}

// A whole decimal number 0..255 at the front of `s`, which moves past it.
bool Channel(std::string_view& s, int& value)
{
    s = Trim(s);
    std::size_t n = 0;
    while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
    // At most three digits, so from_chars cannot fail on them and "1000" is rejected before
    // parsing; the 255 limit is checked afterwards.
    if (n == 0 || n > 3)
        return false;
    std::from_chars(s.data(), s.data() + n, value);
    s.remove_prefix(n);
    return value <= 255;
}

int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
        : c >= 'a' && c <= 'f'  ? c - 'a' + 10
        : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                : -1;
}

bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// The name a colour on a line is given to: the property or variable before
// the ':' that precedes it ("--warm-1:", "$warm-1:", "warm-1:"), without its
// sigils and Tailwind's "color-" prefix; empty when there is none.
std::string NameBefore(std::string_view before)
{
    // For "  --color-warm-1: " the ':' is dropped, the scan back stops at the space, and the
    // leading dashes and "color-" are removed, leaving "warm-1". A quoted key such as "\"brand\":"
    // returns the text between the quotes as it stands.
    before = Trim(before);
    if (before.empty() || before.back() != ':')
        return {};
    before.remove_suffix(1);
    before = Trim(before);
    if (!before.empty() && (before.back() == '"' || before.back() == '\'')) {
        const char quote = before.back();
        before.remove_suffix(1);
        const std::size_t open = before.find_last_of(quote);
        return open == std::string_view::npos ? std::string() : std::string(before.substr(open + 1));
    }
    std::size_t start = before.size();
    while (start > 0 && (WordChar(before[start - 1]) || before[start - 1] == '$')) --start;
    std::string_view name = before.substr(start);
    while (!name.empty() && (name.front() == '-' || name.front() == '$')) name.remove_prefix(1);
    if (name.starts_with("color-"))
        name.remove_prefix(6);
    return std::string(name);
}

// An rgb() or rgba() argument: 0..255, or a percentage.
bool RgbArgument(std::string_view& s, int& value)
{
    s = Trim(s);
    std::size_t n = 0;
    while (n < s.size() && (std::isdigit(static_cast<unsigned char>(s[n])) || s[n] == '.')) ++n;
    if (n == 0 || n > 12)
        return false;
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + n, v);
    if (error != std::errc() || end != s.data() + n)
        return false;
    s.remove_prefix(n);
    if (!s.empty() && s.front() == '%') {
        s.remove_prefix(1);
        if (v > 100)
            return false;
        value = PaletteColors::UnitToByte(v / 100.0);
        return true;
    }
    // Without '%', the value must be a whole number up to 255: "12.5" is rejected.
    if (v > 255 || v != static_cast<int>(v))
        return false;
    value = static_cast<int>(v);
    return true;
}

// Reads "(r, g, b" or "(r g b" after "rgb"/"rgba"; `s` starts at the '('.
bool RgbFunction(std::string_view s, uint32_t& color)
{
    if (s.empty() || s.front() != '(')
        return false;
    s.remove_prefix(1);
    int c[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!RgbArgument(s, c[i]))
            return false;
        s = Trim(s);
        // Commas are optional, so both "(1, 2, 3" and "(1 2 3" read.
        if (i < 2 && !s.empty() && s.front() == ',')
            s.remove_prefix(1);
    }
    s = Trim(s);
    // A ',' or '/' after the third value lets an alpha follow unread: "(10, 20, 30 / 0.5)" gives
    // 10, 20, 30.
    if (s.empty() || (s.front() != ')' && s.front() != ',' && s.front() != '/'))
        return false;
    color = PaletteColors::Pack(c[0], c[1], c[2]);
    return true;
}

// Blanks out /* */ comments (kept across lines) and // comments that start a
// line or follow a space or ';' (so "http://" in a url() stays).
std::string WithoutComments(std::string_view line, bool& inBlock)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlock) {
            if (line.substr(i, 2) == "*/") {
                inBlock = false;
                ++i;
            }
            out.push_back(' ');
            continue;
        }
        if (line.substr(i, 2) == "/*") {
            inBlock = true;
            out.push_back(' ');
            ++i;
            continue;
        }
        if (line.substr(i, 2) == "//" && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t' || line[i - 1] == ';'))
            break;
        out.push_back(line[i]);
    }
    return out;
}

}  // namespace

FileResult Gpl(std::string_view bytes, Palette& palette)
{
    const std::vector<std::string_view> lines = Lines(SkipBom(bytes));
    // The first line, after any UTF-8 byte order mark, must read exactly "GIMP Palette" once
    // trimmed.
    if (lines.empty() || Trim(lines[0]) != "GIMP Palette")
        return FileResult::Failure("line 1: not a GIMP palette (it must say \"GIMP Palette\")");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.starts_with("Name:")) {
            palette.name = std::string(Trim(line.substr(5)));
            continue;
        }
        if (line.starts_with("Columns:"))
            continue;
        std::string_view rest = line;
        int r = 0, g = 0, b = 0;
        // For "255 128 0 Orange" the channels read 255, 128 and 0, and the trimmed rest becomes
        // the name; "255 128 0x" passes here but fails the next check.
        if (!Channel(rest, r) || !Channel(rest, g) || !Channel(rest, b))
            return FileResult::Failure(LineError(i, "expected red, green and blue from 0 to 255"));
        if (!rest.empty() && !std::isspace(static_cast<unsigned char>(rest.front())))
            return FileResult::Failure(LineError(i, "expected a space after the blue value"));
        palette.AddLoose({std::string(Trim(rest)), PaletteColors::Pack(r, g, b)});
    }
    return FileResult::Success();
}

FileResult HexText(std::string_view bytes, Palette& palette)
{
    const std::vector<std::string_view> lines = Lines(SkipBom(bytes));
    bool inBlock = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = WithoutComments(lines[i], inBlock);
        for (std::size_t at = 0; at < line.size(); ++at) {
            uint32_t color = 0;
            std::size_t length = 0;
            // A '#' after a letter, digit, '_' or '-' starts no colour, and the digit run must not
            // run into a word character: "#12345g" is skipped.
            if (line[at] == '#' && (at == 0 || !WordChar(line[at - 1]))) {
                std::size_t n = 0;
                while (at + 1 + n < line.size() && HexDigit(line[at + 1 + n]) >= 0) ++n;
                const bool ends = at + 1 + n >= line.size() || !WordChar(line[at + 1 + n]);
                // "#abc {" is a CSS id selector, not a colour.
                std::size_t next = at + 1 + n;
                while (next < line.size() && line[next] == ' ') ++next;
                // A run followed, after spaces, by '{' or ',' is taken for a selector and skipped.
                const bool selector = next < line.size() && (line[next] == '{' || line[next] == ',');
                if (!ends || selector || (n != 3 && n != 6 && n != 8))
                    continue;
                auto digit = [&](std::size_t k) { return HexDigit(line[at + 1 + k]); };
                // The short form repeats each digit: "#1a2" gives 0x11, 0xAA, 0x22.
                if (n == 3)
                    color = PaletteColors::Pack(digit(0) * 17, digit(1) * 17, digit(2) * 17);
                else  // the alpha of #RRGGBBAA is not kept
                    color = PaletteColors::Pack(
                        digit(0) * 16 + digit(1), digit(2) * 16 + digit(3), digit(4) * 16 + digit(5));
                length = n + 1;
            } else if ((at == 0 || !WordChar(line[at - 1])) && line.compare(at, 3, "rgb") == 0) {
                const std::size_t open = line.compare(at, 4, "rgba") == 0 ? at + 4 : at + 3;
                if (open >= line.size() || line[open] != '(')
                    continue;
                // Unlike a malformed '#' run, which is skipped, a malformed rgb() fails the whole
                // read.
                if (!RgbFunction(std::string_view(line).substr(open), color))
                    return FileResult::Failure(
                        LineError(i, "rgb() wants three values from 0 to 255 or percentages up to 100%"));
                // The colour spans to the next ')' or, without one, to the end of the line.
                length = line.find(')', open) == std::string::npos ? line.size() - at : line.find(')', open) + 1 - at;
            } else {
                continue;
            }
            // The name comes from the whole line before the colour: in "a: #fff #000" the first
            // colour gets "a" and the second none, since the text before it does not end in ':'.
            palette.AddLoose({NameBefore(std::string_view(line).substr(0, at)), color});
            // The loop's ++at then lands on the first character after the colour.
            at += length - 1;
        }
    }
    // Fails when the palette holds no colour after the scan.
    if (palette.ColorCount() == 0)
        return FileResult::Failure("no colours found: the text holds no #RGB, #RRGGBB or rgb() colour");
    return FileResult::Success();
}

}  // namespace PaletteReaders
