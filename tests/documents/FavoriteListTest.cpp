/*
 * Exercises FavoriteList through its public calls only. Rows are chosen with Click, whose effect
 * depends on the modifier set beforehand. The focused row plus the multiple selection drive Copy,
 * Cut, Paste, Delete, Rename and ExportSelection. The tests check insertion positions and the
 * 50-scheme limit, copy naming with a per-paste counter, name truncation to a 127-byte field, and
 * which operations clear the selection. They also check change detection against a saved list and
 * a bounded undo history that restores rows, selection and clipboard together.
 */
#include "FavoriteList.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Status = FavoriteList::Status;
using Modifier = FavoriteList::Modifier;

// Builds a list in the order given. Each scheme is inserted at position 0, which, as the first
// case of InsertPositionsAndTheLimit shows, appends to the end. Every scheme gets the same two
// colours, so only the names tell them apart.
FavoriteList ListOf(std::initializer_list<const char*> names)
{
    FavoriteList list;
    for (const char* name : names) EXPECT_EQ(list.Insert(Scheme(name, {Rgb(1, 2, 3), Rgb(4, 5, 6)}), 0), Status::Ok);
    return list;
}

// Fills a list to kMaxSchemes (50, as checked below) with the names s0, s1 and onwards, each with
// a single colour whose red part is its index.
FavoriteList FullList()
{
    FavoriteList list;
    for (int i = 0; i < FavoriteList::kMaxSchemes; ++i)
        EXPECT_EQ(list.Insert(Scheme("s" + std::to_string(i), {Rgb(i, 0, 0)}), 0), Status::Ok);
    return list;
}

// Names in list order, the form most checks compare against.
std::vector<std::string> Names(const FavoriteList& list)
{
    std::vector<std::string> names;
    for (const FavoriteScheme& s : list.Schemes()) names.push_back(s.name);
    return names;
}

// The modifier is state kept by the list, so it is reset to None after the click; without the
// reset every later plain Click would act as a modified one.
void ClickWith(FavoriteList& list, Modifier modifier, int row)
{
    list.SetModifier(modifier);
    list.Click(row);
    list.SetModifier(Modifier::None);
}

// Checks only the structural UTF-8 rules the truncation test needs. A lead byte's high bits give
// the sequence length (1 to 4), each following byte must have the form 10xxxxxx, and a sequence
// may not run past the end of the text.
bool IsUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A byte from 0x80 to 0xBF cannot start a sequence, so it maps to length 0 and fails. For
        // "é" (C3 A9), the lead C3 gives length 2, and A9 & 0xC0 is 0x80.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(FavoriteList, InsertPositionsAndTheLimit)
{
    struct Case {
        int position;
        std::vector<std::string> expected;
    };
    // Position 0, and any position past the end (9 in a three-row list), appends. Other positions
    // insert before the row that held that index.
    const Case cases[] = {
        {0, {"A", "B", "C", "N"}},
        {1, {"A", "N", "B", "C"}},
        {2, {"A", "B", "N", "C"}},
        {9, {"A", "B", "C", "N"}},
    };
    for (const Case& c : cases) {
        FavoriteList list = ListOf({"A", "B", "C"});
        EXPECT_EQ(list.Insert(Scheme("N", {Rgb(9, 9, 9)}), c.position), Status::Ok);
        EXPECT_EQ(Names(list), c.expected) << "position " << c.position;
    }

    FavoriteList full = FullList();
    // At 50 rows an insert is refused and the count stays 50.
    EXPECT_EQ(full.Insert(Scheme("one too many", {Rgb(1, 1, 1)}), 0), Status::LimitReached);
    EXPECT_EQ(full.Count(), 50);
    EXPECT_STREQ(FavoriteList::MessageText(Status::LimitReached),
        "The maximum coloration number that can be saved in an fsp file is 50.");
}

TEST(FavoriteList, PasteNamesAndOrder)
{
    struct Case {
        const char* what;
        int focus;
        std::vector<int> ctrlRows;
        int pastes;
        std::vector<std::string> expected;
    };
    // Paste puts its copies at the focused index, or at the end when row 0 is focused. The focused
    // index does not move, so a second paste at row 1 lands before the first one. Each paste takes
    // the next copy number, and all rows in one paste share it. Appended copies keep selection
    // order, while copies inserted at a row come out reversed (C-Copy1 before B-Copy1).
    const Case cases[] = {
        {"first row focused appends", 0, {}, 1, {"A", "B", "C", "A-Copy1"}},
        {"second paste counts on", 0, {}, 2, {"A", "B", "C", "A-Copy1", "A-Copy2"}},
        {"pastes before the focused row", 1, {}, 1, {"A", "B-Copy1", "B", "C"}},
        {"later paste lands before the earlier", 1, {}, 2, {"A", "B-Copy2", "B-Copy1", "B", "C"}},
        {"selection appended in order", 0, {2}, 1, {"A", "B", "C", "A-Copy1", "C-Copy1"}},
        {"selection inserted in reverse", 1, {2}, 1, {"A", "C-Copy1", "B-Copy1", "B", "C"}},
    };
    for (const Case& c : cases) {
        FavoriteList list = ListOf({"A", "B", "C"});
        list.Click(c.focus);
        for (int row : c.ctrlRows) ClickWith(list, Modifier::Add, row);
        ASSERT_EQ(list.Copy(), Status::Ok) << c.what;
        for (int i = 0; i < c.pastes; ++i) EXPECT_EQ(list.Paste(), Status::Ok) << c.what;
        EXPECT_EQ(Names(list), c.expected) << c.what;
        // After a paste the selection is cleared, but the copy stays available for further pastes.
        EXPECT_FALSE(list.HasSelection()) << c.what;
        EXPECT_TRUE(list.CanPaste()) << c.what << ": a copy stays on the clipboard";
    }
}

TEST(FavoriteList, CutMovesAndSecondCutDoesNothing)
{
    FavoriteList list = ListOf({"A", "B", "C", "D"});
    list.Click(3);
    ASSERT_EQ(list.Cut(), Status::Ok);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
    // Cutting the last row moves focus to the new last row, index 2, rather than past the end.
    EXPECT_EQ(list.FocusedIndex(), 2) << "focus stays inside the list";

    list.Click(0);
    // A pending cut blocks another one: the call still returns Ok but removes nothing.
    EXPECT_EQ(list.Cut(), Status::Ok);
    EXPECT_EQ(list.Count(), 3) << "a second cut before a paste does nothing";

    list.Click(1);
    ASSERT_EQ(list.Paste(), Status::Ok);
    // A cut row keeps its name when pasted and then leaves the clipboard, so it can be pasted only
    // once.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "D", "B", "C"})) << "cut names stay unchanged";
    EXPECT_FALSE(list.CanPaste());
}

TEST(FavoriteList, CutOfEverythingPastesBack)
{
    FavoriteList list = ListOf({"A", "B"});
    list.Click(0);
    ClickWith(list, Modifier::Add, 1);
    ASSERT_EQ(list.Cut(), Status::Ok);
    // Cutting every row leaves the list empty, and the paste restores both rows in their old
    // order.
    EXPECT_TRUE(list.Empty());
    ASSERT_EQ(list.Paste(), Status::Ok);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
}

TEST(FavoriteList, CutThenPasteAtTheLimitLosesNothing)
{
    FavoriteList list = FullList();
    list.Click(10);
    ClickWith(list, Modifier::Add, 20);
    // Cutting s10 and s20 drops the count to 48; the two inserts bring it back to 50, so nothing
    // fits.
    ASSERT_EQ(list.Cut(), Status::Ok);
    ASSERT_EQ(list.Insert(Scheme("x", {Rgb(1, 1, 1)}), 0), Status::Ok);
    ASSERT_EQ(list.Insert(Scheme("y", {Rgb(1, 1, 1)}), 0), Status::Ok);

    EXPECT_EQ(list.Paste(), Status::LimitReached);
    // A refused paste keeps both cut rows on the clipboard.
    EXPECT_EQ(list.Clipboard().size(), 2u);

    list.Click(0);
    ASSERT_EQ(list.Delete(), Status::Ok);
    // With one free slot (49 rows), the paste adds the first cut row, s10, and reports
    // LimitReached for the rest; s20 stays on the clipboard, still in cut mode.
    EXPECT_EQ(list.Paste(), Status::LimitReached) << "only one of two fits";
    ASSERT_EQ(list.Clipboard().size(), 1u);
    EXPECT_EQ(list.Clipboard()[0].name, "s20");
    EXPECT_EQ(list.ClipMode(), FavoriteList::ClipboardMode::Cut);
    EXPECT_TRUE(list.Contains("s10"));

    list.Click(0);
    ASSERT_EQ(list.Delete(), Status::Ok);
    // After another delete there is room again, so s20 goes in and the clipboard empties.
    EXPECT_EQ(list.Paste(), Status::Ok);
    EXPECT_TRUE(list.Contains("s20")) << "pasted later under its own name";
    EXPECT_TRUE(list.Clipboard().empty());
}

TEST(FavoriteList, CopyPasteAtTheLimitIsRefused)
{
    FavoriteList list = FullList();
    list.Click(3);
    ASSERT_EQ(list.Copy(), Status::Ok);
    EXPECT_EQ(list.Paste(), Status::LimitReached);
    EXPECT_EQ(list.Count(), 50);
    // The counter still reads 1 after the refusal, so a refused paste does not advance it.
    EXPECT_EQ(list.PasteCounter(), 1) << "a refused paste uses no number";
}

TEST(FavoriteList, NamesAreCutToFitTheFieldAtACharacterBoundary)
{
    std::string accented;
    while (accented.size() < 126) accented += "\xC3\xA9";  // é, two bytes
    accented = "x" + accented;                             // 127 bytes, ends on a whole character

    FavoriteList list;
    // The inserted name is 131 bytes, and Insert cuts it to 127, which here ends right after a
    // whole "é".
    ASSERT_EQ(list.Insert(Scheme(accented + "tail", {Rgb(1, 1, 1)}), 0), Status::Ok);
    EXPECT_EQ(list.Schemes()[0].name, accented) << "added names keep 127 bytes";

    list.Click(0);
    ASSERT_EQ(list.Copy(), Status::Ok);
    ASSERT_EQ(list.Paste(), Status::Ok);
    const std::string pasted = list.Schemes()[1].name;
    // The copy's name must fit in 127 bytes together with its "-Copy1" suffix, so part of the base
    // is dropped, and the cut must not split a two-byte character.
    EXPECT_LE(pasted.size(), 127u);
    EXPECT_EQ(pasted.substr(pasted.size() - 6), "-Copy1");
    EXPECT_TRUE(IsUtf8(pasted)) << pasted;
}

TEST(FavoriteList, SelectionWithModifiers)
{
    struct Case {
        Modifier modifier;
        int row;
        std::vector<int> expected;
    };
    // With focus on row 5, a Range click selects the rows between it and the clicked row,
    // excluding the focused row: 2 gives {2,3,4}, 8 gives {6,7,8}, and 5 itself gives nothing. An
    // Add click on row 5 likewise adds nothing.
    const Case cases[] = {
        {Modifier::Range, 2, {2, 3, 4}},
        {Modifier::Range, 8, {6, 7, 8}},
        {Modifier::Range, 5, {}},
        {Modifier::Add, 7, {7}},
        {Modifier::Add, 5, {}},
    };
    for (const Case& c : cases) {
        FavoriteList list = ListOf({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        list.Click(5);
        ClickWith(list, c.modifier, c.row);
        EXPECT_EQ(list.MultiSelection(), c.expected) << "row " << c.row;
        EXPECT_EQ(list.FocusedIndex(), 5);
        EXPECT_TRUE(list.HasSelection());
    }
}

TEST(FavoriteList, MultiSelectionIsClearedWhereIndicesWouldGoStale)
{
    // Each block starts from focus on row 1 with row 3 added, and checks that an operation which
    // shifts or replaces rows drops the multiple selection.
    auto selected = [] {
        FavoriteList list = ListOf({"A", "B", "C", "D", "E"});
        list.Click(1);
        ClickWith(list, Modifier::Add, 3);
        return list;
    };
    {
        FavoriteList list = selected();
        list.Click(0);
        EXPECT_TRUE(list.MultiSelection().empty()) << "plain click";
    }
    {
        FavoriteList list = selected();
        ASSERT_EQ(list.Insert(Scheme("N", {Rgb(1, 1, 1)}), 1), Status::Ok);
        EXPECT_TRUE(list.MultiSelection().empty()) << "insert";
    }
    {
        FavoriteList list = selected();
        list.Assign({Scheme("X", {Rgb(1, 1, 1)})});
        EXPECT_TRUE(list.MultiSelection().empty()) << "load";
        // Assign also resets focus to row 0 with nothing selected.
        EXPECT_EQ(list.FocusedIndex(), 0);
        EXPECT_FALSE(list.HasSelection());
    }
    {
        FavoriteList list = ListOf({"A", "B", "C", "D", "E"});
        list.Click(4);
        ClickWith(list, Modifier::Add, 3);
        // Deleting rows 4 and 3 leaves three rows, and focus drops to the last one, index 2.
        ASSERT_EQ(list.Delete(), Status::Ok);
        EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_TRUE(list.MultiSelection().empty()) << "delete";
        EXPECT_EQ(list.FocusedIndex(), 2) << "focus stays inside the list";
        // After the delete nothing is selected, so a second delete is refused.
        EXPECT_EQ(list.Delete(), Status::NoSelection);
    }
}

TEST(FavoriteList, ExportSelectionNeedsASelection)
{
    FavoriteList list = ListOf({"A", "B", "C"});
    // Nothing is exported while no row is selected.
    EXPECT_TRUE(list.ExportSelection().empty());
    list.Click(2);
    ClickWith(list, Modifier::Add, 0);
    std::vector<std::string> names;
    for (const FavoriteScheme& s : list.ExportSelection()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A"})) << "focused first, then ascending";
    // ExportAll returns every row, whatever the selection.
    EXPECT_EQ(list.ExportAll().size(), 3u);
}

TEST(FavoriteList, Rename)
{
    FavoriteList list = FullList();
    // Rename acts on the focused row and needs a selection, so it is refused before any click.
    EXPECT_EQ(list.Rename("x"), Status::NoSelection);
    list.Click(0);
    EXPECT_EQ(list.Rename(""), Status::EmptyName);
    EXPECT_EQ(list.Rename("s7"), Status::NameTaken);
    EXPECT_EQ(list.Rename("s0"), Status::NameTaken) << "its own name counts as used";
    EXPECT_STREQ(FavoriteList::MessageText(Status::NameTaken),
        "The same coloration name already exists.\nInsert a new name of the coloration.");
    EXPECT_STREQ(FavoriteList::MessageText(Status::EmptyName), "Insert a name of the coloration.");
    // Renaming adds no row, so the 50-row limit does not block it.
    EXPECT_EQ(list.Rename("Spring"), Status::Ok) << "renaming works at the limit";
    EXPECT_EQ(list.Schemes()[0].name, "Spring") << "and keeps the place";
}

TEST(FavoriteList, HasChanged)
{
    const std::vector<FavoriteScheme> saved = {
        Scheme("A", {Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3)}), Scheme("B", {Rgb(4, 4, 4)})};
    struct Case {
        const char* what;
        // A plain function pointer is enough, because none of the edit lambdas capture anything.
        void (*edit)(FavoriteList&);
        bool changed;
    };
    // Any difference from the saved list counts: one colour value, the number of colours, a name,
    // the number of schemes, or an emptied list.
    const Case cases[] = {
        {"unchanged", [](FavoriteList&) {}, false},
        {"third colour replaced",
            [](FavoriteList& l) {
                l.ReplaceByName(Scheme("A", {Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(9, 9, 9)}));
            },
            true},
        {"colour count",
            [](FavoriteList& l) {
                l.ReplaceByName(Scheme("A", {Rgb(1, 1, 1), Rgb(2, 2, 2)}));
            },
            true},
        {"renamed",
            [](FavoriteList& l) {
                l.Click(1);
                l.Rename("C");
            },
            true},
        {"one more", [](FavoriteList& l) { l.Insert(Scheme("C", {Rgb(1, 1, 1)}), 0); }, true},
        {"emptied", [](FavoriteList& l) { l.Clear(); }, true},
    };
    for (const Case& c : cases) {
        FavoriteList list;
        list.Assign(saved);
        c.edit(list);
        EXPECT_EQ(list.HasChanged(saved), c.changed) << c.what;
    }
    FavoriteList list;
    list.Assign(saved);
    // An empty saved file differs from a list that has rows.
    EXPECT_TRUE(list.HasChanged({})) << "an empty file";
}

TEST(FavoriteList, UndoBringsBackEachChangeOfTheRows)
{
    struct Case {
        const char* what;
        // std::function is needed because these lambdas capture selectTwo by reference, which a
        // plain function pointer cannot hold.
        std::function<void(FavoriteList&)> change;
    };
    auto selectTwo = [](FavoriteList& list) {
        list.Click(1);
        ClickWith(list, Modifier::Add, 3);
    };
    const Case cases[] = {
        {"delete of two",
            [&](FavoriteList& l) {
                selectTwo(l);
                ASSERT_EQ(l.Delete(), Status::Ok);
            }},
        {"delete of all",
            [&](FavoriteList& l) {
                l.Click(0);
                ClickWith(l, Modifier::Range, 3);
                ASSERT_EQ(l.Delete(), Status::Ok);
                ASSERT_TRUE(l.Empty());
            }},
        {"cut",
            [&](FavoriteList& l) {
                selectTwo(l);
                ASSERT_EQ(l.Cut(), Status::Ok);
            }},
        {"paste",
            [&](FavoriteList& l) {
                selectTwo(l);
                ASSERT_EQ(l.Copy(), Status::Ok);
                l.Click(0);
                ASSERT_EQ(l.Paste(), Status::Ok);
            }},
        {"rename",
            [&](FavoriteList& l) {
                l.Click(2);
                ASSERT_EQ(l.Rename("Z"), Status::Ok);
            }},
        {"replace by name", [&](FavoriteList& l) { l.ReplaceByName(Scheme("B", {Rgb(9, 9, 9)})); }},
        {"an import",
            [&](FavoriteList& l) {
                // RememberForUndo records the state before the two inserts. A single Undo then
                // restores it and leaves nothing more to undo, so the inserts added no steps of
                // their own.
                l.RememberForUndo();
                ASSERT_EQ(l.Insert(Scheme("E", {Rgb(7, 7, 7)}), 0), Status::Ok);
                ASSERT_EQ(l.Insert(Scheme("F", {Rgb(8, 8, 8)}), 0), Status::Ok);
            }},
    };
    for (const Case& c : cases) {
        FavoriteList list = ListOf({"A", "B", "C", "D"});
        const std::vector<FavoriteScheme> before = list.Schemes();
        // The inserts made by ListOf leave no undo step.
        EXPECT_FALSE(list.CanUndo());
        c.change(list);
        // Each change must really alter the rows; otherwise the undo checks below would prove
        // nothing.
        ASSERT_NE(list.Schemes(), before) << c.what;
        ASSERT_TRUE(list.CanUndo()) << c.what;
        EXPECT_TRUE(list.Undo()) << c.what;
        EXPECT_EQ(list.Schemes(), before) << c.what << ": one step undoes the whole change";
        EXPECT_FALSE(list.CanUndo()) << c.what;
        EXPECT_FALSE(list.Undo()) << c.what;
    }
}

TEST(FavoriteList, UndoKeepsSelectionAndClipboardInStep)
{
    FavoriteList list = ListOf({"A", "B", "C", "D"});
    list.Click(1);
    ClickWith(list, Modifier::Add, 3);
    ASSERT_EQ(list.Delete(), Status::Ok);
    ASSERT_TRUE(list.Undo());
    // Undoing the delete also restores the earlier selection: focus on row 1, with row 3 added.
    EXPECT_TRUE(list.HasSelection()) << "the deleted rows come back chosen";
    EXPECT_EQ(list.FocusedIndex(), 1);
    EXPECT_EQ(list.MultiSelection(), std::vector<int>{3});

    // An undone cut leaves nothing on the clipboard to paste a second time.
    ASSERT_EQ(list.Cut(), Status::Ok);
    ASSERT_TRUE(list.CanPaste());
    ASSERT_TRUE(list.Undo());
    EXPECT_FALSE(list.CanPaste());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Steps come back newest first.
    list.Click(0);
    ASSERT_EQ(list.Rename("X"), Status::Ok);
    list.Click(0);
    ASSERT_EQ(list.Delete(), Status::Ok);
    // Undo returns the newest step first: the delete, bringing back X, and then the rename,
    // bringing back A.
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Names(list).front(), "X");
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Names(list).front(), "A");

    // What changes nothing is no step: a refused rename, a paste at the limit.
    list.Click(0);
    EXPECT_EQ(list.Rename("B"), Status::NameTaken);
    // Every earlier step has been undone, so the stack is empty here and the refused rename pushes
    // nothing.
    EXPECT_FALSE(list.CanUndo());
    FavoriteList full = FullList();
    full.Click(0);
    ASSERT_EQ(full.Copy(), Status::Ok);
    EXPECT_EQ(full.Paste(), Status::LimitReached);
    // A paste refused at the limit pushes nothing either.
    EXPECT_FALSE(full.CanUndo());

    // The steps kept are bounded; the oldest go first.
    for (std::size_t i = 0; i < FavoriteList::kUndoDepth + 5; ++i) {
        // kUndoDepth + 5 renames of the first row, named n0 onwards.
        list.Click(0);
        ASSERT_EQ(list.Rename("n" + std::to_string(i)), Status::Ok);
    }
    int steps = 0;
    while (list.Undo()) ++steps;
    // Only kUndoDepth steps are kept, so the renames to n0 through n4 are dropped. Undoing every
    // kept step ends at the state before the rename to n5, whose first name is n4.
    EXPECT_EQ(steps, int(FavoriteList::kUndoDepth));
    EXPECT_EQ(Names(list).front(), "n4");
}

}  // namespace
