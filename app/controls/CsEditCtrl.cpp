/*
 * A one-line field that filters each typed, pasted or deleted character by its kind bits and sends
 * CSN_EDIT_CHANGED with the field's value after each accepted change. OnFieldKey routes every key:
 * Tab walks the tab group, read-only fields swallow edits, Backspace and Delete edit through
 * DefaultKey, and printable characters go one by one to TypeChar. previous_ holds the last
 * accepted text, saved on focus, in SetMax and before each numeric edit, so a refused character or
 * a field left empty can be restored.
 */
#include "CsEditCtrl.h"

#include <algorithm>
#include <climits>

#include "ControlMessages.h"
#include "ui/Desktop.h"
#include "ui/TabOrder.h"

CsEditCtrl::CsEditCtrl() = default;

CsEditCtrl::~CsEditCtrl() { group_.Leave(this); }

bool CsEditCtrl::Create(const ui::Rect& rect, ui::Window* parent, uint32_t style, int kind, int limit)
{
    kind_ = kind;
    limit_ = limit;
    if (!EditField::Create(rect, parent, style, "CsEditCtrl"))
        return false;
    if (limit > 0)
        SetMaxLength(limit);
    SetText("0");
    group_.Join(this, kind & kTabMember, kind & kTabEnd);
    ui::SetTabStop(*this);
    return true;
}

void CsEditCtrl::SetMax(int value)
{
    max_ = value;
    previous_ = GetText();
}

// Example: "  -12ab" skips the blanks, reads the sign and 12, stops at 'a' and gives -12. A digit
// run past INT_MAX saturates, so a long negative run gives INT_MIN and a long positive one
// INT_MAX.
int CsEditCtrl::LeadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            value = INT_MAX + 1LL;  // saturate; the sign decides below
    }
    if (negative)
        value = -value;
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

void CsEditCtrl::TypeChar(char c)
{
    const bool numeric = kind_ & kNumeric, hex = kind_ & kHex;
    if (numeric) {
        const bool decimal = kind_ & kDecimal;
        const bool point = decimal && c == '.' && GetText().find('.') == std::string::npos;
        // A decimal field takes one point and never a minus sign; a field limited to 3 characters
        // never takes a minus either.
        if (!((c >= '0' && c <= '9') || point || (c == '-' && limit_ != 3 && !decimal)))
            return;
        previous_ = GetText();
        const int cursor = CursorPosition();
        Insert(std::string(1, c));
        const int value = LeadingInteger(GetText());
        // Example: with maximum 255 and the text "25" with the cursor at its end, typing 6 gives
        // 256, which is refused, and "25" and the cursor come back.
        if (value > max_ || (limit_ != 3 && value < -100)) {
            SetText(previous_);
            SetCursorPosition(cursor);
            return;
        }
        Changed(value);
    } else if (hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return;
        Insert(std::string(1, c));
        Changed(0);
    } else {
        Insert(std::string(1, c));
    }
}

bool CsEditCtrl::OnFieldKey(const FieldKey& key)
{
    const bool numeric = kind_ & kNumeric, hex = kind_ & kHex;
    // A true result keeps the key from the field's own handling; Enter passes through only for
    // kEnter fields.
    if (key.vk == ui::VK_RETURN)
        return !(kind_ & kEnter);
    if (key.vk == ui::VK_TAB) {
        // On through the tab group; from its last member (or backwards) on
        // to the window's next control.
        const std::vector<CsEditCtrl*> members = group_.Members();
        for (size_t i = 0; i + 1 < members.size() && !key.mods.shift; ++i)
            if (members[i] == this) {
                CsEditCtrl* next = members[i + 1];
                next->SetFocus();
                next->SetSel(0, -1);
                return true;
            }
        ui::MoveFocus(*this, !key.mods.shift);
        return true;
    }
    // A read-only field (one that shows a value) lets only moving, selecting
    // and copying through.
    if (IsReadOnly())
        return key.paste || key.vk == ui::VK_BACK || key.vk == ui::VK_DELETE ||
            (!key.text.empty() && (unsigned char)key.text[0] >= 0x20);
    if (key.vk == ui::VK_BACK || key.vk == ui::VK_DELETE) {
        if (numeric)
            previous_ = GetText();
        DefaultKey();
        if (numeric)
            Changed(LeadingInteger(GetText()));
        else if (hex)
            Changed(0);
        return true;
    }
    if (key.paste) {
        // Pasted text passes the filter one character at a time.
        for (char ch : ui::ClipboardText())
            if ((unsigned char)ch < 0x80 && (unsigned char)ch >= 0x20)
                TypeChar(ch);
        return true;
    }
    const std::string& text = key.text;
    if (text.size() == 1 && (unsigned char)text[0] >= 0x20 && text[0] != 0x7F) {
        TypeChar(text[0]);
        return true;
    }
    // Any other printable text never reaches a numeric or hexadecimal field.
    return !text.empty() && (unsigned char)text[0] >= 0x80 && (numeric || hex);
}

void CsEditCtrl::Changed(int value) { NotifyParent(CSN_EDIT_CHANGED, value); }

void CsEditCtrl::OnSetFocus() { previous_ = GetText(); }

void CsEditCtrl::OnKillFocus()
{
    // Only a numeric or hexadecimal field left empty is refilled, with the last text saved in
    // previous_, and the parent is told that value.
    if (!(kind_ & (kNumeric | kHex)) || !GetText().empty())
        return;
    SetText(previous_);
    Changed(LeadingInteger(previous_));
}
