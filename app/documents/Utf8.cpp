/*
 * Converts between code points, UTF-8 and UTF-16 around one strict decoder, NextUtf8. On a bad
 * byte it returns that byte as the code point and moves one byte, so Repaired can either read it
 * as Latin-1, which is the same number, or replace it by U+FFFD. Utf16FromUtf8 always replaces it.
 */
#include "Utf8.h"

void AppendUtf8(std::string& out, uint32_t cp)
{
    // The branch follows the code point's range: U+00E9 gives 0xC3 (0xC0 | 0xE9 >> 6) and 0xA9
    // (0x80 | 0x29).
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool NextUtf8(std::string_view text, std::size_t& at, uint32_t& cp)
{
    const auto b = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give how many continuation bytes follow; at + extra reaching the
    // end means a cut sequence. The caller must keep at below text.size().
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
        cp = b;
        ++at;
        return false;
    }
    uint32_t value = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            cp = b;
            ++at;
            return false;
        }
        value = (value << 6) | (c & 0x3Fu);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // A value below the smallest for its length is an overlong form: C0 80 would decode to 0.
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        cp = b;
        ++at;
        return false;
    }
    cp = value;
    at += static_cast<std::size_t>(extra) + 1;
    return true;
}

namespace {

std::string Repaired(std::string_view text, bool latin1)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        uint32_t cp = 0;
        if (NextUtf8(text, at, cp))
            out.append(text.substr(start, at - start));
        else
            AppendUtf8(out, latin1 ? cp : 0xFFFD);
    }
    return out;
}

}  // namespace

std::string ValidUtf8(std::string_view text) { return Repaired(text, false); }

std::string Utf8OrLatin1(std::string_view text) { return Repaired(text, true); }

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    for (std::size_t at = 0; at < text.size();) {
        uint32_t cp = 0;
        if (!NextUtf8(text, at, cp))
            cp = 0xFFFD;
        // U+1F600 becomes 0xF600 after the subtraction, then 0xD83D (0xD800 + 0x3D) and 0xDE00
        // (0xDC00 + 0x200).
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}
