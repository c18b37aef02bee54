#pragma once
#include "FileResult.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A JSON document in memory, for the design-token files. Members keep their
// order; a duplicate key keeps its first value (the later one is ignored).
// The parser nests at most 64 levels and names the line and column of
// anything it cannot read.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // An object's keys, and their values at the same places (two lists, since a
    // list of pairs cannot hold this type before it is complete).
    std::vector<std::string> keys;
    std::vector<JsonValue> values;

    // The member of that key, or nullptr (also for anything but an object).
    const JsonValue* Member(std::string_view key) const;
};

FileResult ParseJson(std::string_view text, JsonValue& value);

// Reads JSON text a token at a time, for a reader that checks a document's
// shape as it goes instead of holding the whole of it as values (ParseJson is
// built on it). Every call first passes over white space; a call that fails
// keeps the first reason, which Failure() gives with its line and column.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) { }

    // Whether the next character is `c`, or begins a number (nothing is read).
    bool Peek(char c);
    bool PeekNumber();
    // Reads the character `c`, or fails with "expected 'c'".
    bool Expect(char c);
    // A string, its escapes decoded into UTF-8.
    bool String(std::string& out);
    bool Number(double& out);
    // Any value, as ParseJson keeps it, nested at most `depth` levels below the
    // 64 a document may have.
    bool Value(JsonValue& out, int depth = 0);
    bool AtEnd();
    // Records `why` unless a reason is already kept; always false.
    bool Fail(std::string why);
    FileResult Failure() const;

private:
    void SkipSpace();
    bool Literal(std::string_view word);
    bool Object(JsonValue& v, int depth);
    bool Array(JsonValue& v, int depth);
    bool Hex4(uint32_t& unit);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t failedAt_ = 0;
    std::string why_;
};

// A string as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view text);
