/*
 * Shows message boxes and the open and save file dialogs, each answered by a hook held in a
 * function-local static when one is set and by Qt widgets otherwise. Filter strings are split into
 * FileFilter entries, turned into the toolkit's text, and read back for their extensions. For a
 * save, RunFileDialog loops: it runs the hook or the toolkit dialog, passes the typed path through
 * SaveChoiceFor, and asks through MessageBox before replacing a file. A "No" shows the dialog
 * again with the resolved path and filter already selected.
 */
#include "ui/Dialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "SafeFile.h"
#include "ui/Window.h"

namespace ui {
namespace {
MessageBoxHook& BoxHook()
{
    static MessageBoxHook hook;
    return hook;
}
FileDialogHook& FileHook()
{
    static FileDialogHook hook;
    return hook;
}
}  // namespace

// Setting an empty function clears the hook, so later calls show real widgets again.
void SetMessageBoxHook(MessageBoxHook hook) { BoxHook() = std::move(hook); }
void SetFileDialogHook(FileDialogHook hook) { FileHook() = std::move(hook); }

int MessageBox(Window* owner, const std::string& text, const std::string& caption, unsigned flags)
{
    // A set hook's answer is returned as it stands and no widget is made.
    if (BoxHook())
        return BoxHook()(text, caption, flags);
    // A box asked for by a hidden window (the favourites, closed, asked by
    // File > New) stands over the window the person is using instead of
    // where the hidden one was.
    QWidget* parent = owner ? owner->Widget() : nullptr;
    if (parent && !parent->window()->isVisible() && QApplication::activeWindow())
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(caption.empty() ? "Tintonia" : caption));
    box.setText(QString::fromStdString(text));
    // The high nibble picks the icon and the low nibble picks the buttons: MB_YESNO |
    // MB_ICONEXCLAMATION (0x34) gives Yes and No with a warning icon. An unknown icon nibble shows
    // no icon, and MB_OK or an unknown button nibble gives a single Ok.
    switch (flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (flags & 0x0F) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    // Ok, or a close without a button. An OK/Cancel box that ends with no clicked button reports
    // IDCANCEL, and every other case reports IDOK.
    default: return (flags & 0x0F) == MB_OKCANCEL && box.clickedButton() == nullptr ? IDCANCEL : IDOK;
    }
}

// "A|*.a|B|*.b||" splits into A, *.a, B, *.b and one empty part between the final bars; the empty
// text after the last bar is not kept. Pairs are then read two at a time.
std::vector<FileFilter> ParseFilterString(const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    std::vector<FileFilter> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        // An empty description ends the list, so nothing after a "||" is read.
        if (parts[i].empty())
            break;
        out.push_back({parts[i], parts[i + 1]});
    }
    return out;
}

std::string ToolkitFilter(const FileFilter& f)
{
    // "*.tif;*.tiff" with description "Tiff" becomes "Tiff (*.tif *.tiff)".
    std::string patterns = f.patterns;
    for (char& c : patterns)
        if (c == ';')
            c = ' ';
    return f.description + " (" + patterns + ")";
}

std::vector<std::string> FilterExtensions(const FileFilter& filter)
{
    std::vector<std::string> out;
    size_t from = 0;
    // The <= bound reads the pattern after the last ';' (or the only one). from moves past size()
    // once the last pattern is taken, and an empty patterns string yields one empty pattern and no
    // extension.
    while (from <= filter.patterns.size()) {
        size_t end = filter.patterns.find(';', from);
        if (end == std::string::npos)
            end = filter.patterns.size();
        const std::string pattern = filter.patterns.substr(from, end - from);
        // Only "*.ext" names a format; "*" and "*.*" do not.
        if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
            pattern.find_first_of("*?", 2) == std::string::npos)
            out.push_back(pattern.substr(2));
        from = end + 1;
    }
    return out;
}

namespace {

// Compares case-insensitively, byte by byte, with each byte passed to tolower as unsigned char.
bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Whether the file name (from nameStart) ends in "." + extension with a name
// before it: a leading dot belongs to the name (".palette").
bool EndsInExtension(const std::string& typed, size_t nameStart, const std::string& extension)
{
    // At least one name character, the dot and the extension must follow nameStart. For "gpl",
    // "a.gpl" (5 characters) passes and ".gpl" (4) fails, so a dot-file has no extension.
    if (typed.size() < nameStart + extension.size() + 2)
        return false;
    const size_t dot = typed.size() - extension.size() - 1;
    return typed[dot] == '.' && SameText(typed.substr(dot + 1), extension);
}

}  // namespace

SaveChoice SaveChoiceFor(const std::string& typed, int filterIndex, const std::vector<FileFilter>& filters)
{
    const int count = static_cast<int>(filters.size());
    // An out-of-range index counts as 1. With no filters, the typed path is kept with index 1.
    const int chosen = filterIndex >= 1 && filterIndex <= count ? filterIndex : 1;
    if (filters.empty())
        return {typed, 1};
    // Only the text after the last '/' is the file name, so a dot in a folder name is never taken
    // as an extension.
    const size_t nameStart = typed.find_last_of('/') == std::string::npos ? 0 : typed.find_last_of('/') + 1;
    // The longest extension the name ends in decides ("x.tailwind.css" is not
    // "x.css"); the chosen filter wins a tie.
    size_t longest = 0;
    int owner = 0;
    // Pass k = 0 visits the chosen filter first, then every filter in order. Only a strictly
    // longer match replaces the owner, so the chosen filter keeps a tie. With filter 1 "*.jpg",
    // filter 2 "*.jpg;*.jpeg" and 2 chosen, "a.jpg" gives 2.
    for (int k = 0; k <= count; ++k) {
        const int i = k == 0 ? chosen : k;
        for (const std::string& extension : FilterExtensions(filters[size_t(i - 1)]))
            if (EndsInExtension(typed, nameStart, extension) && extension.size() > longest) {
                longest = extension.size();
                owner = i;
            }
    }
    if (owner != 0)
        return {typed, owner};
    const std::vector<std::string> own = FilterExtensions(filters[size_t(chosen - 1)]);
    // A chosen filter with no extension ("*"), or a path that names only a folder ("dir/"), is
    // kept unchanged.
    if (own.empty() || typed.size() <= nameStart)
        return {typed, chosen};
    // "notes." becomes "notes.gpl" rather than "notes..gpl".
    const bool endsInDot = typed.back() == '.' && typed.size() > nameStart + 1;
    return {typed + (endsInDot ? "" : ".") + own.front(), chosen};
}

std::string ReplaceQuestion(const std::string& path)
{
    if (IsReadOnlyFile(path))
        return path + " is read-only.\nDo you want to replace it?";
    return path + " already exists.\nDo you want to replace it?";
}

namespace {

FileDialogResult RunToolkitDialog(Window* owner, const FileDialogRequest& request)
{
    // With no owner, the dialog is top-level.
    QFileDialog dialog(owner ? owner->Widget() : nullptr, QString::fromStdString(request.title));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open with OFN_FILEMUSTEXIST limits the choice to existing files.
    dialog.setFileMode(
        request.open && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // A save is asked about once its extension is known (RunFileDialog), so
    // the toolkit's own question, which sees the name before that, is off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    for (const FileFilter& f : request.filters) filters << QString::fromStdString(ToolkitFilter(f));
    dialog.setNameFilters(filters);
    // An index outside the list leaves the toolkit's own first selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialDir.empty())
        dialog.setDirectory(QString::fromStdString(request.initialDir));
    if (!request.initialPath.empty())
        dialog.selectFile(QString::fromStdString(request.initialPath));
    if (!request.places.empty()) {
        // The extra places are added after the sidebar's existing entries.
        QList<QUrl> sidebar = dialog.sidebarUrls();
        for (const std::string& place : request.places) sidebar << QUrl::fromLocalFile(QString::fromStdString(place));
        dialog.setSidebarUrls(sidebar);
    }
    // The save rule adds the extension itself; the toolkit would add it to a
    // name with another extension a second time.
    if (request.open && !request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    FileDialogResult result;
    // Cancel or an empty selection returns ok false, an empty path and filter 0.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.ok = true;
    result.path = dialog.selectedFiles().front().toStdString();
    // With the details hidden the toolkit may name the chosen filter by its
    // shown text (our description) instead of the text it was given.
    const QString chosen = dialog.selectedNameFilter();
    // indexOf gives -1 when the text is not found, so 0 here means "not found yet". If it stays 0,
    // SaveChoiceFor treats it as the first filter.
    result.filterIndex = int(filters.indexOf(chosen)) + 1;
    for (size_t i = 0; result.filterIndex == 0 && i < request.filters.size(); ++i)
        if (chosen.trimmed() == QString::fromStdString(request.filters[i].description).trimmed())
            result.filterIndex = int(i) + 1;
    return result;
}

}  // namespace

FileDialogResult RunFileDialog(Window* owner, const FileDialogRequest& request)
{
    // A copy, so a retry can change initialPath and filterIndex.
    FileDialogRequest ask = request;
    for (;;) {
        const bool hooked = static_cast<bool>(FileHook());
        const FileDialogResult typed = hooked ? FileHook()(ask) : RunToolkitDialog(owner, ask);
        // Opens, cancels and empty answers are returned as given, without the save rule.
        if (ask.open || !typed.ok || typed.path.empty())
            return typed;
        const SaveChoice choice = SaveChoiceFor(typed.path, typed.filterIndex, ask.filters);
        // The error_code form keeps exists from throwing; on an error it returns false, so no
        // question is asked.
        std::error_code ec;
        // A read-only file is asked about whatever the dialog's flags: the save
        // would refuse it without the user's word.
        const bool readOnly = IsReadOnlyFile(choice.path);
        if (((ask.flags & OFN_OVERWRITEPROMPT) && std::filesystem::exists(choice.path, ec)) || readOnly) {
            if (MessageBox(owner, ReplaceQuestion(choice.path), "Confirm Save As", MB_YESNO | MB_ICONEXCLAMATION) !=
                IDYES) {
                // With a hook, "No" ends with an empty result, like Cancel, instead of asking the
                // hook again.
                if (hooked)
                    return {};
                // The dialog comes back showing the resolved path (with any added extension) and
                // its filter.
                ask.initialPath = choice.path;
                ask.filterIndex = choice.filterIndex;
                continue;
            }
            // Only a "Yes" for a read-only file allows the save to replace it.
            if (readOnly)
                AllowReplacingReadOnly(choice.path);
        }
        return {true, choice.path, choice.filterIndex};
    }
}

}  // namespace ui
