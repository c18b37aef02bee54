#pragma once
// CsColorFields: the seventeen colour fields (H S V, L a b, R G B, C M Y K,
// hex and OKLCH) laid out on a parent window, in one tab group. The rules (texts of a
// colour, colour of typed texts) are ColorFieldRules'; this class places the
// fields, writes their texts, paints their letters and tells the parent which
// group a CSN_EDIT_CHANGED came from. Read-only fields show a colour that is
// changed elsewhere: their text can be selected and copied, not typed over.
#include <cstdint>

#include "ColorFieldRules.h"
#include "CsEditCtrl.h"
#include "ui/DeviceContext.h"

class CsColorFields {
public:
    // Creates the fields on `parent`, the H field's top-left corner at
    // `origin` in the parent's client pixels. The OKLCH fields make a row of
    // their own, under the hex field unless `oklchRow` places its first field.
    bool Create(ui::Window* parent, ui::Point origin, bool readOnly = false, ui::Point oklchRow = kUnderHex);
    // Writes the texts; the fields of `keepGroup` keep what the user typed.
    void Show(const colorfields::Texts& texts, int keepGroup = colorfields::kNoGroup);
    colorfields::Texts CurrentTexts() const;
    // The group of the field that sent a notification, or -1 for none of them.
    int GroupOf(ui::WPARAM sender) const;
    // The fields' letters, right-aligned left of each field.
    void PaintLabels(ui::DeviceContext& dc, ui::Colour ink) const;
    CsEditCtrl& Field(int field) { return fields_[field]; }
    // Where a field sits for a given origin (and OKLCH row).
    static ui::Rect FieldRect(ui::Point origin, int field, ui::Point oklchRow = kUnderHex);
    // Where a field's letters (the OKLCH row's caption) are painted; empty
    // for the OKLCH fields after the first.
    static ui::Rect LabelRect(ui::Point origin, int field, ui::Point oklchRow = kUnderHex);
    static constexpr ui::Point kUnderHex{-1, -1};

private:
    CsEditCtrl fields_[colorfields::kFieldCount];
    ui::Point origin_{0, 0};
    ui::Point oklchRow_ = kUnderHex;
};
