#include "ui/EditField.h"
#include "ui/KeysQt.h"
#include "ui/TabOrder.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

namespace {

QString Css(Colour c) { return QString("rgb(%1,%2,%3)").arg(RedOf(c)).arg(GreenOf(c)).arg(BlueOf(c)); }

// The field's keys: modifiers alone and function keys are left to the field.
int KeyCode(int qtKey)
{
    const int vk = VirtualKeyOf(qtKey);
    const bool modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
    return modifier || (vk >= VK_F1 && vk <= VK_F12) ? 0 : vk;
}

}  // namespace

// The toolkit line edit inside the field.
class LineEditWidget : public QLineEdit {
public:
    LineEditWidget(EditField* owner, QWidget* parent) : QLineEdit(parent), owner_(owner)
    {
        setContextMenuPolicy(Qt::NoContextMenu);
        setFocusPolicy(Qt::StrongFocus);
        setFrame(false);
    }
    // Deleted with its parent window's widgets (a parent destroyed before the
    // field): the field must not reach it afterwards.
    ~LineEditWidget() override
    {
        if (owner_)
            owner_->line_ = nullptr;
    }
    void Detach() { owner_ = nullptr; }
    void DefaultKey()
    {
        if (current_)
            QLineEdit::keyPressEvent(current_);
    }

protected:
    // Tab belongs to the field's keys, not to the toolkit's focus chain.
    bool focusNextPrevChild(bool) override { return false; }
    // Undo and redo keys belong to the field only while it has typing of its
    // own to take back or give again; otherwise they reach the window's
    // commands (a fill in the preview, say) as if no field had the focus.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if ((k->matches(QKeySequence::Undo) && !isUndoAvailable()) ||
                (k->matches(QKeySequence::Redo) && !isRedoAvailable())) {
                e->ignore();
                return false;
            }
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!owner_)
            return QLineEdit::keyPressEvent(e);
        const Qt::KeyboardModifiers m = e->modifiers();
        EditField::FieldKey key;
        key.vk = KeyCode(e->key());
        key.paste = e->matches(QKeySequence::Paste);
        key.text = key.paste ? std::string() : e->text().toStdString();
        key.mods = {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
        current_ = e;
        const bool used = owner_->OnFieldKey(key);
        current_ = nullptr;
        if (!used && key.vk == VK_TAB && !key.mods.ctrl && !key.mods.alt) {
            MoveFocus(*owner_, !(key.mods.shift || e->key() == Qt::Key_Backtab));
            return;
        }
        if (!used && !key.paste)
            QLineEdit::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (owner_)
            owner_->DispatchFocus(true);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (owner_ && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            owner_->DispatchFocus(false);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::MiddleButton)
            return;
        if (hasSelectedText()) {
            deselect();
            return;
        }
        QLineEdit::mousePressEvent(e);
    }

private:
    EditField* owner_;
    QKeyEvent* current_ = nullptr;
};

EditField::EditField() = default;

EditField::~EditField()
{
    if (line_)
        line_->Detach();
}

bool EditField::Create(const Rect& rect, Window* parent, uint32_t style, const std::string& name)
{
    if (!Window::Create(rect, parent, style, name))
        return false;
    line_ = new LineEditWidget(this, Widget());
    line_->setGeometry(0, 0, rect.Width(), rect.Height());
    // A toolkit child added to a widget already on screen stays hidden until
    // shown; a field opened over a visible window (a rename in place) must show.
    line_->show();
    SetFieldStyle(FieldStyle());
    SetKeyTarget(line_);
    Widget()->setFocusProxy(line_);
    SetTabStop(*this);
    return true;
}

void EditField::SetFieldStyle(const FieldStyle& style)
{
    if (!line_)
        return;
    QFont font;
    font.setFamilies({QString::fromStdString(style.face), "Liberation Sans", "DejaVu Sans"});
    font.setPixelSize(style.fontPixels);
    line_->setFont(font);
    line_->setStyleSheet(QString("QLineEdit{background:%1;color:%2;border:1px solid %3;border-radius:%4px;"
                                 "padding:0 %5px;selection-background-color:%6;}"
                                 "QLineEdit:focus{border-color:%7;}")
                             .arg(Css(style.background), Css(style.text), Css(style.border))
                             .arg(style.radius)
                             .arg(style.padding)
                             .arg(Css(style.selection), Css(style.focusBorder)));
}

void EditField::SetTip(const std::string& text)
{
    if (line_)
        line_->setToolTip(QString::fromStdString(text));
}

std::string EditField::Tip() const { return line_ ? line_->toolTip().toStdString() : std::string(); }

void EditField::SetMaxLength(int characters)
{
    if (line_)
        line_->setMaxLength(characters);
}

void EditField::SetReadOnly(bool readOnly)
{
    if (line_)
        line_->setReadOnly(readOnly);
}

bool EditField::IsReadOnly() const { return line_ && line_->isReadOnly(); }

void EditField::SetText(const std::string& text)
{
    if (line_)
        line_->setText(QString::fromStdString(text));
}

std::string EditField::Text() const { return line_ ? line_->text().toStdString() : std::string(); }

void EditField::SetSel(int start, int end)
{
    if (!line_)
        return;
    if (end < 0)
        end = int(line_->text().size());
    line_->setSelection(start, end - start);
}

bool EditField::HasSelection() const { return line_ && line_->hasSelectedText(); }
int EditField::CursorPosition() const { return line_ ? line_->cursorPosition() : 0; }

void EditField::SetCursorPosition(int position)
{
    if (line_)
        line_->setCursorPosition(position);
}

void EditField::Insert(const std::string& text)
{
    if (line_ && !line_->isReadOnly())
        line_->insert(QString::fromStdString(text));
}

void EditField::DefaultKey()
{
    if (line_)
        line_->DefaultKey();
}

}  // namespace ui
