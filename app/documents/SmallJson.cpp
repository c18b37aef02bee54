/*
 * Parses and writes JSON text. JsonReader walks a string_view with a single position, `pos_`.
 * Value looks at the next character and hands off to Object, Array, String, Literal or Number,
 * each of which consumes what it recognises. Object and Array call Value again with depth + 1.
 * Every failure goes through Fail, which keeps only the first reason and its offset; Failure later
 * turns that offset into a line and column. ParseJson builds a JsonValue and demands that nothing
 * but white space follows. JsonQuote goes the other way, producing a quoted literal.
 */
#include "SmallJson.h"
#include "Utf8.h"

#include <charconv>
#include <cstdint>
#include <set>

namespace {

// Depth 0 is the top-level value, so a value at depth 65 is refused.
constexpr int kMaxDepth = 64;

}  // namespace

FileResult JsonReader::Failure() const
{
    int line = 1, column = 1;
    for (std::size_t i = 0; i < failedAt_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return FileResult::Failure("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why_);
}

bool JsonReader::Fail(std::string why)
{
    // Callers return Fail's false straight up the recursion, and outer frames may call Fail again;
    // keeping only the first reason reports the innermost cause at its own position.
    if (why_.empty()) {
        why_ = std::move(why);
        failedAt_ = pos_;
    }
    return false;
}

void JsonReader::SkipSpace()
{
    while (pos_ < text_.size() &&
        (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
        ++pos_;
}

bool JsonReader::Literal(std::string_view word)
{
    // substr clips at the end of the text, so a cut-off "tru" also fails here instead of reading
    // past the end.
    if (text_.substr(pos_, word.size()) != word)
        return Fail("unknown word");
    pos_ += word.size();
    return true;
}

bool JsonReader::Value(JsonValue& v, int depth)
{
    SkipSpace();
    // Checked before anything is consumed, so the reported position is where the too-deep value
    // starts.
    if (depth > kMaxDepth)
        return Fail("nested too deeply");
    if (pos_ >= text_.size())
        return Fail("the document ends where a value should be");
    switch (text_[pos_]) {
    case '{': v.kind = JsonValue::Kind::Object; return Object(v, depth);
    case '[': v.kind = JsonValue::Kind::Array; return Array(v, depth);
    case '"': v.kind = JsonValue::Kind::String; return String(v.text);
    case 't':
        v.kind = JsonValue::Kind::Bool;
        // Set before the spelling is checked; if Literal then fails, the whole parse fails, so the
        // value is discarded.
        v.boolean = true;
        return Literal("true");
    case 'f': v.kind = JsonValue::Kind::Bool; return Literal("false");
    case 'n': v.kind = JsonValue::Kind::Null; return Literal("null");
    // Any other first character is tried as a number, so a stray character is reported by Number
    // as "unexpected character".
    default: v.kind = JsonValue::Kind::Number; return Number(v.number);
    }
}

bool JsonReader::Object(JsonValue& v, int depth)
{
    // The caller has already seen the opening brace; this only steps over it.
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        return true;
    }
    std::set<std::string> seen;
    for (;;) {
        SkipSpace();
        // After a comma a key is required, so a trailing comma such as {"a":1,} fails here.
        if (pos_ >= text_.size() || text_[pos_] != '"')
            return Fail("expected a key in quotes");
        std::string key;
        if (!String(key))
            return false;
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] != ':')
            return Fail("expected ':' after a key");
        ++pos_;
        SkipSpace();
        JsonValue member;
        if (!Value(member, depth + 1))
            return false;
        // A repeated key's value is still parsed, so it must be valid JSON, but only the first
        // value is kept.
        if (seen.insert(key).second) {
            v.keys.push_back(std::move(key));
            v.values.push_back(std::move(member));
        }
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        return Fail("expected ',' or '}'");
    }
}

bool JsonReader::Array(JsonValue& v, int depth)
{
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        return true;
    }
    for (;;) {
        SkipSpace();
        JsonValue item;
        // A trailing comma such as [1,] reaches Value at ']' and fails as a number.
        if (!Value(item, depth + 1))
            return false;
        v.items.push_back(std::move(item));
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        return Fail("expected ',' or ']'");
    }
}

bool JsonReader::Hex4(uint32_t& unit)
{
    if (pos_ + 4 > text_.size())
        return Fail("a \\u escape is cut short");
    unit = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = text_[pos_++];
        const int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'         ? c - 'a' + 10
            : c >= 'A' && c <= 'F'         ? c - 'A' + 10
                                           : -1;
        if (d < 0)
            return Fail("a \\u escape with a non-hex digit");
        // For example "00e9" gives ((0×16 + 0)×16 + 14)×16 + 9 = 233.
        unit = unit * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

bool JsonReader::String(std::string& out)
{
    if (!Peek('"'))
        return Fail("expected a string");
    ++pos_;
    out.clear();
    while (pos_ < text_.size()) {
        const char c = text_[pos_++];
        if (c == '"')
            return true;
        // Raw bytes below 0x20 must be escaped inside a JSON string, so they are refused here;
        // bytes of 0x80 and above are copied as they are.
        if (static_cast<unsigned char>(c) < 0x20)
            return Fail("a control character inside a string");
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (pos_ >= text_.size())
            break;
        const char e = text_[pos_++];
        switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
            uint32_t cp = 0;
            if (!Hex4(cp))
                return false;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                uint32_t low = 0;
                if (text_.substr(pos_, 2) != "\\u")
                    return Fail("a lone surrogate");
                pos_ += 2;
                if (!Hex4(low))
                    return false;
                if (low < 0xDC00 || low > 0xDFFF)
                    return Fail("a lone surrogate");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                return Fail("a lone surrogate");
            }
            AppendUtf8(out, cp);
            break;
        }
        default: return Fail("an unknown escape");
        }
    }
    return Fail("a string is never closed");
}

bool JsonReader::Number(double& out)
{
    SkipSpace();
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-')
        ++pos_;
    const std::size_t digits = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    if (pos_ == digits)
        return Fail("unexpected character");
    // Requires the JSON shape: optional minus, digits, then an optional point with digits and an
    // optional exponent with digits; a leading '+' or a bare ".5" fails.
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        const std::size_t fraction = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        if (pos_ == fraction)
            return Fail("a number without digits after its point");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        const std::size_t exponent = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        if (pos_ == exponent)
            return Fail("a number without digits in its exponent");
    }
    // from_chars parses exactly the span checked above; it reports an error for magnitudes such as
    // 1e999 that do not fit a double.
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, out);
    if (error != std::errc() || end != text_.data() + pos_)
        return Fail("a number out of range");
    return true;
}

bool JsonReader::Peek(char c)
{
    SkipSpace();
    return pos_ < text_.size() && text_[pos_] == c;
}

bool JsonReader::PeekNumber()
{
    SkipSpace();
    // Looks only at the first character; Number still checks the whole form.
    return pos_ < text_.size() && (text_[pos_] == '-' || (text_[pos_] >= '0' && text_[pos_] <= '9'));
}

bool JsonReader::Expect(char c)
{
    if (!Peek(c))
        return Fail(std::string("expected '") + c + "'");
    ++pos_;
    return true;
}

bool JsonReader::AtEnd()
{
    SkipSpace();
    // Skips trailing white space, so a document followed only by spaces or newlines counts as
    // ending.
    return pos_ == text_.size();
}

const JsonValue* JsonValue::Member(std::string_view key) const
{
    if (kind != Kind::Object)
        return nullptr;
    // A linear search; because Object drops repeated keys, the first match is the only one.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return &values[i];
    return nullptr;
}

FileResult ParseJson(std::string_view text, JsonValue& value)
{
    JsonValue parsed;
    JsonReader reader(text);
    // Fail returns false, so `!reader.Fail(...)` is true and the trailing-text reason is recorded,
    // unless an earlier one is already kept.
    if (!reader.Value(parsed) || (!reader.AtEnd() && !reader.Fail("text after the document")))
        return reader.Failure();
    // `value` is assigned only after a full, successful parse.
    value = std::move(parsed);
    return FileResult::Success();
}

std::string JsonQuote(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        uint32_t cp = 0;
        // JSON text is UTF-8: a stray byte would make the whole file unreadable.
        if (!NextUtf8(text, at, cp)) {
            AppendUtf8(out, 0xFFFD);
            continue;
        }
        if (cp == '"' || cp == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(kHex[cp >> 4]);
            out.push_back(kHex[cp & 0xF]);
        } else if (cp != 0xFFFE && cp != 0xFFFF) {  // not characters; some readers refuse them
            // Copies the character's original UTF-8 bytes, so valid text passes through byte for
            // byte.
            out.append(text.substr(start, at - start));
        }
    }
    return out + "\"";
}
