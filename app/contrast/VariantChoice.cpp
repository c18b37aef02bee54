/*
 * Builds the rows of the variant list from DistinguishableVariants, gives each a line saying what
 * changed, and maps clicks in the list's own pixels to rows and rows to a FavoriteScheme to load.
 * The rows are made once in the constructor; Height, RowAt and Pick only read them.
 */
#include "VariantChoice.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh"};

// i is 0-based: 0 gives "first", 6 "seventh", and 7 falls back to "8th".
std::string Ordinal(int i) { return i >= 0 && i < 7 ? kOrdinals[i] : std::to_string(i + 1) + "th"; }

}  // namespace

VariantChoice::VariantChoice(const uint32_t* colors, int count, const VisionSimulator& sim, std::string schemeName)
    : schemeName_(std::move(schemeName))
{
    count = std::clamp(count, 0, FavoriteScheme::kMaxColors);
    for (SchemeVariant& v : DistinguishableVariants(colors, count, sim))
        rows_.push_back({RowText(v), std::move(v.colors)});
}

std::string VariantChoice::RowText(const SchemeVariant& v)
{
    // A turned variant is described by its turn alone, with the sign always written: "turned +5°"
    // or "turned -5°".
    if (v.turn != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "turned %+d\xC2\xB0", v.turn);
        return text;
    }
    // Colours in their order in the scheme, the first one named as a colour.
    std::vector<std::pair<int, const char*>> moved;
    for (int i : v.lighter) moved.push_back({i, "lighter"});
    for (int i : v.darker) moved.push_back({i, "darker"});
    // Sorting by index interleaves both kinds: lighter {0} and darker {1} at 5 read "first colour
    // 5 % lighter, second 5 % darker".
    std::sort(moved.begin(), moved.end());
    std::string text;
    for (const auto& [i, way] : moved) {
        text += text.empty() ? Ordinal(i) + " colour " : ", " + Ordinal(i) + " ";
        text += std::to_string(v.lightnessPercent) + " % " + way;
    }
    // With no turn and no moved colour, the variant's own text is used.
    return text.empty() ? v.what : text;
}

// At least one row, so the empty list has room for its one line: no rows give 28 pixels, three
// rows 68.
int VariantChoice::Height() const { return 2 * kMargin + kRowHeight * std::max<int>(1, int(rows_.size())); }

int VariantChoice::RowAt(int y) const
{
    if (y < kMargin)
        return -1;
    // y 4..23 is row 0 and 24..43 row 1; y past the last row gives -1.
    const int row = (y - kMargin) / kRowHeight;
    return row < int(rows_.size()) ? row : -1;
}

std::optional<FavoriteScheme> VariantChoice::Pick(int row) const
{
    if (row < 0 || row >= int(rows_.size()))
        return std::nullopt;
    const Row& r = rows_[size_t(row)];
    FavoriteScheme scheme;
    scheme.count = int(r.colors.size());
    std::copy(r.colors.begin(), r.colors.end(), scheme.colors.begin());
    // A long change text may not leave the old name room; the name still fits the file.
    scheme.name =
        FitToBytes(schemeName_.empty() ? r.text : FitName(schemeName_, ", " + r.text), FavoriteScheme::kMaxNameBytes);
    return scheme;
}
