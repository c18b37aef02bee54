/*
 * Keeps the favourites rows, focus, multi-selection, clipboard and undo stack together, and makes
 * each editing operation leave them consistent. A change to the rows first pushes a full State
 * snapshot through RememberForUndo. It then edits through InsertRaw or direct erasure, and
 * afterwards clamps or clears the focus so it stays a valid row. Cut is Copy followed by a Delete
 * that takes no second snapshot, so one Undo brings back both rows and clipboard. Failures come
 * back as Status values whose words MessageText supplies.
 */
#include "FavoriteList.h"

#include <algorithm>
#include <utility>

const char* FavoriteList::MessageText(Status status)
{
    switch (status) {
    case Status::Ok: return "";
    case Status::LimitReached: return "The maximum coloration number that can be saved in an fsp file is 50.";
    case Status::EmptyName: return "Insert a name of the coloration.";
    case Status::NameTaken: return "The same coloration name already exists.\nInsert a new name of the coloration.";
    case Status::NoSelection: return "Select a coloration first.";
    case Status::NothingToPaste: return "There is no coloration to paste.";
    }
    return "";
}

// After a deletion the focus may point past the end; for example, focus 5 in a 3-row list becomes
// row 2.
void FavoriteList::ClampFocus()
{
    if (schemes_.empty())
        focused_ = 0;
    else
        focused_ = std::clamp(focused_, 0, Count() - 1);
}

FavoriteList::Status FavoriteList::InsertRaw(FavoriteScheme scheme, int position)
{
    // The limit is checked before any change, so a full list is left untouched and Paste can stop
    // part way through.
    if (Count() >= kMaxSchemes)
        return Status::LimitReached;
    // Later loops read colors[0..count), so the count is pulled into 0..kMaxColors; for example,
    // -3 becomes 0.
    scheme.count = std::clamp(scheme.count, 0, FavoriteScheme::kMaxColors);
    // Both 0 and any position at or past the end append; 1..Count()-1 inserts before that row.
    if (position <= 0 || position >= Count())
        schemes_.push_back(std::move(scheme));
    else
        schemes_.insert(schemes_.begin() + position, std::move(scheme));
    // Indices behind the insertion moved, so a multi-selection would now point
    // at other schemes.
    multi_.clear();
    ClampFocus();
    return Status::Ok;
}

FavoriteList::Status FavoriteList::Insert(FavoriteScheme scheme, int position)
{
    scheme.name = FitName(scheme.name);
    return InsertRaw(std::move(scheme), position);
}

bool FavoriteList::Contains(const std::string& name) const
{
    return std::any_of(schemes_.begin(), schemes_.end(), [&](const FavoriteScheme& s) { return s.name == name; });
}

void FavoriteList::ReplaceByName(const FavoriteScheme& scheme)
{
    // Only the first scheme with that name is overwritten, and the snapshot is taken only on a
    // match, so a miss leaves no empty undo step.
    for (FavoriteScheme& s : schemes_) {
        if (s.name == scheme.name) {
            RememberForUndo();
            s = scheme;
            s.count = std::clamp(s.count, 0, FavoriteScheme::kMaxColors);
            return;
        }
    }
}

void FavoriteList::FocusLast()
{
    focused_ = schemes_.empty() ? 0 : Count() - 1;
    selected_ = false;
    multi_.clear();
}

void FavoriteList::Clear()
{
    schemes_.clear();
    focused_ = 0;
    selected_ = false;
    multi_.clear();
    pasteCounter_ = 1;
}

void FavoriteList::Assign(std::vector<FavoriteScheme> schemes)
{
    // Clear keeps the clipboard and leaves the undo history alone; Open forgets the history
    // afterwards.
    Clear();
    schemes_ = std::move(schemes);
}

void FavoriteList::Click(int row)
{
    if (row < 0 || row >= Count())
        return;
    // Shift and Ctrl extend an existing selection; without one they act as a
    // plain click.
    if (modifier_ == Modifier::None || !selected_) {
        focused_ = row;
        selected_ = true;
        multi_.clear();
        return;
    }
    // Range selects every row between the click and the focus, focus excluded, replacing any
    // earlier multi-selection: with focus 2, clicking 5 gives {3,4,5} and clicking 0 gives {0,1}.
    if (modifier_ == Modifier::Range) {
        multi_.clear();
        if (row < focused_)
            for (int i = row; i < focused_; ++i) multi_.push_back(i);
        else
            for (int i = focused_ + 1; i <= row; ++i) multi_.push_back(i);
    } else if (row != focused_) {
        // Add keeps multi_ ascending by inserting at the lower bound, and skips a row already
        // present.
        auto at = std::lower_bound(multi_.begin(), multi_.end(), row);
        if (at == multi_.end() || *at != row)
            multi_.insert(at, row);
    }
    selected_ = true;
}

FavoriteList::Status FavoriteList::Copy()
{
    if (!HasSelection())
        return Status::NoSelection;
    // The clipboard holds copies of the schemes, so later edits to the rows do not change what a
    // paste brings.
    clipboard_ = ExportSelection();
    clipMode_ = ClipboardMode::Copy;
    return Status::Ok;
}

FavoriteList::Status FavoriteList::Cut()
{
    if (!HasSelection())
        return Status::NoSelection;
    // Schemes cut earlier and not yet pasted stay where they are.
    if (clipMode_ == ClipboardMode::Cut)
        return Status::Ok;
    // One snapshot covers both the removal and the new clipboard, because Delete(false) adds none
    // of its own.
    RememberForUndo();
    Copy();
    Delete(false);
    // Copy has just set the mode to Copy, so Cut must be set after it.
    clipMode_ = ClipboardMode::Cut;
    return Status::Ok;
}

bool FavoriteList::CanPaste() const { return !clipboard_.empty() && clipboard_.front().count >= 1; }

FavoriteList::Status FavoriteList::Paste()
{
    if (!CanPaste())
        return Status::NothingToPaste;
    // The snapshot is taken before anything is inserted; if nothing fits, DropLastUndo below
    // removes it again.
    RememberForUndo();
    const int before = Count();
    const int position = focused_;
    Status result = Status::Ok;
    if (clipMode_ == ClipboardMode::Copy) {
        // All schemes of one paste share one suffix: with the counter at 2, "Warm" goes in as
        // "Warm-Copy2". FitName cuts the name, never the suffix, to stay within 127 bytes.
        const std::string suffix = "-Copy" + std::to_string(pasteCounter_);
        int inserted = 0;
        for (const FavoriteScheme& s : clipboard_) {
            FavoriteScheme copy = s;
            copy.name = FitName(s.name, suffix);
            // Every scheme goes in at the same position; a focus of 0 appends.
            result = InsertRaw(std::move(copy), position);
            if (result != Status::Ok)
                break;
            ++inserted;
        }
        // The counter advances only when something was inserted, so a paste refused at the limit
        // reuses the same suffix.
        if (inserted > 0)
            ++pasteCounter_;
    } else {
        // Whatever does not fit stays on the clipboard for a later paste:
        // these schemes are no longer anywhere else.
        std::size_t inserted = 0;
        for (; inserted < clipboard_.size(); ++inserted) {
            result = InsertRaw(clipboard_[inserted], position);
            if (result != Status::Ok)
                break;
        }
        // Only the inserted front of the clipboard is removed: pasting 3 cut schemes into a list
        // of 49 inserts 1 and keeps 2.
        clipboard_.erase(clipboard_.begin(), clipboard_.begin() + static_cast<long>(inserted));
        // With the clipboard emptied, the mode goes back to Copy so the next Cut is not taken as
        // still pending.
        if (clipboard_.empty())
            clipMode_ = ClipboardMode::Copy;
    }
    selected_ = false;
    if (Count() == before)
        DropLastUndo();
    return result;
}

FavoriteList::Status FavoriteList::Delete(bool undoable)
{
    if (!HasSelection())
        return Status::NoSelection;
    if (undoable)
        RememberForUndo();
    // The focused row and the multi-selection are erased from the highest index down, so each
    // erase leaves the lower indices valid. This relies on multi_ never holding the focused row.
    std::vector<int> doomed = multi_;
    doomed.push_back(focused_);
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    for (int row : doomed) schemes_.erase(schemes_.begin() + row);
    selected_ = false;
    multi_.clear();
    // Emptying the list goes through Clear, which also restarts the paste counter at 1.
    if (schemes_.empty())
        Clear();
    else
        ClampFocus();
    return Status::Ok;
}

FavoriteList::Status FavoriteList::Rename(const std::string& newName)
{
    if (!HasSelection())
        return Status::NoSelection;
    if (newName.empty())
        return Status::EmptyName;
    // The check uses the cut name, so two long names that cut to the same 127 bytes collide. Every
    // existing scheme counts, the focused one included.
    std::string fitted = FitName(newName);
    if (Contains(fitted))
        return Status::NameTaken;
    RememberForUndo();
    schemes_[focused_].name = std::move(fitted);
    return Status::Ok;
}

void FavoriteList::RememberForUndo()
{
    // Once kUndoDepth states are kept, the oldest is dropped, so the 33rd change forgets the
    // first.
    if (undo_.size() >= kUndoDepth)
        undo_.erase(undo_.begin());
    undo_.push_back(State{schemes_, focused_, selected_, multi_, clipboard_, clipMode_, pasteCounter_});
}

void FavoriteList::DropLastUndo()
{
    if (!undo_.empty())
        undo_.pop_back();
}

bool FavoriteList::Undo()
{
    if (undo_.empty())
        return false;
    // The states are moved out of the top entry, which is popped right after; ClampFocus then
    // guards the restored focus.
    State& s = undo_.back();
    schemes_ = std::move(s.schemes);
    focused_ = s.focused;
    selected_ = s.selected;
    multi_ = std::move(s.multi);
    clipboard_ = std::move(s.clipboard);
    clipMode_ = s.clipMode;
    pasteCounter_ = s.pasteCounter;
    undo_.pop_back();
    ClampFocus();
    return true;
}

std::vector<FavoriteScheme> FavoriteList::ExportSelection() const
{
    std::vector<FavoriteScheme> out;
    if (!HasSelection())
        return out;
    out.push_back(schemes_[focused_]);
    for (int row : multi_) out.push_back(schemes_[row]);
    return out;
}

bool FavoriteList::HasChanged(const std::vector<FavoriteScheme>& saved) const
{
    // Any emptiness counts as a change, even when both the list and the file are empty.
    if (schemes_.empty() || saved.empty() || saved.size() != schemes_.size())
        return true;
    for (std::size_t i = 0; i < schemes_.size(); ++i) {
        const FavoriteScheme& a = schemes_[i];
        const FavoriteScheme& b = saved[i];
        if (a.name != b.name || a.count != b.count)
            return true;
        // Only the first count colours are compared; values past count never mark a change.
        for (int c = 0; c < a.count; ++c)
            if (a.colors[c] != b.colors[c])
                return true;
    }
    return false;
}
