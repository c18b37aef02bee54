/*
 * Parses a strict, INI-like layout text into a map from section name to a map of key to value.
 * Open loads the whole file under a size cap and passes the text to Parse. Parse walks the text
 * one CR LF line at a time with a Cursor, reading values through ReadValue and ReadInteger. The
 * first error clears everything, so the result is all or nothing. Lookup answers from the stored
 * maps and returns a None value for a missing section or key.
 */
#include "LayoutIni.h"

#include <charconv>
#include <optional>
#include <set>

#include "SafeFile.h"

namespace {

// Size cap of 16 MiB passed to LoadWholeFile.
constexpr size_t kMaxLayoutBytes = 16u << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A cursor over one line (without its CR LF).
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    // Peek gives '\0' at the end, so the digit and name loops stop without separate bounds checks.
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(s[i])) ++i;
    }
    bool Eat(char c)
    {
        if (Peek() != c)
            return false;
        ++i;
        return true;
    }
};

enum class Number { Bad, Integer, Real, TooLarge };

// An integer with optional sign; sets `signedZero` when a zero carries a sign.
Number ReadInteger(Cursor& c, int32_t& value, bool& signedZero)
{
    const size_t start = c.i;
    const bool sign = c.Peek() == '+' || c.Peek() == '-';
    if (sign)
        ++c.i;
    const size_t digits = c.i;
    while (IsDigit(c.Peek())) ++c.i;
    if (c.i == digits)
        return Number::Bad;
    // std::from_chars rejects a leading '+', so it is stepped over, while a '-' is passed on.
    const char* first = c.s.data() + start + (c.s[start] == '+' ? 1 : 0);
    int64_t wide = 0;
    const auto [end, ec] = std::from_chars(first, c.s.data() + c.i, wide);
    // The digits are read into 64 bits so that out-of-range values are caught; "3000000000" gives
    // TooLarge, and so does a run of digits too long even for 64 bits. The cursor has already
    // moved past the digits, which ReadValue relies on.
    if (ec != std::errc() || end != c.s.data() + c.i || wide < INT32_MIN || wide > INT32_MAX) {
        return Number::TooLarge;
    }
    value = int32_t(wide);
    signedZero = sign && wide == 0;
    return Number::Integer;
}

struct Parsed {
    LayoutValue value;
    std::string error;
};

Parsed ReadValue(Cursor& c)
{
    Parsed out;
    if (c.Eat('(')) {
        // A rectangle is four integers separated by commas and closed by ')', with blanks allowed
        // around each item.
        int32_t items[4];
        for (int k = 0; k < 4; ++k) {
            c.SkipBlanks();
            bool signedZero = false;
            const Number n = ReadInteger(c, items[k], signedZero);
            if (n == Number::TooLarge)
                return {{}, "rectangle item does not fit in 32 bits"};
            if (n != Number::Integer)
                return {{}, "rectangle item is not an integer"};
            if (signedZero)
                return {{}, "rectangle item is a zero with a sign"};
            c.SkipBlanks();
            if (!c.Eat(k < 3 ? ',' : ')'))
                return {{}, k < 3 ? "rectangle needs four items" : "rectangle not closed"};
        }
        // An all-zero rectangle leaves the kind None.
        if (items[0] || items[1] || items[2] || items[3]) {
            out.value.kind = LayoutValue::Kind::Rectangle;
            out.value.rect = {items[0], items[1], items[2], items[3]};
        }
        return out;
    }
    int32_t integer = 0;
    bool signedZero = false;
    const Number n = ReadInteger(c, integer, signedZero);
    if (n == Number::Bad)
        return {{}, "value is not a number or rectangle"};
    // The TooLarge check comes after this point, so a huge integer part is still accepted as a
    // real, such as "99999999999.5".
    if (c.Eat('.')) {
        const size_t digits = c.i;
        while (IsDigit(c.Peek())) ++c.i;
        if (c.i == digits)
            return {{}, "real number without digits after the point"};
        c.Eat('f');
        return out;  // reals are accepted but not kept
    }
    if (n == Number::TooLarge)
        return {{}, "integer does not fit in 32 bits"};
    // The integer 1000 is stored as no value, like a missing key. A signed zero such as "-0" is
    // accepted here as 0.
    if (integer != 1000) {
        out.value.kind = LayoutValue::Kind::Integer;
        out.value.integer = integer;
    }
    return out;
}

}  // namespace

FileResult LayoutIni::Open(const char* path)
{
    sections_.clear();
    if (!path) {
        return FileResult::Failure("no layout path");
    }
    std::string text;
    if (FileResult r = LoadWholeFile(path, text, kMaxLayoutBytes); !r)
        return r;
    return Parse(text);
}

FileResult LayoutIni::Parse(std::string_view text)
{
    sections_.clear();
    std::map<std::string, LayoutValue>* current = nullptr;
    std::set<std::string> seenSections;
    bool inRepeatedSection = false;
    size_t lineNumber = 0;
    size_t start = 0;
    // Clearing on failure means a failed parse never leaves partial sections behind.
    auto fail = [&](const std::string& why) {
        sections_.clear();
        return FileResult::Failure("line " + std::to_string(lineNumber) + ": " + why);
    };
    for (size_t lf = text.find('\n', start); lf != std::string_view::npos; lf = text.find('\n', start)) {
        ++lineNumber;
        std::string_view line = text.substr(start, lf - start);
        start = lf + 1;
        // Every line must end in CR before its LF; a bare LF fails the file.
        if (line.empty() || line.back() != '\r')
            return fail("line does not end with CR LF");
        line.remove_suffix(1);
        Cursor c{line};
        c.SkipBlanks();
        if (c.AtEnd())
            continue;
        if (c.Peek() == '/') {
            if (c.s.substr(c.i, 2) != "//")
                return fail("single '/'");
            continue;
        }
        if (c.Eat('[')) {
            c.SkipBlanks();
            const size_t nameStart = c.i;
            while (IsAlnum(c.Peek())) ++c.i;
            const std::string name(line.substr(nameStart, c.i - nameStart));
            if (name.empty())
                return fail("empty section name");
            c.SkipBlanks();
            if (!c.Eat(']'))
                return fail("section name not closed by ']'");
            c.SkipBlanks();
            if (!c.AtEnd())
                return fail("text after the section");
            // For a repeated section, current points at the first occurrence's map, and its new
            // keys are still checked but not stored. For example, [A] x = 1 followed later by [A]
            // x = 2 keeps 1.
            inRepeatedSection = !seenSections.insert(name).second;
            current = &sections_[name];
            continue;
        }
        const size_t keyStart = c.i;
        while (IsAlnum(c.Peek()) || c.Peek() == '_') ++c.i;
        if (c.i == keyStart)
            return fail("line is not a section, key or comment");
        const std::string key(line.substr(keyStart, c.i - keyStart));
        c.SkipBlanks();
        if (!c.Eat('='))
            return fail("key without '='");
        c.SkipBlanks();
        Parsed parsed = ReadValue(c);
        if (!parsed.error.empty())
            return fail(parsed.error);
        c.SkipBlanks();
        if (!c.AtEnd())
            return fail("text after the value");
        // This is checked after the value, so a bad value before any section reports the value
        // error.
        if (!current)
            return fail("key before the first section");
        if (!inRepeatedSection)
            current->emplace(key, parsed.value);
    }
    return FileResult::Success();
}

LayoutValue LayoutIni::Lookup(const std::string& section, const std::string& key) const
{
    auto s = sections_.find(section);
    if (s == sections_.end())
        return {};
    auto k = s->second.find(key);
    return k == s->second.end() ? LayoutValue{} : k->second;
}
