/*
 * Tests the favourites rules that need no window: where a row's colour cells fall, row width, menu
 * texts, which row lies under a point, scroll limits, the scroll bar thumb and its inverse,
 * command states, the ask-to-save flow and the wording of file failures. AskToSaveTest drives
 * AskToSave through PromptSteps callbacks instead of dialogs. The callbacks return scripted
 * answers and record each question and failed path for the test to check. Files it saves go to a
 * temporary folder named by process id.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "FavoriteRules.h"
#include "FspFile.h"

namespace fs = std::filesystem;
using namespace favrules;

namespace {

// Each scheme from Make has exactly two colours, the given first one and green, matching its count
// of 2.
FavoriteScheme Make(const std::string& name, uint32_t first) { return FavoriteScheme{name, 2, {first, 0x00FF00}}; }

TEST(FavoriteRules, CellsFollowTheColourCount)
{
    struct Case {
        int count, rowWidth;
        std::vector<Span> cells;
    };
    // Counts 0, 1 and 8 yield no cells. In the rest the cells after the first are equal and the
    // first is wider. For example, four colours over 11..267 give 85, 57, 57 and 57 pixels.
    const Case cases[] = {
        {0, kRowWidth, {}},
        {1, kRowWidth, {}},
        {2, kRowWidth, {{11, 165}, {165, 267}}},
        {4, kRowWidth, {{11, 96}, {96, 153}, {153, 210}, {210, 267}}},
        {7, kRowWidth, {{11, 63}, {63, 97}, {97, 131}, {131, 165}, {165, 199}, {199, 233}, {233, 267}}},
        {8, kRowWidth, {}},
        // A wider row spreads the cells; a narrower one keeps the least width.
        {2, 586, {{11, 319}, {319, 523}}},
        {4, 586, {{11, 181}, {181, 295}, {295, 409}, {409, 523}}},
        {2, 100, {{11, 165}, {165, 267}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Cells(c.count, c.rowWidth), c.cells) << c.count << " " << c.rowWidth;
    // 601 gives 586, fifteen pixels less, while both 345 and the narrower 200 give kRowWidth.
    EXPECT_EQ(RowWidth(345), kRowWidth);
    EXPECT_EQ(RowWidth(601), 586);
    EXPECT_EQ(RowWidth(200), kRowWidth);
}

TEST(FavoriteRules, MenuWordsAreBritishAndPlain)
{
    // Each command id is looked up in kMenu; the rename entry ends with a tab and F2, the
    // accelerator shown beside it.
    const std::pair<int, std::string> expected[] = {
        {New, "New Favourites"}, {Save, "Save Favourites"}, {SaveAs, "Save Favourites As…"},
        {ExportAll, "Export Favourites"}, {ExportSelected, "Export Selected Palettes"},
        {Rename, "Rename Scheme\tF2"},  // one scheme, the focused one, is renamed
    };
    for (const auto& [wanted, text] : expected) {
        const auto id = wanted;  // a lambda may not take a structured binding
        const auto item = std::find_if(kMenu.begin(), kMenu.end(), [id](const MenuItem& m) { return m.id == id; });
        ASSERT_NE(item, kMenu.end()) << text;
        EXPECT_EQ(item->text, text);
    }
    // No menu text may use the spelling "Favorite" or contain "(S)".
    for (const MenuItem& item : kMenu) {
        const std::string text = item.text;
        EXPECT_EQ(text.find("Favorite"), std::string::npos) << text;
        EXPECT_EQ(text.find("(S)"), std::string::npos) << text;
    }
}

TEST(FavoriteRules, RowsUnderPointsAndScrolling)
{
    struct Case {
        int y, scroll, rows, row;
    };
    // Rows are 36 pixels high. y 35 is still row 0 and y 36 is row 1. y 10 at scroll 36 is content
    // y 46, which is row 1. y 108 lies past three rows (0..107), and a negative y or an empty list
    // gives -1.
    for (const Case c : {Case{0, 0, 3, 0}, Case{35, 0, 3, 0}, Case{36, 0, 3, 1}, Case{10, 36, 3, 1}, Case{107, 0, 3, 2},
             Case{108, 0, 3, -1}, Case{-1, 0, 3, -1}, Case{5, 0, 0, -1}})
        EXPECT_EQ(RowAt(c.y, c.scroll, c.rows), c.row) << c.y << " " << c.scroll;
    // Three rows take 108 pixels, so a 100-pixel view can scroll 8; two rows (72) fit and give 0.
    EXPECT_EQ(MaxScroll(3, 100), 8);
    EXPECT_EQ(MaxScroll(2, 100), 0);
    // A row below the view scrolls up to its bottom; one above to its top.
    EXPECT_EQ(ScrollToShow(5, 0, 100), 6 * 36 - 100);
    // Row 1 spans 36..71, above a view scrolled to 100, so the scroll moves to its top; row 2
    // (72..107) already lies within 50..149, so 50 stays.
    EXPECT_EQ(ScrollToShow(1, 100, 100), 36);
    EXPECT_EQ(ScrollToShow(2, 50, 100), 50);
}

TEST(FavoriteRules, ScrollBarThumbFollowsTheScrollPosition)
{
    struct Case {
        int scroll, rows, view;
        // thumb is the pixel span of the thumb in the view; an empty span means no bar. Scroll 135
        // of 270 puts it halfway along its 68 pixels, at 34..56. Scroll 999 clamps to the end.
        // Fifty rows would give under five pixels, yet the thumb is 12, so a least size applies.
        Span thumb;
    };
    // Ten rows (360 pixels) in a 90-pixel view: a 22-pixel thumb over 68 pixels of travel.
    for (const Case c : {Case{0, 10, 90, {0, 22}}, Case{270, 10, 90, {68, 90}}, Case{135, 10, 90, {34, 56}},
             Case{999, 10, 90, {68, 90}}, Case{0, 2, 90, {}}, Case{0, 50, 90, {0, 12}}})
        EXPECT_EQ(Thumb(c.scroll, c.rows, c.view), c.thumb) << c.scroll << " " << c.rows;
    struct Back {
        int y, scroll;
    };
    // Here y is where the thumb's centre is dragged. y 45 puts its top at 34 (45 - 11), half of
    // the 68-pixel travel, so the scroll is 135. y 90 and 200 clamp to 270, and y 11 or less gives
    // 0.
    for (const Back b : {Back{0, 0}, Back{11, 0}, Back{45, 135}, Back{90, 270}, Back{200, 270}})
        EXPECT_EQ(ScrollForThumbAt(b.y, 10, 90), b.scroll) << b.y;
    // Two rows fit in the view, so nothing scrolls whatever the y.
    EXPECT_EQ(ScrollForThumbAt(50, 2, 90), 0);
}

TEST(FavoriteRules, CommandStatesFollowTheList)
{
    // A fresh document has no schemes, no selection and no file name.
    FavoritesDocument doc;
    EXPECT_TRUE(Enabled(New, doc));
    EXPECT_TRUE(Enabled(Save, doc));  // an unnamed list can always be saved
    for (int id : {SaveAs, ExportAll, ExportSelected, Cut, Copy, Paste, Delete, Rename})
        EXPECT_FALSE(Enabled(id, doc)) << id;
    // A scheme makes SaveAs usable, but nothing is selected yet, so Copy stays off.
    doc.List().Insert(Make("A", 1), 0);
    EXPECT_TRUE(Enabled(SaveAs, doc));
    EXPECT_FALSE(Enabled(Copy, doc));
    doc.List().Click(0);
    for (int id : {Cut, Copy, Delete, Rename}) EXPECT_TRUE(Enabled(id, doc)) << id;
    EXPECT_FALSE(Enabled(Paste, doc));
    // Paste turns on only once something has been copied.
    doc.List().Copy();
    EXPECT_TRUE(Enabled(Paste, doc));
    // The status gives counts and then, after three spaces, the file name, "noname" while the list
    // has none.
    EXPECT_EQ(StatusText(doc), "1 scheme, 1 selected   noname");
}

// Fixture whose PromptSteps stand in for the dialogs. ask returns a fixed answer and records the
// question. chooseFile returns a fixed path or nothing, and reportFailure records the path that
// failed.
class AskToSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at once from sharing a folder.
        folder_ = fs::temp_directory_path() / ("tintonia-favask-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    PromptSteps Steps(Answer answer, std::optional<std::string> chosen)
    {
        PromptSteps steps;
        steps.ask = [this, answer](const std::string& text) {
            asked.push_back(text);
            return answer;
        };
        steps.chooseFile = [chosen] { return chosen; };
        steps.reportFailure = [this](const std::string& path, const FileResult&) { failed.push_back(path); };
        return steps;
    }

    fs::path folder_;
    std::vector<std::string> asked, failed;
};

TEST_F(AskToSaveTest, AnswersAndTheirOutcome)
{
    const std::string saved = (folder_ / "s.fsp").string();
    struct Case {
        bool named, changed;
        Answer answer;
        std::optional<std::string> chosen;
        bool goOn, asks;
    };
    // Case 5, with a path in a folder that does not exist, is the only one whose save fails, so it
    // is the only one that reports a failure.
    const Case cases[] = {
        {false, false, Answer::Yes, std::nullopt, true, false},  // empty unnamed list: nothing to ask
        {false, true, Answer::No, std::nullopt, true, true},
        {false, true, Answer::Cancel, std::nullopt, false, true},
        {false, true, Answer::Yes, saved, true, true},
        {false, true, Answer::Yes, std::nullopt, false, true},  // save dialog cancelled after Yes
        {false, true, Answer::Yes, (folder_ / "no" / "such" / "x.fsp").string(), false, true},
        {true, false, Answer::Cancel, std::nullopt, true, false},
        {true, true, Answer::Yes, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        asked.clear();
        failed.clear();
        fs::remove(saved);
        // The document is rebuilt per case. A named one is saved first so it starts unchanged, and
        // inserting B then marks it changed.
        FavoritesDocument doc;
        if (c.named) {
            doc.List().Insert(Make("A", 1), 0);
            ASSERT_TRUE(doc.SaveAs(saved));
        }
        if (c.changed)
            doc.List().Insert(Make("B", 2), 0);
        // &c - cases is the case's index, printed when a check fails.
        EXPECT_EQ(AskToSave(doc, Steps(c.answer, c.chosen)), c.goOn) << &c - cases;
        EXPECT_EQ(asked.size(), c.asks ? 1u : 0u) << &c - cases;
        // A saved document is asked about by its path; an unnamed list gets the general question.
        if (c.asks) {
            EXPECT_EQ(asked[0],
                c.named ? saved + " is changed. Do you want to save it?"
                        : "The favourites have changed. Do you want to save them?");
        }
        // After a Yes that went on, the file on disk must hold exactly the list's schemes.
        if (c.answer == Answer::Yes && c.goOn && c.changed) {
            std::vector<FavoriteScheme> back;
            ASSERT_TRUE(FspFile::Load(saved, back));
            EXPECT_EQ(back, doc.List().Schemes());
        }
        // A save that fails is reported and stops.
        EXPECT_EQ(failed.size(), (&c - cases) == 5 ? 1u : 0u);
    }
}

TEST(FavoriteRules, AFileFailureNamesTheFileOnce)
{
    const char* read = "The favourites could not be read from";
    // The shown reason drops a leading "cannot read" or "cannot open" clause for the same file. It
    // also drops a leading "file:" prefix and capitalises the first letter. A reason about another
    // file, or one where the file is part of the sentence, keeps the name.
    const struct {
        const char* reason;
        const char* shown;
    } cases[] = {
        {"cannot read /f/a.fsp: Permission denied", "Permission denied"},
        {"cannot open /f/a.fsp: No such file or directory", "No such file or directory"},
        {"/f/a.fsp: the file ends inside scheme 2", "The file ends inside scheme 2"},
        {"the palette makes 57 schemes (228 colours)", "The palette makes 57 schemes (228 colours)"},
        {"/f/a.fsp is too large (more than 1000 bytes)", "/f/a.fsp is too large (more than 1000 bytes)"},
        {"cannot read /f/other.fsp: gone", "Cannot read /f/other.fsp: gone"},  // another file stays named
    };
    // The first line always names the file once, after the fixed sentence, with the reason on the
    // line below.
    for (const auto& c : cases)
        EXPECT_EQ(FileFailureText(read, "/f/a.fsp", c.reason), std::string(read) + " /f/a.fsp.\n" + c.shown);
}

}  // namespace
