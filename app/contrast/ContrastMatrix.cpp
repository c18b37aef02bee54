/*
 * Builds the scheme's contrast tables once, at construction, and formats them as text. The colours
 * are copied with their top byte masked, white and black are appended, and both the WCAG ratio and
 * the APCA Lc are computed for every ordered pair. Later queries only index the flat n×n arrays by
 * i * n + j.
 */
#include "ContrastMatrix.h"

#include <cmath>
#include <cstdio>

ContrastMatrix::ContrastMatrix(const uint32_t* colors, int count)
{
    for (int i = 0; i < count; ++i) colors_.push_back(colors[i] & 0xFFFFFF);
    // Size() is therefore count + 2; the last two rows and columns are white, then black.
    colors_.push_back(0xFFFFFF);
    colors_.push_back(0x000000);
    const int n = Size();
    ratios_.resize(size_t(n) * size_t(n));
    apca_.resize(size_t(n) * size_t(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            ratios_[i * n + j] = WcagContrastRatio(colors_[i], colors_[j]);
            apca_[i * n + j] = ApcaLc(colors_[i], colors_[j]);
        }
}

std::string ContrastMatrix::CellText(int i, int j) const
{
    const WcagMarks m = Marks(i, j);
    const char* marks = m.aaaNormal ? "AAA" : m.aaNormal ? "AA" : m.aaLarge ? "AA-large" : "-";
    char text[32];
    // Rounds half up to two decimals before printing: for example 4.476 becomes 447.6 + 0.5, is
    // floored to 448 and is printed as 4.48.
    std::snprintf(text, sizeof text, "%.2f %s", std::floor(Ratio(i, j) * 100.0 + 0.5) / 100.0, marks);
    return text;
}

std::string ContrastMatrix::ApcaCellText(int i, int j) const
{
    const double lc = std::round(Apca(i, j) * 10.0) / 10.0;
    char text[32];
    // A small negative value such as -0.04 rounds to negative zero; the comparison prints it as
    // 0.0 rather than "-0.0".
    std::snprintf(text, sizeof text, "Lc %.1f", lc == 0 ? 0.0 : lc);
    return text;
}

std::string ContrastMatrix::Text() const
{
    // Takes the cell formatter as a member pointer, so the WCAG and APCA blocks share one header
    // and column layout.
    auto block = [this](std::string (ContrastMatrix::*cellText)(int, int) const) {
        std::string out = "       ";
        for (int j = 0; j < Size(); ++j) {
            char cell[24];
            std::snprintf(cell, sizeof cell, " %-13s", HexName(colors_[j]).c_str());
            out += cell;
        }
        while (out.back() == ' ') out.pop_back();
        out += '\n';
        for (int i = 0; i < Size(); ++i) {
            out += HexName(colors_[i]);
            for (int j = 0; j < Size(); ++j) {
                char cell[24];
                std::snprintf(cell, sizeof cell, " %-13s", (this->*cellText)(i, j).c_str());
                out += cell;
            }
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\n';
        }
        return out;
    };
    return block(&ContrastMatrix::CellText) + "\nAPCA: the row's colour as text on the column's colour\n" +
        block(&ContrastMatrix::ApcaCellText);
}

std::string HexName(uint32_t color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}
