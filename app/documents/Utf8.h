#pragma once
// UTF-8 for the palette readers and writers: names meet the program in
// UTF-16 (swatch files), as escapes (JSON, XML) or as raw bytes of unknown
// encoding (text palettes, file names), and leave it in formats that accept
// only well-formed text.
#include <cstdint>
#include <string>
#include <string_view>

// One code point written as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp);

// Decodes the code point at `at` and moves past it. A byte that starts no
// well-formed sequence (a stray continuation, an overlong form, a surrogate,
// a value past U+10FFFF, a cut sequence) gives false and moves one byte.
bool NextUtf8(std::string_view text, std::size_t& at, uint32_t& cp);

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// The text when it is well-formed UTF-8; otherwise its stray bytes read as
// Latin-1, as file names from older systems are written.
std::string Utf8OrLatin1(std::string_view text);

// UTF-8 to UTF-16 code units; a byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
