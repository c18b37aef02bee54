#pragma once
// VariantChoice: the rules of the scheme panel's short list of variants that
// leave no pair confused under the chosen colour-vision simulation. It owns
// the rows (the variant's colours, 0x00BBGGRR, and a line saying what
// changed: "turned +5°", "first colour 5 % lighter, second 5 % darker"),
// hit-tests the list in its own pixels and says which scheme a click on a row
// loads: the variant's colours, named after the old scheme and the change.
// Without a confused pair, or when no near variant helps, there are no rows
// and nothing to pick.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DistinguishableFix.h"
#include "FavoriteScheme.h"
#include "VisionSimulation.h"

class VariantChoice {
public:
    // Pixels of the list: one row a variant, its colours as boxes, then its text.
    static constexpr int kRowHeight = 20, kBoxSize = 14, kBoxStep = 16, kMargin = 4, kWidth = 380;
    static constexpr const char* kNothingText = "No near variant tells every pair apart";

    struct Row {
        std::string text;
        std::vector<uint32_t> colors;
    };

    VariantChoice() = default;
    VariantChoice(const uint32_t* colors, int count, const VisionSimulator& sim, std::string schemeName);

    const std::vector<Row>& Rows() const { return rows_; }
    // The list's client height: the rows, or one line saying there are none.
    int Height() const;
    // The row under y in the list's client pixels; -1 for none.
    int RowAt(int y) const;
    // The scheme a click on `row` loads; nullopt outside the rows.
    std::optional<FavoriteScheme> Pick(int row) const;

    static std::string RowText(const SchemeVariant& variant);

private:
    std::vector<Row> rows_;
    std::string schemeName_;
};
