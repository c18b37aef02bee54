#pragma once
// ContrastMatrix: the WCAG 2.x contrast ratio of every pair of a scheme's
// colours (0x00BBGGRR), with white and black added as the last two rows, and
// the pass marks of each pair; beside it the APCA lightness contrast Lc of
// the row's colour as text on the column's colour as background. The WCAG
// matrix is symmetric with 1:1 on the diagonal; APCA is not (its sign says
// which is lighter, its size differs with polarity) and is 0 on the diagonal.
#include <cstdint>
#include <string>
#include <vector>

#include "Wcag.h"

class ContrastMatrix {
public:
    ContrastMatrix(const uint32_t* colors, int count);

    int Size() const { return static_cast<int>(colors_.size()); }
    uint32_t Color(int i) const { return colors_[i]; }
    double Ratio(int i, int j) const { return ratios_[i * Size() + j]; }
    WcagMarks Marks(int i, int j) const { return WcagMarksOf(Ratio(i, j)); }
    // "4.48 AA-large": the rounded ratio and the highest marks, shortly
    // ("AAA", "AA", "AA-large" or "-").
    std::string CellText(int i, int j) const;
    double Apca(int i, int j) const { return apca_[i * Size() + j]; }
    // "Lc 63.1", "Lc -107.9": one decimal, the sign kept.
    std::string ApcaCellText(int i, int j) const;
    // The whole matrix as text, a header line of #RRGGBB names, then a line
    // per colour; then the APCA matrix the same way under its own title.
    std::string Text() const;

private:
    std::vector<uint32_t> colors_;
    std::vector<double> ratios_;
    std::vector<double> apca_;
};

// "#RRGGBB" of a colour 0x00BBGGRR.
std::string HexName(uint32_t color);
