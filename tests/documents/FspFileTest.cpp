/*
 * Tests the favourites file format and the document that opens and saves it. FspFile::Encode
 * writes a little-endian scheme count, then for each scheme a 128-byte zero-padded name, a colour
 * count and that many 32-bit colours; Decode reads the same layout back into a list.
 * FavoritesDocument wraps a FavoriteList with a path, a title and a save state. Its Open,
 * OpenLinked, Save, SaveAs and New must leave the list and the path untouched whenever reading
 * fails.
 */
#include "FspFile.h"
#include "FavoritesDocument.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

namespace {

// Writes the four bytes low byte first, so Le32(3) is 03 00 00 00, the layout Encode uses for
// every count and colour.
std::string Le32(uint32_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// Builds one record by hand, and the count is passed apart from the colours so damaged records can
// claim more or fewer colours than they carry.
std::string Record(const std::string& nameField, int32_t count, std::vector<uint32_t> colors)
{
    std::string out = nameField;
    // resize both pads and cuts, so a name of 128 or more bytes fills the field with no
    // terminating zero.
    out.resize(128, '\0');
    out += Le32(static_cast<uint32_t>(count));
    for (uint32_t c : colors) out += Le32(c);
    return out;
}

TEST(FspFile, SizeAndLayout)
{
    const std::vector<FavoriteScheme> schemes = {
        Scheme("Spring", {Rgb(255, 0, 0), Rgb(0, 0, 255)}),
        Scheme("Empty", {}),
        Scheme("Seven",
            {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12), Rgb(13, 14, 15), Rgb(16, 17, 18),
                Rgb(19, 20, 21)}),
    };
    const std::string bytes = FspFile::Encode(schemes);
    // A count of 4 bytes, then three records of 132 bytes for the name and the count, then 2 + 0 +
    // 7 = 9 colours of 4 bytes each: 436 bytes.
    EXPECT_EQ(bytes.size(), 4u + 3 * 132 + 4 * 9);
    // The 144 bytes are the count plus the "Spring" record of 132 + 2 * 4 bytes. Red is expected
    // as 0x0000FF, so the first colour byte on disk holds red.
    EXPECT_EQ(bytes.substr(0, 4 + 140), Le32(3) + Record("Spring", 2, {0x0000FF, 0xFF0000}));

    std::vector<FavoriteScheme> back;
    ASSERT_TRUE(FspFile::Decode(bytes, back));
    // Round-trips the scheme with no colours and the one with seven as well as the two-colour one.
    EXPECT_EQ(back, schemes);
}

TEST(FspFile, EmptyFileOfNoSchemes)
{
    EXPECT_EQ(FspFile::Encode({}), Le32(0));
    // Starts with a scheme already in the list, to show that Decode replaces the contents rather
    // than appending to them.
    std::vector<FavoriteScheme> back = {Scheme("old", {Rgb(1, 1, 1)})};
    ASSERT_TRUE(FspFile::Decode(Le32(0), back));
    EXPECT_TRUE(back.empty());
}

TEST(FspFile, LongestNameLeavesRoomForItsTerminator)
{
    std::vector<FavoriteScheme> back;
    ASSERT_TRUE(FspFile::Decode(FspFile::Encode({Scheme(std::string(200, 'a'), {Rgb(1, 2, 3)})}), back));
    ASSERT_EQ(back.size(), 1u);
    // A 200-byte name comes back as 127 bytes, because the 128th byte of the field must stay zero.
    EXPECT_EQ(back[0].name, std::string(127, 'a'));
    EXPECT_EQ(back[0].colors[0], Rgb(1, 2, 3));
}

TEST(FspFile, DamagedFilesAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Each entry pairs damaged bytes with the part of the error text that must name the fault, so
    // a wrong message fails the test even when the file is refused.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"negative count", Le32(0xFFFFFFFF), "cannot hold"},
        {"count beyond the size", Le32(2) + Record("a", 0, {}), "cannot hold"},
        {"huge count", Le32(0x7FFFFFFF) + Record("a", 0, {}), "cannot hold"},
        {"eight colours", Le32(1) + Record("a", 8, {1, 2, 3, 4, 5, 6, 7, 8}), "0 to 7"},
        {"negative colours", Le32(1) + Record("a", -1, {}), "0 to 7"},
        {"colours cut short", Le32(1) + Record("a", 3, {1, 2}), "ends inside the colours"},
        {"second record cut short",
            Le32(2) + Record("a", 3, {1, 2, 3}) + Record("b", 5, {1, 2, 3, 4, 5}).substr(0, 140), "ends inside"},
        {"name without a terminator", Le32(1) + Record(std::string(128, 'a'), 1, {Rgb(1, 2, 3)}),
            "scheme 1 at offset 4 has a name without its terminating zero"},
        {"another favourites file appended", Le32(1) + Record("a", 1, {1}) + Le32(1) + Record("b", 2, {1, 2}),
            "144 bytes after the last scheme at offset 140"},
        {"one stray byte", Le32(0) + "x", "1 byte after the last scheme at offset 4"},
    };
    // Each case is checked twice: through Decode on a list, then through a document that has a
    // saved path and an unsaved change.
    TempFolder folder;
    for (const Case& c : cases) {
        // The "kept" scheme must survive each refusal, which shows Decode fills the list only
        // after the whole file has checked out.
        std::vector<FavoriteScheme> list = {Scheme("kept", {Rgb(1, 1, 1)})};
        const FileResult r = FspFile::Decode(c.bytes, list);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(list.size(), 1u) << c.what;

        FavoritesDocument doc;
        // The document is saved while its list is still empty, so the row inserted next is its
        // only row and is unsaved.
        ASSERT_TRUE(doc.SaveAs(folder / "good.fsp"));
        doc.List().Insert(Scheme("unsaved", {Rgb(2, 2, 2)}), 0);
        WriteBytes(folder / "bad.fsp", c.bytes);
        const FileResult opened = doc.Open(folder / "bad.fsp");
        EXPECT_FALSE(opened) << c.what;
        EXPECT_NE(opened.error.find("bad.fsp"), std::string::npos) << opened.error;
        // A refused Open keeps the previous path and title, and the unsaved row too, so that work
        // is not lost behind a failed open.
        EXPECT_EQ(doc.Path(), folder / "good.fsp") << c.what;
        EXPECT_EQ(doc.Title(), "good.fsp") << c.what;
        EXPECT_EQ(doc.List().Count(), 1) << c.what;
    }
}

TEST(FspFile, DocumentPathTitleAndSaveState)
{
    TempFolder folder;
    FavoritesDocument doc;
    // A document that was never saved is called "noname", and it counts as needing a save even
    // while empty.
    EXPECT_EQ(doc.Path(), "noname");
    EXPECT_EQ(doc.Title(), "noname");
    EXPECT_TRUE(doc.NeedsSave());
    EXPECT_FALSE(doc.Save()) << "an unnamed list needs Save As";

    doc.List().Insert(Scheme("A", {Rgb(1, 2, 3), Rgb(4, 5, 6)}), 0);
    ASSERT_TRUE(doc.SaveAs(folder / "mine.fsp"));
    EXPECT_EQ(doc.Title(), "mine.fsp");
    EXPECT_FALSE(doc.NeedsSave());
    // Replacing the colours of a scheme that already exists marks the document as changed, just as
    // an insert would.
    doc.List().ReplaceByName(Scheme("A", {Rgb(1, 2, 3), Rgb(7, 7, 7)}));
    EXPECT_TRUE(doc.NeedsSave());
    ASSERT_TRUE(doc.Save());

    FavoritesDocument other;
    ASSERT_TRUE(other.Open(folder / "mine.fsp"));
    EXPECT_EQ(other.List().Schemes(), doc.List().Schemes());

    // A missing file gives the system's own "No such file" text in the error, and the document
    // keeps the title of the file it already had open.
    const FileResult missing = other.Open(folder / "absent.fsp");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
    EXPECT_EQ(other.Title(), "mine.fsp");
}

TEST(FspFile, LinkedFileOfAProject)
{
    TempFolder folder;
    // Writes the file straight through FspFile::Save, with no document involved, so that
    // OpenLinked reads a file it did not write.
    ASSERT_TRUE(FspFile::Save(folder / "linked.fsp", {Scheme("A", {Rgb(1, 1, 1)})}));
    FavoritesDocument doc;
    doc.List().Insert(Scheme("mine", {Rgb(2, 2, 2)}), 0);

    const FileResult missing = doc.OpenLinked(folder / "gone.fsp");
    // The message for a missing linked file names the path, and the list keeps its unsaved row.
    EXPECT_EQ(
        missing.error, "The favourites file " + folder / "gone.fsp" + " that this project links to does not exist.");
    EXPECT_EQ(doc.List().Schemes()[0].name, "mine");

    // Nothing ever writes to this FIFO: opening it as a file would wait for good.
    ASSERT_EQ(::mkfifo((folder / "fifo.fsp").c_str(), 0600), 0);
    // Times the call, so that a FIFO opened by mistake would show up here as a test that runs
    // over, not as a hang.
    const auto start = std::chrono::steady_clock::now();
    const FileResult fifo = doc.OpenLinked(folder / "fifo.fsp");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(fifo.error,
        "The favourites file " + folder / "fifo.fsp" + " is a FIFO, not a regular file; it was not opened.");
    EXPECT_EQ(doc.List().Schemes()[0].name, "mine");

    ASSERT_TRUE(doc.OpenLinked(folder / "linked.fsp"));
    EXPECT_EQ(doc.Title(), "linked.fsp");
    EXPECT_EQ(doc.List().Schemes()[0].name, "A");

    // Linking to "noname" is taken as having no file: the list is emptied and the path is reset.
    ASSERT_TRUE(doc.OpenLinked("noname"));
    EXPECT_TRUE(doc.List().Empty());
    EXPECT_EQ(doc.Path(), "noname");
}

TEST(FspFile, ANewOrOpenedListStartsWithoutUndo)
{
    // Undo never brings rows of one file into another.
    TempFolder folder;
    FavoritesDocument doc;
    ASSERT_EQ(doc.List().Insert(Scheme("warm", {Rgb(1, 1, 1)}), 0), FavoriteList::Status::Ok);
    ASSERT_TRUE(doc.SaveAs(folder / "warm.fsp"));
    // Click selects row 0, and Rename acts on that selection, which leaves one step to undo.
    doc.List().Click(0);
    ASSERT_EQ(doc.List().Rename("hot"), FavoriteList::Status::Ok);
    ASSERT_TRUE(doc.List().CanUndo());
    // Reopening the very file that was just saved still clears the undo history.
    ASSERT_TRUE(doc.Open(folder / "warm.fsp"));
    EXPECT_FALSE(doc.List().CanUndo()) << "after Open";
    doc.List().Click(0);
    ASSERT_EQ(doc.List().Delete(), FavoriteList::Status::Ok);
    doc.New();
    EXPECT_FALSE(doc.List().CanUndo()) << "after New";
}

}  // namespace
