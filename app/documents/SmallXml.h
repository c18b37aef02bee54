#pragma once
#include "FileResult.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The tags of a small XML document, in order, for the palette formats stored
// as XML: element names with their attributes (entities resolved); text,
// comments, processing instructions and declarations are skipped. The reader
// checks that every end tag closes the element that is open and that the
// document ends with none open; on failure it names the line.
struct XmlTag {
    enum class Kind { Start, End, Empty };
    Kind kind = Kind::Start;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    int line = 1;
    int depth = 0;  // of the element: 0 for the root

    // The attribute's value, or `fallback` when the tag has none of that name.
    std::string Attribute(std::string_view key, std::string fallback = {}) const;
    bool Has(std::string_view key) const;
};

FileResult ReadXmlTags(std::string_view text, std::vector<XmlTag>& tags);

// The document as UTF-8: converted from Latin-1 when its declaration names
// that encoding (ISO-8859-1, Latin1), otherwise the bytes as they are.
std::string XmlAsUtf8(std::string_view text);

// Text made safe for an attribute value or element content: well-formed
// UTF-8 (a stray byte becomes U+FFFD) without the characters XML forbids.
std::string XmlEscape(std::string_view text);
