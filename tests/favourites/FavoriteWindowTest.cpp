/*
 * Tests the favourites window CFavorite through the ui harness. Clicks, keys, drops and context
 * menu choices go to the window, and its drawing is checked by grabbing pixels. The fixture hooks
 * message boxes, file dialogs and popup menus so each test scripts the answer, the dialog picks
 * and the chosen command. The hooks record what was shown and requested. Each test starts in a
 * fresh temporary folder with three schemes: Spring, Summer and Autumn. Exported palettes are
 * checked by small format readers written here, or by the program's importer for formats without
 * one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "ExchangeWriters.h"
#include "Favorite.h"
#include "FavoriteRules.h"
#include "FspFile.h"
#include "PaletteExport.h"
#include "PaletteImport.h"
#include "ProgramPlaces.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/EditField.h"
#include "ui/Palette.h"
#include "ui/PopupMenu.h"
#include "ui/UiHarness.h"

namespace fs = std::filesystem;
using ui::Point;

namespace {

// Colours keep red in the low byte, as Imported unpacks them, so red is 0x0000FF and blue
// 0xFF0000.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kGrey = 0x808080;

// The defaulted == and the operator<< below let gtest compare colour lists and print them as r,g,b
// on failure.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

std::string Slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Big-endian reads through at(), which throws std::out_of_range on data that is too short.
unsigned Be16(const std::string& b, size_t at) { return unsigned(uint8_t(b.at(at))) << 8 | uint8_t(b.at(at + 1)); }
uint32_t Be32(const std::string& b, size_t at) { return uint32_t(Be16(b, at)) << 16 | Be16(b, at + 2); }

// Small readers of each palette format, written from the formats' public
// descriptions, not from our writers. Each returns the colours in file order,
// leaving out the black padding some formats line schemes up with.
std::vector<Rgb> ReadAco(const std::string& b)
{
    std::vector<Rgb> out;
    // Only version 1 is read: a 2-byte version, a 2-byte count, then one 10-byte record per
    // colour.
    if (b.size() < 4 || Be16(b, 0) != 1)
        return out;
    for (unsigned i = 0, n = Be16(b, 2); i < n; ++i) {
        // Each record holds a colour space and four 16-bit values, of which the first three are
        // used here.
        const size_t at = 4 + 10 * size_t(i);
        if (Be16(b, at) != 0)  // RGB space only
            return {};
        // Each 16-bit channel holds its value times 257, so dividing gives it back: 0xFFFF / 257 =
        // 255.
        Rgb c{int(Be16(b, at + 2) / 257), int(Be16(b, at + 4) / 257), int(Be16(b, at + 6) / 257)};
        if (c != Rgb{0, 0, 0})
            out.push_back(c);
    }
    return out;
}

std::vector<Rgb> ReadAse(const std::string& b)
{
    std::vector<Rgb> out;
    if (b.compare(0, 4, "ASEF") != 0)
        return out;
    // Blocks start at 12, after the 4-byte signature, 4 bytes of version and the 4-byte block
    // count read at 8.
    size_t at = 12;
    for (uint32_t block = 0, n = Be32(b, 8); block < n; ++block) {
        // Each block has a 2-byte type, a 4-byte body length and then the body; only type 1 blocks
        // with an RGB model give a colour.
        const unsigned type = Be16(b, at);
        const uint32_t length = Be32(b, at + 2);
        const size_t body = at + 6;
        if (type == 0x0001) {
            // The body starts with a name length in 2-byte units, then the name, and the colour
            // model follows it.
            const size_t model = body + 2 + 2 * size_t(Be16(b, body));
            if (b.compare(model, 4, "RGB ") == 0) {
                int v[3];
                // Components are big-endian 32-bit floats from 0 to 1, scaled to 0..255 and
                // rounded: 0.5 gives 128.
                for (int k = 0; k < 3; ++k)
                    v[k] = int(std::lround(std::bit_cast<float>(Be32(b, model + 4 + 4 * size_t(k))) * 255.0f));
                out.push_back({v[0], v[1], v[2]});
            }
        }
        // Stepping by the length skips bodies of any block type without parsing them.
        at = body + length;
    }
    return out;
}

// Lines of three numbers after a header, as in GIMP and JASC palettes.
std::vector<Rgb> ReadNumberLines(const std::string& text, const std::string& magic, int skipLines)
{
    std::vector<Rgb> out;
    // rfind at position 0 checks that the text starts with magic.
    if (text.rfind(magic, 0) != 0)
        return out;
    std::istringstream in(text);
    std::string line;
    // skipLines drops header lines before the colours (the JASC call passes 3). Comments, blank
    // lines and lines without three numbers are skipped too.
    for (int i = 0; std::getline(in, line); ++i) {
        Rgb c{};
        if (i < skipLines || line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%d %d %d", &c.r, &c.g, &c.b) != 3)
            continue;
        if (c != Rgb{0, 0, 0})
            out.push_back(c);
    }
    return out;
}

// Every match of a printf-like pattern of three numbers, line by line.
std::vector<Rgb> ScanLines(const std::string& text, const char* pattern)
{
    std::vector<Rgb> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        Rgb c{};
        // The pattern is tried from each offset, so a colour may start anywhere in the line; at
        // most one is taken per line.
        for (size_t at = 0; at < line.size(); ++at)
            if (std::sscanf(line.c_str() + at, pattern, &c.r, &c.g, &c.b) == 3) {
                out.push_back(c);
                break;
            }
    }
    return out;
}

// The colours of an exported file as the program's own importer reads them back.
std::function<std::vector<Rgb>(const std::string&)> Imported(const std::string& file)
{
    return [file](const std::string& text) {
        Palette palette;
        std::vector<Rgb> out;
        // Call sites pass a name whose extension names the format, while the text is the written
        // file's content; a failed read gives no colours.
        if (!PaletteImport::Read(text, file, palette))
            return out;
        for (const PaletteGroup& g : palette.groups)
            for (const PaletteColor& c : g.colors)
                out.push_back({int(c.color & 0xFF), int((c.color >> 8) & 0xFF), int((c.color >> 16) & 0xFF)});
        return out;
    };
}

std::vector<Rgb> ReadCss(const std::string& text)
{
    std::vector<Rgb> out;
    // Each ": #" starts six hex digits read as RRGGBB: "#0000ff" gives 0,0,255.
    for (size_t at = text.find(": #"); at != std::string::npos; at = text.find(": #", at + 1)) {
        const unsigned v = unsigned(std::stoul(text.substr(at + 3, 6), nullptr, 16));
        out.push_back({int(v >> 16), int(v >> 8 & 0xFF), int(v & 0xFF)});
    }
    return out;
}

// CorelDRAW: DC DC, the name's length and bytes, a fixed 10-byte header, then
// 13-byte slots (blue, green, red, 0 and nine bytes of flags) and 3 closing bytes.
std::vector<Rgb> ReadCpl(const std::string& b)
{
    std::vector<Rgb> out;
    if (b.size() < 3 || uint8_t(b[0]) != 0xDC || uint8_t(b[1]) != 0xDC)
        return out;
    // Slots begin after the 3 leading bytes, the name and the 10-byte header, and stop before the
    // 3 closing bytes; the size check above keeps b.size() - 3 from wrapping.
    for (size_t at = 3 + uint8_t(b[2]) + 10; at + 13 <= b.size() - 3; at += 13) {
        // Slot bytes run blue, green, red, so they are reversed into Rgb.
        Rgb c{uint8_t(b[at + 2]), uint8_t(b[at + 1]), uint8_t(b[at])};
        if (c != Rgb{0, 0, 0})
            out.push_back(c);
    }
    return out;
}

// Window fixture. Its hooks answer message boxes with answer and file dialogs from picks, and
// record texts, captions, requests and the names of loaded schemes.
class FavouritesWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ui::harness::EnsureApplication();
        // The process id and test name keep tests and processes from sharing files; a folder left
        // by an earlier run is cleared first.
        folder_ = fs::temp_directory_path() /
            ("tintonia-fav-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Every message box records its text and caption and returns answer, which a test sets
        // before causing a question.
        ui::SetMessageBoxHook([this](const std::string& text, const std::string& caption, unsigned) {
            shown.push_back(text);
            captions.push_back(caption);
            return answer;
        });
        // Each dialog consumes the next pick; an empty path in a pick means the dialog was
        // cancelled, and with no pick left the result stays as constructed.
        ui::SetFileDialogHook([this](const ui::FileDialogRequest& request) {
            requests.push_back(request);
            ui::FileDialogResult r;
            if (!picks.empty()) {
                r.path = picks.front().first;
                r.filterIndex = picks.front().second;
                r.ok = !r.path.empty();
                picks.erase(picks.begin());
            }
            return r;
        });
        fav.favouritesFolder = (folder_ / "Favorites").string();
        fav.paletteFolder = (folder_ / "Palette").string();
        // Records each scheme the window hands to the editor, so tests can tell loading clicks
        // from selecting ones.
        fav.onLoadScheme = [this](const FavoriteScheme& s) { loaded.push_back(s.name); };
        // The rectangle makes a 352 by 200 window.
        fav.Create({30, 30, 382, 230}, nullptr, ui::WS_POPUP | ui::WS_CAPTION, "CFavorite");
        ui::harness::ShowTop(fav);
        // The schemes are added once the window exists, and the harness is pumped so they are
        // drawn before tests grab pixels.
        for (const auto& [name, colors] : std::vector<std::pair<std::string, std::vector<uint32_t>>>{
                 {"Spring", {kRed, kGreen}}, {"Summer", {kBlue, kGrey, kRed}}, {"Autumn", {kGreen, kBlue}}}) {
            FavoriteScheme s{name, static_cast<int32_t>(colors.size()), {}};
            std::copy(colors.begin(), colors.end(), s.colors.begin());
            ASSERT_TRUE(fav.AddScheme(s));
        }
        ui::harness::Pump();
    }
    void TearDown() override
    {
        // Hooks are cleared so no later test is answered by lambdas capturing this finished
        // fixture.
        fav.Destroy();
        ui::SetMessageBoxHook(nullptr);
        ui::SetFileDialogHook(nullptr);
        ui::SetPopupMenuHook(nullptr);
        fs::remove_all(folder_);
    }

    // A point inside the name area of a row.
    static Point Row(int row) { return {100, row * favrules::kRowHeight + 28}; }
    void ClickRow(int row, ui::Modifiers mods = {}) { ui::harness::Click(fav.View(), Row(row), mods); }
    void Key(int vk, ui::Modifiers mods = {}) { ui::harness::Key(vk, &fav.View(), mods); }
    // Chooses a command from the context menu, as the menu button opens it.
    void Choose(int id)
    {
        // The hook answers with id as if the user picked it, and is removed at once so it cannot
        // answer a later menu.
        ui::SetPopupMenuHook([id](const std::vector<ui::ShownMenuItem>&) { return id; });
        fav.OpenContextMenu();
        ui::SetPopupMenuHook(nullptr);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const FavoriteScheme& s : fav.Document().List().Schemes()) names.push_back(s.name);
        return names;
    }

    fs::path folder_;
    CFavorite fav;
    int answer = ui::IDOK;
    std::vector<std::string> shown, captions, loaded;
    // Dialog filter indexes are 1-based: filter 5 is filters[4], the Illustrator entry.
    std::vector<std::pair<std::string, int>> picks;
    std::vector<ui::FileDialogRequest> requests;
};

TEST_F(FavouritesWindow, RowsShowEachSchemesColoursAndTheSelection)
{
    // Each sample is taken 10 pixels into its row, at an x inside one colour cell.
    ui::Image shot = ui::harness::Grab(fav.View());
    struct Case {
        int row, x;
        uint32_t colour;
    };
    // Two colours: 11-165, 165-267; three: 11-121, 121-194, 194-267.
    for (const Case c : {Case{0, 20, kRed}, Case{0, 200, kGreen}, Case{1, 20, kBlue}, Case{1, 150, kGrey},
             Case{1, 250, kRed}, Case{2, 100, kGreen}})
        EXPECT_EQ(shot.GetPixel(c.x, c.row * favrules::kRowHeight + 10) & 0xFFFFFF, c.colour) << c.row << "," << c.x;
    // x 5 lies left of the cells, which start at 11, so it shows the row's face; selecting row 1
    // must change only that row's face.
    const uint32_t plainFace = shot.GetPixel(5, 30) & 0xFFFFFF;
    ClickRow(1);
    shot = ui::harness::Grab(fav.View());
    EXPECT_NE(shot.GetPixel(5, 36 + 30) & 0xFFFFFF, plainFace);
    EXPECT_EQ(shot.GetPixel(5, 30) & 0xFFFFFF, plainFace);
}

// The strip behind the buttons and the line under it reach the right edge of a
// window made wider than it starts, as the rows below them do.
TEST_F(FavouritesWindow, AWiderWindowCarriesTheButtonStripToItsRightEdge)
{
    // The program's own background pictures.
    const std::string before = Program().programFolder;
    // Points the program at the build folder so its real background pictures are drawn; the old
    // folder is put back at the end.
    Program().programFolder = TINTONIA_BIN_DIR;
    fav.Invalidate();
    ui::harness::Pump();
    const ui::Image narrow = ui::harness::Grab(fav);
    // Sampled at x 345, near the narrow window's right edge: y 3 lies in the strip, y 24 on the
    // line.
    const uint32_t strip = narrow.GetPixel(345, 3) & 0xFFFFFF, line = narrow.GetPixel(345, 24) & 0xFFFFFF;
    ASSERT_NE(strip, line);
    // The window becomes 800 pixels wide, and the strip and line colours must hold at 352 and
    // beyond.
    fav.MoveWindow({30, 30, 830, 230});
    ui::harness::Pump();
    const ui::Image wide = ui::harness::Grab(fav);
    ASSERT_EQ(wide.Width(), 800);
    for (const int x : {352, 600, 799}) {
        EXPECT_EQ(wide.GetPixel(x, 3) & 0xFFFFFF, strip) << x;
        EXPECT_EQ(wide.GetPixel(x, 24) & 0xFFFFFF, line) << x;
    }
    Program().programFolder = before;
}

TEST_F(FavouritesWindow, ClicksWithShiftAndCtrlSelectAndAPlainClickLoads)
{
    struct Step {
        int row;
        ui::Modifiers mods;
        int focused;
        std::vector<int> multi;
    };
    // Shift extends a range from the focused row and Ctrl toggles a row, and neither moves the
    // focus. MultiSelection lists the selected rows other than the focused one, so Shift on row 0
    // with row 2 focused gives {0, 1}.
    const Step steps[] = {
        {2, {}, 2, {}},
        {0, ui::kShift, 2, {0, 1}},
        {1, ui::kShift, 2, {1}},
        {0, ui::kCtrl, 2, {0, 1}},
        {1, {}, 1, {}},
        {2, ui::kCtrl, 1, {2}},
    };
    for (const Step& s : steps) {
        ClickRow(s.row, s.mods);
        EXPECT_EQ(fav.Document().List().FocusedIndex(), s.focused) << &s - steps;
        EXPECT_EQ(fav.Document().List().MultiSelection(), s.multi) << &s - steps;
    }
    // Only plain clicks load a scheme into the editor.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Autumn", "Summer"}));
    EXPECT_EQ(fav.StatusText(), "3 schemes, 2 selected   noname");
    // The status line is drawn along the bottom, below the list.
    ui::harness::Pump();
    const ui::Image shot = ui::harness::Grab(fav);
    const int bottom = fav.ClientRect().bottom;
    // Three pixels above the bottom is plain face where the status line is drawn, and the list
    // view ends 18 pixels above the bottom to leave it room.
    EXPECT_EQ(shot.GetPixel(2, bottom - 3) & 0xFFFFFF, ui::Palette::kFace & 0xFFFFFF);
    EXPECT_EQ(fav.View().WindowRect().bottom, bottom - 18);
}

TEST_F(FavouritesWindow, CopyThenPasteNamesTheCopiesInOrder)
{
    // Summer is focused and Autumn added with Ctrl, so both are copied.
    ClickRow(1);
    ClickRow(2, ui::kCtrl);
    Key('C', ui::kCtrl);
    Key('V', ui::kCtrl);
    // Each pasted scheme goes before the focused row, the later before the earlier.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Spring", "Autumn-Copy1", "Summer-Copy1", "Summer", "Autumn"}));
    ClickRow(0);
    Choose(favrules::Paste);
    // With the first row focused the copies go to the end.
    EXPECT_EQ(Names().back(), "Autumn-Copy2");
    EXPECT_EQ(Names()[5], "Summer-Copy2");
    // Each later copy takes the next free number, and neither paste shows a message.
    EXPECT_TRUE(shown.empty());
}

TEST_F(FavouritesWindow, RenameInPlaceRefusesEmptyAndTakenNames)
{
    ClickRow(0);
    Key(ui::VK_F2);
    ASSERT_TRUE(fav.View().Renaming());
    ui::EditField& field = *fav.View().Editor();
    // An empty name is refused with a message and the field stays open.
    field.SetText("");
    ui::harness::Key(ui::VK_RETURN, &field);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Insert a name of the coloration.");
    EXPECT_TRUE(fav.View().Renaming());
    // A name another scheme already has is refused as well.
    field.SetText("Summer");
    ui::harness::Key(ui::VK_RETURN, &field);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "The same coloration name already exists.\nInsert a new name of the coloration.");
    field.SetText("Winter");
    ui::harness::Key(ui::VK_RETURN, &field);
    ui::harness::Pump();
    EXPECT_FALSE(fav.View().Renaming());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Winter", "Summer", "Autumn"}));
    // Escape leaves the name as it was.
    Key(ui::VK_F2);
    fav.View().Editor()->SetText("Other");
    ui::harness::Key(ui::VK_ESCAPE, fav.View().Editor());
    EXPECT_EQ(Names()[0], "Winter");
}

TEST_F(FavouritesWindow, EveryWayOfRenamingShowsAFieldOverTheRowThatTakesTheKeyboard)
{
    struct Way {
        const char* name;
        std::function<void()> start;
    };
    const Way ways[] = {
        {"F2", [&] { Key(ui::VK_F2); }},
        {"double click", [&] { ui::harness::DoubleClick(fav.View(), Row(1)); }},
        {"menu", [&] { Choose(favrules::Rename); }},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ClickRow(1);
        way.start();
        ui::harness::Pump();
        ASSERT_TRUE(fav.View().Renaming());
        ui::EditField& field = *fav.View().Editor();
        EXPECT_TRUE(field.IsVisible());
        // The field is drawn over the row (its face, not the row's grey).
        const ui::Image shot = ui::harness::Grab(fav.View());
        // The pixel at x 250 in row 1 must be the edit field's background, proving the field is
        // drawn over the row.
        EXPECT_EQ(shot.GetPixel(250, favrules::kRowHeight + 27), ui::FieldStyle().background);
        // Typed as a person types: to whatever has the keyboard.
        const std::string name = "Renamed" + std::to_string(++n);
        ui::harness::Type(name, nullptr);
        ui::harness::Key(ui::VK_RETURN, nullptr);
        ui::harness::Pump();
        EXPECT_FALSE(fav.View().Renaming());
        EXPECT_EQ(Names()[1], name);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(FavouritesWindow, ANameBeingEditedIsKeptWhenTheUserClicksElsewhere)
{
    // On another row: the name is taken and that row is chosen.
    ClickRow(0);
    Key(ui::VK_F2);
    // The typed name is not confirmed with Enter; clicking another row must commit it.
    ui::harness::Type("Solstice", nullptr);
    ClickRow(2);
    ui::harness::Pump();
    EXPECT_FALSE(fav.View().Renaming());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Solstice", "Summer", "Autumn"}));
    EXPECT_EQ(fav.Document().List().FocusedIndex(), 2);
    // Anywhere that takes the keyboard from the field.
    Key(ui::VK_F2);
    ui::harness::Type("Harvest", nullptr);
    // Giving the window the focus takes the keyboard from the field, which commits the name too.
    fav.SetFocus();
    ui::harness::Pump();
    EXPECT_FALSE(fav.View().Renaming());
    EXPECT_EQ(Names()[2], "Harvest");
    // The paste key in the field pastes the desktop's text on one line, not schemes.
    ui::SetClipboardText("Late\nHarvest\n");
    Key(ui::VK_F2);
    ui::harness::Key('V', nullptr, ui::kCtrl);
    ui::harness::Key(ui::VK_RETURN, nullptr);
    ui::harness::Pump();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Solstice", "Summer", "Late Harvest"}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(FavouritesWindow, CopyAndPasteNeverLockTheList)
{
    struct Start {
        const char* name;
        bool renaming;  // a name field was left open (a double click on the row)
    };
    for (const Start& start : {Start{"plain", false}, Start{"field open", true}}) {
        SCOPED_TRACE(start.name);
        ClickRow(1);
        if (start.renaming)
            ui::harness::DoubleClick(fav.View(), Row(1));
        Key('C', ui::kCtrl);
        Key('V', ui::kCtrl);
        ui::harness::Pump();
        EXPECT_FALSE(fav.View().Renaming());
        // Rows are visited out of order; each click must focus and load that row, showing no field
        // or other state still holds the list.
        for (int row : {0, 2, 1}) {
            loaded.clear();
            ClickRow(row);
            EXPECT_TRUE(fav.HasSelection());
            EXPECT_EQ(fav.Document().List().FocusedIndex(), row);
            EXPECT_EQ(loaded, std::vector<std::string>{Names()[size_t(row)]});
        }
        EXPECT_TRUE(shown.empty()) << shown.front();
        // Saving and loading leave it usable too.
        picks = {{(folder_ / "after.fsp").string(), 1}};
        Choose(favrules::SaveAs);
        ClickRow(0);
        EXPECT_TRUE(fav.HasSelection());
        Key(ui::VK_F2);
        ASSERT_TRUE(fav.View().Renaming());
        ui::harness::Key(ui::VK_ESCAPE, nullptr);
        ui::harness::Pump();
        EXPECT_FALSE(fav.View().Renaming());
        fs::remove(folder_ / "after.fsp");
        shown.clear();
    }
}

TEST_F(FavouritesWindow, TheFiftyFirstSchemeIsRefused)
{
    // Fills the list to FavoriteList::kMaxSchemes with no message along the way; the count checked
    // below is 50.
    for (int i = 3; i < FavoriteList::kMaxSchemes; ++i)
        ASSERT_TRUE(fav.AddScheme({"s" + std::to_string(i), 2, {kRed, kBlue}}));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(fav.AddScheme({"one too many", 2, {kRed, kBlue}}));
    ClickRow(0);
    Key('C', ui::kCtrl);
    Key('V', ui::kCtrl);
    // One message comes from the refused add and one from the paste, which cannot fit a copy
    // either.
    ASSERT_EQ(shown.size(), 2u);
    for (const std::string& text : shown)
        EXPECT_EQ(text, "The maximum coloration number that can be saved in an fsp file is 50.");
    EXPECT_EQ(fav.Document().List().Count(), 50);
}

TEST_F(FavouritesWindow, DeletedRowsStayGoneAfterSavingAndReopening)
{
    ASSERT_TRUE(fav.AddScheme({"Winter", 2, {kGrey, kBlue}}));
    ClickRow(1);
    ClickRow(3, ui::kCtrl);
    Key(ui::VK_DELETE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Spring", "Autumn"}));
    const std::string path = (folder_ / "seasons.fsp").string();
    picks = {{path, 1}};
    Choose(favrules::SaveAs);
    ASSERT_EQ(requests.size(), 1u);
    // The save dialog is not an open dialog.
    EXPECT_FALSE(requests[0].open);
    // A file to be written need not exist.
    EXPECT_EQ(requests[0].flags & ui::OFN_FILEMUSTEXIST, 0u);
    // After saving, the window title is the file name and the status drops the selection part as
    // nothing is selected.
    EXPECT_EQ(fav.WindowText(), "seasons.fsp");
    EXPECT_EQ(fav.StatusText(), "2 schemes   seasons.fsp");

    Choose(favrules::New);  // saved: nothing to ask
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(fav.Document().List().Count(), 0);
    picks = {{path, 1}};
    // Loading the saved file brings back the two remaining schemes with their colours.
    Choose(favrules::Load);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Spring", "Autumn"}));
    EXPECT_EQ(fav.Document().List().Schemes()[1].colors[1], kBlue);
}

TEST_F(FavouritesWindow, ClosingWithUnsavedSchemesAsksAndCancelledSavingKeepsThem)
{
    // Yes, then a cancelled save dialog, keeps the window open; No lets it close without saving.
    answer = ui::IDYES;
    picks = {{"", 0}};  // the save dialog is cancelled
    EXPECT_FALSE(fav.QueryClose());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "The favourites have changed. Do you want to save them?");
    answer = ui::IDNO;
    EXPECT_TRUE(fav.QueryClose());
}

TEST_F(FavouritesWindow, ExportWritesTheChosenFormatForAllOrTheSelection)
{
    ClickRow(2);
    // Filter 8 is the GIMP palette, so the typed name without an extension becomes sel.gpl.
    picks = {{(folder_ / "sel").string(), 8}};  // GIMP palette
    Choose(favrules::ExportSelected);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Palette File Save");
    EXPECT_EQ(requests[0].flags & ui::OFN_FILEMUSTEXIST, 0u);
    EXPECT_EQ(requests[0].filters.size(), PaletteExport::Filters().size());
    std::ifstream in(folder_ / "sel.gpl", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("GIMP Palette", 0), 0u);
    EXPECT_NE(text.find("Autumn"), std::string::npos);
    EXPECT_EQ(text.find("Spring"), std::string::npos);
    // The CSS filter with oklch() colours (one of the last three) writes them.
    const auto filters = PaletteExport::Filters();
    // As a 1-based dialog index, size - 2 names filters[size - 3], whose pattern is checked
    // through oklchCss - 1.
    const int oklchCss = int(filters.size()) - 2;
    ASSERT_EQ(filters[std::size_t(oklchCss - 1)].pattern, "*.css");
    picks = {{(folder_ / "sel.css").string(), oklchCss}};
    Choose(favrules::ExportSelected);
    std::ifstream css(folder_ / "sel.css", std::ios::binary);
    const std::string cssText((std::istreambuf_iterator<char>(css)), {});
    EXPECT_NE(cssText.find(": oklch("), std::string::npos) << cssText;
    EXPECT_EQ(cssText.find(": #"), std::string::npos) << cssText;
    // A folder that cannot be written is reported with the file and reason.
    picks = {{(folder_ / "missing" / "all.aco").string(), 1}};
    Choose(favrules::ExportAll);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("all.aco"), std::string::npos);
}

TEST_F(FavouritesWindow, TheBarAndTheWheelScrollTheRows)
{
    for (int i = 3; i < 10; ++i) ASSERT_TRUE(fav.AddScheme({"s" + std::to_string(i), 2, {kRed, kBlue}}));
    fav.View().ScrollToFirst();
    const int view = fav.View().ClientRect().Height();
    const int most = favrules::MaxScroll(10, view);
    ASSERT_GT(most, 0);
    // A click near the bottom of the bar, at kBarLeft + 4, moves to the end, so the scroll becomes
    // MaxScroll.
    ui::harness::Click(fav.View(), {favrules::kBarLeft + 4, view - 1});
    EXPECT_EQ(fav.View().ScrollPos(), most);
    // The last row now shows whole at the bottom: a click there picks it.
    ClickRow(0);  // (row 0's point is now over a later row)
    EXPECT_EQ(fav.Document().List().FocusedIndex(), favrules::RowAt(Row(0).y, most, 10));
    // One wheel notch of 120 scrolls back by a single row height.
    ui::harness::Wheel(fav.View(), 120, {100, 40});
    EXPECT_EQ(fav.View().ScrollPos(), most - favrules::kRowHeight);
}

TEST_F(FavouritesWindow, ContextMenuOffersWhatTheListAllows)
{
    std::vector<ui::ShownMenuItem> items;
    // Returning 0 chooses no command; the hook only records the items offered.
    ui::SetPopupMenuHook([&](const std::vector<ui::ShownMenuItem>& shownItems) {
        items = shownItems;
        return 0;
    });
    fav.OpenContextMenu();
    // An id missing from the menu fails the test.
    auto stateOf = [&](int id) {
        for (const auto& item : items)
            if (item.id == id)
                return item.state.enabled;
        ADD_FAILURE() << id;
        return false;
    };
    // With nothing selected Copy and Paste are off, while ExportAll is on because the list has
    // schemes.
    EXPECT_FALSE(stateOf(favrules::Copy));
    EXPECT_FALSE(stateOf(favrules::Paste));
    EXPECT_TRUE(stateOf(favrules::ExportAll));
    ClickRow(0);
    fav.OpenContextMenu();
    EXPECT_TRUE(stateOf(favrules::Copy));
    EXPECT_TRUE(stateOf(favrules::Rename));
}

TEST_F(FavouritesWindow, EveryPaletteFormatOfTheCommandLineIsWrittenFromTheWindow)
{
    fav.setupFolder = std::string(TINTONIA_BIN_DIR) + "/SetUp/";
    // The expected colours in file order are Spring's red and green, Summer's blue, grey and red,
    // then Autumn's green and blue.
    const std::vector<Rgb> colours = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    struct Case {
        const char* typed;
        int filter;  // as chosen in the dialog
        const char* written;
        std::function<std::vector<Rgb>(const std::string&)> read;
    };
    // filter is the 1-based index chosen in the dialog; a name typed without an extension gets
    // that filter's extension.
    const Case cases[] = {
        {"p1", 1, "p1.aco", ReadAco},
        {"p2", 2, "p2.PspPalette", [](const std::string& t) { return ReadNumberLines(t, "JASC-PAL", 3); }},
        {"p3", 3, "p3.txt", [](const std::string& t) { return ScanLines(t, "R: %d, G: %d, B: %d"); }},
        {"p4", 4, "p4.cpl", ReadCpl},
        {"p5", 5, "p5.ai", [](const std::string& t) { return ScanLines(t, "(%*6[0-9A-F] %d, %d, %d) Pc"); }},
        {"p6", 6, "p6.cpi", [](const std::string& t) { return ScanLines(t, "RGB : %d, %d, %d /"); }},
        {"p7", 7, "p7.ase", ReadAse},
        {"g1", 8, "g1.gpl", [](const std::string& t) { return ReadNumberLines(t, "GIMP Palette", 0); }},
        {"p9", 9, "p9.css", ReadCss},
        {"p10", 10, "p10.tokens.json", Imported("p.tokens.json")},
        {"p11", 11, "p11.tailwind.css", Imported("p.tailwind.css")},
        {"p12", 12, "p12.scss", Imported("p.scss")},
        {"p13", 13, "p13.kpl", Imported("p.kpl")},
        {"p14", 14, "p14.soc", Imported("p.soc")},
        {"p15", 15, "p15.svg",
            [](const std::string& t) {
                // The SVG sheet draws each colour as a 72-pixel square whose fill is read as three
                // hex bytes.
                return ScanLines(t, "<rect x=\"%*d\" y=\"%*d\" width=\"72\" height=\"72\" fill=\"#%2x%2x%2x\"");
            }},
        // Two-part extensions are kept whole: this is Tailwind, not plain CSS.
        {"typed.tailwind.css", 9, "typed.tailwind.css", Imported("p.tailwind.css")},
        // A palette extension typed by hand decides, whatever filter is chosen.
        {"typed.gpl", 1, "typed.gpl", [](const std::string& t) { return ReadNumberLines(t, "GIMP Palette", 0); }},
        {"typed.ASE", 8, "typed.ASE", ReadAse},
        {"notes.v2", 3, "notes.v2.txt", [](const std::string& t) { return ScanLines(t, "R: %d, G: %d, B: %d"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        requests.clear();
        picks = {{(folder_ / c.typed).string(), c.filter}};
        Choose(favrules::ExportAll);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].filters.size(), PaletteExport::Filters().size());
        EXPECT_TRUE(shown.empty()) << shown.front();
        EXPECT_EQ(c.read(Slurp(folder_ / c.written)), colours);
    }
    // filters[4], the fifth entry, is the Illustrator filter that index 5 chose above.
    EXPECT_EQ(requests[0].filters[4].description, "Illustrator Palette (*.ai)");
    // The swatch sheet as a picture, drawn by the window layer.
    picks = {{(folder_ / "sheet").string(), 16}};
    Choose(favrules::ExportAll);
    EXPECT_EQ(Slurp(folder_ / "sheet.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
    // Exporting again to a file that is there asks first, naming that file.
    answer = ui::IDNO;
    const std::string before = Slurp(folder_ / "g1.gpl");
    picks = {{(folder_ / "g1").string(), 8}};
    ClickRow(0);
    Choose(favrules::ExportSelected);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], ui::ReplaceQuestion((folder_ / "g1.gpl").string()));
    EXPECT_EQ(Slurp(folder_ / "g1.gpl"), before);
}

TEST_F(FavouritesWindow, SaveAsWritesAnFspFileAndAsksBeforeReplacingIt)
{
    struct Case {
        const char* typed;
        const char* written;
    };
    // A name without an extension gets .fsp, an upper-case .FSP is kept, and .v2 is not taken as
    // an fsp extension, so .fsp is added.
    for (const Case& c :
        {Case{"seasons", "seasons.fsp"}, Case{"upper.FSP", "upper.FSP"}, Case{"seasons.v2", "seasons.v2.fsp"}}) {
        picks = {{(folder_ / c.typed).string(), 1}};
        Choose(favrules::SaveAs);
        std::vector<FavoriteScheme> read;
        EXPECT_TRUE(FspFile::Load((folder_ / c.written).string(), read)) << c.typed;
        EXPECT_EQ(read.size(), 3u) << c.typed;
        EXPECT_EQ(fav.WindowText(), c.written);
    }
    EXPECT_TRUE(shown.empty());
    // A fourth scheme tells the saves apart: refusing the replace leaves 3 schemes on disk,
    // accepting writes 4.
    ASSERT_TRUE(fav.AddScheme({"Winter", 2, {kGrey, kBlue}}));
    answer = ui::IDNO;
    picks = {{(folder_ / "seasons").string(), 1}};
    Choose(favrules::SaveAs);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], ui::ReplaceQuestion((folder_ / "seasons.fsp").string()));
    std::vector<FavoriteScheme> read;
    ASSERT_TRUE(FspFile::Load((folder_ / "seasons.fsp").string(), read));
    EXPECT_EQ(read.size(), 3u);
    answer = ui::IDYES;
    picks = {{(folder_ / "seasons").string(), 1}};
    Choose(favrules::SaveAs);
    ASSERT_TRUE(FspFile::Load((folder_ / "seasons.fsp").string(), read));
    EXPECT_EQ(read.size(), 4u);
}

}  // namespace

namespace {

TEST_F(FavouritesWindow, ImportedAndDroppedPalettesAddSchemesAndBadOnesChangeNothing)
{
    const fs::path gpl = folder_ / "sea.gpl";
    // A GIMP palette whose two colours have names, under the palette name Sea.
    std::ofstream(gpl) << "GIMP Palette\nName: Sea\n0 0 255\tdeep\n0 128 255\tshallow\n";
    const fs::path broken = folder_ / "broken.ase";
    // A 12-byte ASE file that ends where block data would begin; its report must name offset 12.
    std::ofstream(broken, std::ios::binary) << std::string("ASEF\0\1\0\0\0\0\0\5", 12);

    picks = {{gpl.string(), 1}};
    // ImportPalette opens an open dialog whose first filter, "Palettes", covers every readable
    // extension.
    Choose(favrules::ImportPalette);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].open);
    EXPECT_EQ(requests[0].filters[0].description, "Palettes");
    EXPECT_NE(requests[0].filters[0].patterns.find("*.kpl"), std::string::npos);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Spring", "Summer", "Autumn", "Sea"}));
    EXPECT_TRUE(shown.empty()) << shown.front();

    // Dropped files: a palette is imported (its name made unique), a damaged
    // one is reported with where it broke and changes nothing.
    fav.DispatchDrop({gpl.string(), broken.string()});
    // A second Sea gets " (2)" so names stay unique, and the damaged file adds nothing.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Spring", "Summer", "Autumn", "Sea", "Sea (2)"}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(broken.string()), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("offset 12"), std::string::npos) << shown[0];
    // The failure is shown with the caption "Error".
    EXPECT_EQ(captions[0], "Error");

    // A palette too large for the list: the reason is a sentence of its own.
    const fs::path wide = folder_ / "wide.gpl";
    {
        std::ofstream out(wide);
        out << "GIMP Palette\n";
        // Four hundred colour lines, enough that the importer explains how many schemes they would
        // need.
        for (int i = 0; i < 400; ++i) out << i % 256 << " " << i / 2 << " 7\n";
    }
    fav.DispatchDrop({wide.string()});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find(".\nThe palette makes "), std::string::npos) << shown[1];
}

TEST_F(FavouritesWindow, AnImportThatLeftSomethingOutSaysSo)
{
    // Photoshop swatches: three in version 1, a named version 2 of only one.
    const auto swatch = [](int r, int g, int b) {
        // Each swatch is 10 bytes: colour space 0, each channel byte written twice (its value
        // times 257 as a 16-bit number), then a zero fourth value.
        return std::string{0, 0, char(r), char(r), char(g), char(g), char(b), char(b), 0, 0};
    };
    std::string aco = std::string("\0\1\0\3", 4) + swatch(255, 0, 0) + swatch(0, 255, 0) + swatch(0, 0, 255);
    // The version 2 section declares one swatch and holds it with bytes for its name, while
    // version 1 held 3.
    aco += std::string("\0\2\0\1", 4) + swatch(255, 0, 0) + std::string("\0\0\0\2\0a\0\0", 8);
    const fs::path file = folder_ / "short.aco";
    std::ofstream(file, std::ios::binary) << aco;
    fav.DispatchDrop({file.string()});
    // The scheme takes the file's name without its extension.
    EXPECT_EQ(Names().back(), "short");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("named section holds 1 swatches and the first 3"), std::string::npos) << shown[0];
}

TEST_F(FavouritesWindow, CopyAsCssPutsTheSelectionOnTheClipboard)
{
    // With nothing selected the command is off.
    EXPECT_FALSE(fav.CommandEnabled(favrules::CopyAsCss));
    ClickRow(1);
    Choose(favrules::CopyAsCss);
    // The clipboard must hold the CSS writer's output for Summer alone, whose first colour, blue,
    // appears as #0000ff.
    EXPECT_EQ(ui::ClipboardText(), ExchangeWriters::Css({fav.Document().List().Schemes()[1]}));
    EXPECT_NE(ui::ClipboardText().find("--summer-1: #0000ff;"), std::string::npos) << ui::ClipboardText();
}

}  // namespace
