/*
 * Runs the command-line tool's export command through a shell, end to end, and checks the files it
 * leaves behind. Each test saves a fixed set of favourite schemes to an .fsp file with
 * FspFile::Save and runs export on that file. It then compares the output bytes with what the
 * matching PaletteWriters, ExchangeWriters or DesignWriters function returns for the same schemes.
 * Other tests cover the --color-format and --selected options, exit statuses and messages for bad
 * requests, and targets that are FIFOs, symbolic links, device nodes or read-only files.
 */
#include "DesignWriters.h"
#include "ExchangeWriters.h"
#include "FspFile.h"
#include "PaletteWriters.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

// Path to the built tool, taken from the build-directory macro; every run in these tests goes
// through it.
const std::string kCli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";

// Three schemes with two, one and three colours, rebuilt on each call so that saved files and
// expected writer output start from the same values.
std::vector<FavoriteScheme> Favourites()
{
    return {Scheme("one", {Rgb(255, 0, 0), Rgb(0, 0, 255)}), Scheme("two", {Rgb(1, 2, 3)}),
        Scheme("three", {Rgb(9, 9, 9), Rgb(8, 8, 8), Rgb(7, 7, 7)})};
}

// Pastes the arguments into one shell line and folds standard error into standard output, so error
// messages can be searched. It returns the exit status, which stays -1 if RunCommand never sets
// it, and copies the combined text only when a buffer is given.
int RunExport(const std::string& arguments, std::string* output = nullptr)
{
    int status = -1;
    const std::string out = RunCommand(kCli + " export " + arguments + " 2>&1", &status);
    if (output)
        *output = out;
    return status;
}

TEST(ExportCommand, WritesEachFormatChosenByExtension)
{
    TempFolder folder;
    ASSERT_TRUE(FspFile::Save(folder / "fav.fsp", Favourites()));
    struct Case {
        const char* file;
        std::string expected;
    };
    // The expected bytes come from the writer functions the tool should pick by extension, so a
    // byte-for-byte match shows the right writer ran. The .cpl and .gpl writers receive the bare
    // file name, not the full path given on the command line.
    const Case cases[] = {
        {"p.aco", PaletteWriters::Aco(Favourites())},
        {"p.PspPalette", PaletteWriters::PspPalette(Favourites())},
        {"p.txt", PaletteWriters::PainterTxt(Favourites())},
        {"p.cpl", PaletteWriters::Cpl(Favourites(), "p.cpl")},
        {"p.ase", ExchangeWriters::Ase(Favourites())},
        {"p.gpl", ExchangeWriters::Gpl(Favourites(), "p.gpl")},
        {"p.css", ExchangeWriters::Css(Favourites())},
    };
    for (const Case& c : cases) {
        std::string output;
        ASSERT_EQ(RunExport(folder / "fav.fsp" + " " + folder / c.file, &output), 0) << output;
        EXPECT_EQ(ReadBytes(folder / c.file), c.expected) << c.file;
    }
    // The .ai output is checked only for its title line, which names the bare file and ends in CR
    // LF, rather than compared whole.
    ASSERT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "p.ai"), 0);
    EXPECT_NE(ReadBytes(folder / "p.ai").find("%%Title: (p.ai)\r\n"), std::string::npos);
}

TEST(ExportCommand, CssLikeFormatsWriteOklchWhenAsked)
{
    using ExchangeWriters::CssColor;
    TempFolder folder;
    ASSERT_TRUE(FspFile::Save(folder / "fav.fsp", Favourites()));
    struct Case {
        const char* file;
        std::string expected;
    };
    const Case cases[] = {
        {"o.css", ExchangeWriters::Css(Favourites(), CssColor::Oklch)},
        {"o.scss", DesignWriters::Scss(Favourites(), CssColor::Oklch)},
        {"o.tailwind.css", DesignWriters::Tailwind(Favourites(), CssColor::Oklch)},
    };
    for (const Case& c : cases) {
        std::string output;
        ASSERT_EQ(RunExport(folder / "fav.fsp" + " " + folder / c.file + " --color-format oklch", &output), 0)
            << output;
        EXPECT_EQ(ReadBytes(folder / c.file), c.expected) << c.file;
        // Requiring an oklch() value in the expected text keeps the comparison from passing if
        // both sides had fallen back to hex.
        EXPECT_NE(c.expected.find("oklch(62.796% 0.25768 29.23)"), std::string::npos) << c.file;
    }
    // An explicit hex choice must give the same bytes as the writer called with no colour format.
    ASSERT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "h.css --color-format hex"), 0);
    EXPECT_EQ(ReadBytes(folder / "h.css"), ExchangeWriters::Css(Favourites()));
    std::string output;
    // An unknown colour format is an argument error: exit status 2, a message naming the two
    // accepted choices, and no output file.
    EXPECT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "x.css --color-format lab", &output), 2);
    EXPECT_NE(output.find("hex or oklch"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder / "x.css"));
}

TEST(ExportCommand, SelectedRowsLeadWithTheFirst)
{
    TempFolder folder;
    ASSERT_TRUE(FspFile::Save(folder / "fav.fsp", Favourites()));
    // Row numbers start at 1 and keep the order given, so "3,1" writes the third scheme and then
    // the first.
    ASSERT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "s.txt --selected 3,1"), 0);
    const auto all = Favourites();
    EXPECT_EQ(ReadBytes(folder / "s.txt"), PaletteWriters::PainterTxt({all[2], all[0]}));
}

TEST(ExportCommand, BadRequestsKeepTheOldFile)
{
    TempFolder folder;
    ASSERT_TRUE(FspFile::Save(folder / "fav.fsp", Favourites()));
    // A four-byte file that the loader must reject, as the "cannot hold" case below expects.
    WriteBytes(folder / "broken.fsp", std::string("\x05\0\0\0", 4));
    WriteBytes(folder / "old.aco", "old");
    ASSERT_TRUE(FspFile::Save(folder / "empty.fsp", {}));
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    // Argument errors (missing output, unknown extension, malformed row list) exit with 2.
    // Failures found while running (row out of range, unreadable or absent input, no schemes) exit
    // with 1. After every case old.aco is checked, showing that no failure overwrote an existing
    // file.
    const Case cases[] = {
        {folder / "fav.fsp", 2, "usage"},
        {folder / "fav.fsp" + " " + folder / "out.bmp", 2, "extension"},
        {folder / "fav.fsp" + " " + folder / "old.aco --selected 1,x", 2, "row numbers"},
        {folder / "fav.fsp" + " " + folder / "old.aco --selected 4", 1, "row 4"},
        {folder / "broken.fsp" + " " + folder / "old.aco", 1, "cannot hold"},
        {folder / "absent.fsp" + " " + folder / "old.aco", 1, "No such file"},
        {folder / "empty.fsp" + " " + folder / "old.aco", 1, "no schemes to export"},
        {folder / "empty.fsp" + " " + folder / "new.cpl", 1, "no schemes to export"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunExport(c.arguments, &output), c.status) << c.arguments;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.arguments << ": " << output;
        EXPECT_EQ(ReadBytes(folder / "old.aco"), "old") << c.arguments;
    }
    // Even for a target that did not exist before, an empty input leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "new.cpl"));
}

TEST(ExportCommand, WritesThroughFifosDevicesAndStandardOutputAndRefusesReadOnlyFiles)
{
    TempFolder folder;
    ASSERT_TRUE(FspFile::Save(folder / "fav.fsp", Favourites()));
    const std::string expected = ExchangeWriters::Gpl(Favourites(), "p.gpl");

    // The user's files beside the target are not the save's to remove.
    for (const char* name : {".p.gpl.backup", ".p.gpl.201224"}) WriteBytes(folder / name, "the user's");
    ASSERT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "p.gpl"), 0);
    // Both files must still hold their old contents after a successful export beside them.
    for (const char* name : {".p.gpl.backup", ".p.gpl.201224"})
        EXPECT_EQ(ReadBytes(folder / name), "the user's") << name;

    // A FIFO with a reader gets the palette and stays a FIFO.
    fs::create_directory(folder / "fifo");
    const std::string fifo = folder / "fifo/p.gpl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int status = -1;
    const std::string read =
        RunCommand("cat " + fifo + " & " + kCli + " export " + folder / "fav.fsp" + " " + fifo + "; wait", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read, expected);
    // The export must write into the FIFO, not replace it with a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    // With no reader it is refused after a few seconds, not waited on for good.
    std::string output;
    const auto start = std::chrono::steady_clock::now();
    // With no reader the export must give up with status 1 rather than block; 15 seconds is the
    // most time allowed.
    EXPECT_EQ(RunExport(folder / "fav.fsp" + " " + fifo, &output), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_NE(output.find("no program reads from this FIFO"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Standard output through a link: the palette goes down the pipe, the link stays.
    fs::create_directory(folder / "out");
    // Inside the exporting process, /proc/self/fd/1 resolves to that process's own standard
    // output, which RunExport captures, so the captured text must equal the palette.
    fs::create_symlink("/proc/self/fd/1", folder / "out/p.gpl");
    EXPECT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "out/p.gpl", &output), 0);
    EXPECT_EQ(output, expected);
    EXPECT_TRUE(fs::is_symlink(folder / "out/p.gpl"));

    // A character device made here (the same device as /dev/null) stays one.
    fs::create_directory(folder / "dev");
    // Creating a device node needs privilege; where mknod fails, this part is skipped.
    if (::mknod((folder / "dev/p.gpl").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "dev/p.gpl", &output), 0) << output;
        EXPECT_TRUE(fs::is_character_file(folder / "dev/p.gpl"));
    }

    // A read-only file is refused, root or not, and kept.
    WriteBytes(folder / "locked.gpl", "keep me");
    // Only read bits are left, so no class of user has write permission.
    fs::permissions(folder / "locked.gpl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Status 1 and unchanged contents show that the export refused rather than wrote; a process
    // running as root could otherwise write despite the mode.
    EXPECT_EQ(RunExport(folder / "fav.fsp" + " " + folder / "locked.gpl", &output), 1);
    EXPECT_NE(output.find("the file is read-only"), std::string::npos) << output;
    EXPECT_EQ(ReadBytes(folder / "locked.gpl"), "keep me");
}

}  // namespace
