#pragma once
// The favourites window's rules without a window: where rows and their colour
// cells lie, which row a point hits, how far the list scrolls, the context
// menu with the state of each command, the status line, and the question asked
// before the list is replaced. Pixels are the list view's client pixels.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FavoritesDocument.h"

namespace favrules {

constexpr int kRowHeight = 36;
constexpr int kRowWidth = 330;

struct Span {
    int left = 0;
    int right = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

// The rows fill the view's width but the scroll bar's column, never narrower
// than kRowWidth; the colour cells end `kCellsMargin` before a row's right
// edge, leaving room for the mixed colour and the row's number.
constexpr int kBarColumn = 15;
constexpr int kCellsMargin = 63;
int RowWidth(int viewWidth);
// The colour cells of a row for a scheme of `count` colours (none below two),
// spread over a row `rowWidth` wide.
std::vector<Span> Cells(int count, int rowWidth = kRowWidth);
// The row under view height `y` with the list scrolled by `scroll`, or -1.
int RowAt(int y, int scroll, int rows);
int ContentHeight(int rows);
int MaxScroll(int rows, int viewHeight);
// The scroll position that shows `row` whole, starting from `scroll`.
int ScrollToShow(int row, int scroll, int viewHeight);

// The scroll bar in the column right of the rows: the thumb's span (its share
// of the height is the view's share of the list, at least kMinThumb), empty
// when everything fits; and the scroll position that centres the thumb on `y`.
constexpr int kBarLeft = kRowWidth + 2;
constexpr int kMinThumb = 12;
Span Thumb(int scroll, int rows, int viewHeight);
int ScrollForThumbAt(int y, int rows, int viewHeight);

// Commands of the context menu (also reached by keys and buttons).
enum Command {
    New = 32802,
    Load = 32803,
    Save = 32804,
    SaveAs = 32805,
    ExportAll = 32806,
    Cut = 32807,
    Copy = 32808,
    Paste = 32809,
    Delete = 32810,
    Rename = 32815,
    ExportSelected = 32816,
    ImportPalette = 32817,
    CopyAsCss = 32818,
    Undo = 32819,
};

struct MenuItem {
    int id;  // 0: separator
    const char* text;
};

// The context menu in its order; "\t" comes before a shortcut.
extern const std::array<MenuItem, 17> kMenu;

// Whether a command is offered for this list and file.
bool Enabled(int id, const FavoritesDocument& doc);

// "3 schemes, 2 selected   warm.fsp"
std::string StatusText(const FavoritesDocument& doc);

// The question before the list is replaced (New, Load, a linked or dropped
// file, closing the program). Yes saves (to the file, or through the save
// dialog for an unnamed list); a save dialog cancelled after Yes, or a save
// that fails, stops like Cancel so nothing is lost silently.
enum class Answer { Yes, No, Cancel };
struct PromptSteps {
    std::function<Answer(const std::string& text)> ask;
    std::function<std::optional<std::string>()> chooseFile;  // save dialog; nullopt: cancelled
    std::function<void(const std::string& path, const FileResult& failure)> reportFailure;
};
// True: go on.
bool AskToSave(FavoritesDocument& doc, const PromptSteps& steps);

// A file failure as the window reports it: "The favourites could not be read
// from X." and the reason below, without naming X a second time.
std::string FileFailureText(const std::string& what, const std::string& path, const std::string& reason);

}  // namespace favrules
