/*
 * Turns pixel positions, the scroll offset and a FavoritesDocument into the window's answers: row
 * and cell spans, the row under a point, scroll limits and the thumb, which commands are offered,
 * the status line and the failure text. All scroll functions measure from the list's top,
 * kRowHeight per row. AskToSave alone writes, saving through the document after Yes.
 */
#include "FavoriteRules.h"

#include <algorithm>

#include "FspFile.h"

namespace favrules {

namespace {

// Left edges of the colour cells for two to seven colours; each cell ends where
// the next begins, the last at 267.
constexpr int kCellsEnd = 267;
// Indexed by colour count; rows 0 and 1 stay empty.
constexpr std::array<std::array<int, 7>, 8> kCellLefts = {{
    {},
    {},
    {11, 165},
    {11, 121, 194},
    {11, 96, 153, 210},
    {11, 83, 129, 175, 221},
    {11, 72, 111, 150, 189, 228},
    {11, 63, 97, 131, 165, 199, 233},
}};

}  // namespace

const std::array<MenuItem, 17> kMenu = {{
    {New, "New Favourites"},
    {Load, "Load Favourites"},
    {Save, "Save Favourites"},
    {SaveAs, "Save Favourites As…"},
    {0, ""},
    {ExportAll, "Export Favourites"},
    {ExportSelected, "Export Selected Palettes"},
    {ImportPalette, "Import Palette…"},
    {0, ""},
    {Cut, "Cut\tCtrl+X"},
    {Copy, "Copy\tCtrl+C"},
    {CopyAsCss, "Copy as CSS"},
    {Paste, "Paste\tCtrl+V"},
    {Delete, "Delete\tDel"},
    {0, ""},
    {Rename, "Rename Scheme\tF2"},
    {Undo, "Undo\tCtrl+Z"},
}};

// A view 400 wide gives 385; one 300 wide still gives 330.
int RowWidth(int viewWidth) { return std::max(kRowWidth, viewWidth - kBarColumn); }

std::vector<Span> Cells(int count, int rowWidth)
{
    std::vector<Span> cells;
    if (count < 2 || count > 7)
        return cells;
    // The cells keep their proportions as the row widens.
    const int first = kCellLefts[count][0];
    // Lefts scale about the first edge: at width 330 end is 267 and the table holds as it stands;
    // at 586 end is 523 and two colours split at 11 + 154 * 512 / 256 = 319.
    const int end = std::max(kRowWidth, rowWidth) - kCellsMargin;
    const auto at = [&](int left) { return first + (left - first) * (end - first) / (kCellsEnd - first); };
    for (int i = 0; i < count; ++i)
        cells.push_back({at(kCellLefts[count][i]), i + 1 < count ? at(kCellLefts[count][i + 1]) : end});
    return cells;
}

int RowAt(int y, int scroll, int rows)
{
    // A point above the list or below its last row gives -1.
    const int content = y + scroll;
    if (content < 0)
        return -1;
    const int row = content / kRowHeight;
    return row < rows ? row : -1;
}

int ContentHeight(int rows) { return rows * kRowHeight; }

int MaxScroll(int rows, int viewHeight) { return std::max(0, ContentHeight(rows) - viewHeight); }

int ScrollToShow(int row, int scroll, int viewHeight)
{
    const int top = row * kRowHeight;
    // Row 5 in a view 100 high from scroll 0 gives 180 + 36 - 100 = 116, the row's bottom at the
    // view's bottom; a row already whole keeps the scroll.
    if (top < scroll)
        return top;
    if (top + kRowHeight > scroll + viewHeight)
        return std::max(0, top + kRowHeight - viewHeight);
    return scroll;
}

Span Thumb(int scroll, int rows, int viewHeight)
{
    const int content = ContentHeight(rows);
    const int most = MaxScroll(rows, viewHeight);
    if (most == 0 || viewHeight <= 0)
        return {};
    // Ten rows in a view 120 high: content 360, most 240, thumb 40; scroll 120 puts its top at 80
    // * 120 / 240 = 40.
    const int length = std::max(kMinThumb, viewHeight * viewHeight / content);
    const int top = (viewHeight - length) * std::clamp(scroll, 0, most) / most;
    return {top, top + length};
}

int ScrollForThumbAt(int y, int rows, int viewHeight)
{
    const int most = MaxScroll(rows, viewHeight);
    const Span thumb = Thumb(0, rows, viewHeight);
    const int travel = viewHeight - (thumb.right - thumb.left);
    if (most == 0 || travel <= 0)
        return 0;
    // With the same example, y 60 gives top 40 and scroll 40 * 240 / 80 = 120.
    const int top = y - (thumb.right - thumb.left) / 2;
    return std::clamp(top * most / travel, 0, most);
}

bool Enabled(int id, const FavoritesDocument& doc)
{
    const FavoriteList& list = doc.List();
    switch (id) {
    case New:
    case Load:
    case ImportPalette: return true;
    case Save: return doc.NeedsSave();
    case SaveAs:
    case ExportAll:
    case ExportSelected: return !list.Empty();
    case Cut:
    case Copy:
    case CopyAsCss:
    case Delete:
    case Rename: return list.HasSelection();
    case Paste: return list.CanPaste();
    case Undo: return list.CanUndo();
    // Separators (id 0) and unknown ids fall here.
    default: return false;
    }
}

std::string StatusText(const FavoritesDocument& doc)
{
    const FavoriteList& list = doc.List();
    const int n = list.Count();
    std::string text = std::to_string(n) + (n == 1 ? " scheme" : " schemes");
    // One for the selection plus each MultiSelection entry.
    const int selected = list.HasSelection() ? 1 + static_cast<int>(list.MultiSelection().size()) : 0;
    if (selected > 0)
        text += ", " + std::to_string(selected) + " selected";
    return text + "   " + doc.Title();
}

bool AskToSave(FavoritesDocument& doc, const PromptSteps& steps)
{
    std::string question;
    if (doc.IsNamed()) {
        std::vector<FavoriteScheme> saved;
        // Compared with the file as it is on disk now; only when it loads and matches is the
        // question skipped here.
        if (FspFile::Load(doc.Path(), saved) && !doc.List().HasChanged(saved))
            return true;
        // An empty list kept under a name it was never saved to holds nothing to lose.
        if (doc.List().Empty() && saved.empty())
            return true;
        question = doc.Path() + " is changed. Do you want to save it?";
    } else {
        if (doc.List().Empty())
            return true;
        question = "The favourites have changed. Do you want to save them?";
    }
    switch (steps.ask(question)) {
    case Answer::No: return true;
    case Answer::Cancel: return false;
    case Answer::Yes: break;
    }
    // An unnamed list takes the dialog's path.
    std::string path = doc.Path();
    if (!doc.IsNamed()) {
        const std::optional<std::string> chosen = steps.chooseFile();
        if (!chosen)
            return false;
        path = *chosen;
    }
    // A failed save is reported and stops the caller like Cancel.
    if (FileResult r = doc.SaveAs(path); !r) {
        steps.reportFailure(path, r);
        return false;
    }
    return true;
}

std::string FileFailureText(const std::string& what, const std::string& path, const std::string& reason)
{
    std::string why = reason;
    // The empty entry strips a bare "path: ". Reason "cannot open a.fsp: no such file" becomes
    // "... a.fsp." with "No such file" on its own line.
    for (const char* doing : {"cannot read ", "cannot open ", "cannot create ", "cannot write ", ""}) {
        const std::string named = doing + path + ": ";
        if (why.compare(0, named.size(), named) == 0) {
            why = why.substr(named.size());
            break;
        }
    }
    // The reason is a sentence of its own on its line.
    if (!why.empty() && why[0] >= 'a' && why[0] <= 'z')
        why[0] = static_cast<char>(why[0] - 'a' + 'A');
    return what + " " + path + ".\n" + why;
}

}  // namespace favrules
