#pragma once
// EditField: a one-line text field drawn by the toolkit, in the program's
// colours. Every key reaches OnFieldKey first, which may use it or leave it
// to the field's own editing (DefaultKey runs that editing at once). So that
// nothing enters the field past OnFieldKey, the field has no context menu,
// ignores the middle button (selection paste) and reports a paste key as a
// paste instead of inserting the clipboard. A click while text is selected
// only clears the selection. Texts are UTF-8; positions count characters.
#include <string>

#include "ui/Window.h"

class QLineEdit;

namespace ui {

class LineEditWidget;

struct FieldStyle {
    std::string face = "Liberation Sans";
    int fontPixels = 12;
    Colour background = Rgb(250, 250, 250);
    Colour text = Rgb(51, 51, 51);
    Colour border = Rgb(160, 160, 160);
    Colour focusBorder = Rgb(30, 60, 150);
    Colour selection = Rgb(30, 60, 150);
    int radius = 3;
    int padding = 2;
};

class EditField : public Window {
public:
    EditField();
    ~EditField() override;
    bool Create(const Rect& rect, Window* parent, uint32_t style, const std::string& name = "EditField");

    void SetFieldStyle(const FieldStyle& style);
    void SetMaxLength(int characters);
    // The toolkit's tip shown while the pointer rests on the field.
    void SetTip(const std::string& text);
    std::string Tip() const;
    // A read-only field shows its text, which can be selected and copied, and
    // takes no typing, pasting, cutting or deleting.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    void SetText(const std::string& text);
    std::string Text() const;
    void SetSel(int start, int end);  // end -1: to the end
    bool HasSelection() const;
    int CursorPosition() const;
    void SetCursorPosition(int position);
    // Inserts at the cursor, replacing the selection.
    void Insert(const std::string& text);

    struct FieldKey {
        int vk = 0;          // a VK_ code, a letter or digit, or 0
        std::string text;    // what the key types (UTF-8), empty for a paste
        bool paste = false;  // the desktop's paste key
        Modifiers mods;
    };

protected:
    // Return true when the key was used; false leaves it to the field.
    virtual bool OnFieldKey(const FieldKey& /*key*/) { return false; }
    // Within OnFieldKey: the field's own editing of the key being handled.
    void DefaultKey();

private:
    friend class LineEditWidget;
    LineEditWidget* line_ = nullptr;
};

}  // namespace ui
