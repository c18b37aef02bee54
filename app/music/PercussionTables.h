/*
 * Holds one fixed RGB triple per percussion key as compile-time constants and defines no lookup of
 * its own, so callers index kPercussionColors directly and must keep the note within
 * kFirstPercussionNote..kLastPercussionNote themselves.
 */
#pragma once
// Colours of the General MIDI percussion keys 35..81 (acoustic bass drum to open
// triangle), the program's own palette for drum voices.
#include <array>
#include <cstdint>

struct PercussionColor {
    uint8_t red, green, blue;
};

constexpr int kFirstPercussionNote = 35;
constexpr int kLastPercussionNote = 81;

// Indexed by note minus kFirstPercussionNote, so note 38 reads entry 3; the size, 81 - 35 + 1 =
// 47, equals the number of rows listed, so every key in range has a colour.
constexpr std::array<PercussionColor, kLastPercussionNote - kFirstPercussionNote + 1> kPercussionColors{{
    {85, 109, 105},
    {0, 124, 92},
    {111, 109, 231},
    {139, 105, 136},
    {154, 138, 121},
    {110, 89, 121},
    {121, 69, 151},
    {185, 143, 146},
    {125, 115, 137},
    {165, 145, 174},
    {176, 132, 117},
    {173, 131, 170},
    {103, 71, 153},
    {105, 161, 152},
    {176, 150, 168},
    {126, 112, 100},
    {179, 149, 177},
    {164, 110, 150},
    {160, 146, 150},
    {209, 193, 151},
    {173, 148, 186},
    {155, 126, 185},
    {154, 153, 181},
    {118, 129, 208},
    {162, 161, 164},
    {156, 112, 147},
    {91, 104, 148},
    {134, 104, 137},
    {125, 76, 40},
    {83, 53, 105},
    {137, 134, 100},
    {159, 72, 125},
    {152, 181, 186},
    {205, 127, 172},
    {232, 98, 122},
    {255, 71, 178},
    {227, 153, 107},
    {242, 115, 158},
    {153, 150, 133},
    {142, 156, 108},
    {71, 171, 217},
    {172, 86, 151},
    {145, 141, 108},
    {114, 158, 80},
    {134, 6, 158},
    {211, 164, 121},
    {213, 169, 136},
}};
