#pragma once
#include "FileResult.h"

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

// A string as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view text);
