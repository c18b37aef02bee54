// Builds the chord setup data from the readable chord list:
//   Consona.csd        every chord of the list, grouped by note count 2..7
//   Chord.csd          the chords marked "piano", note counts 3..7
//   UI_ChordIcon.ini   section CHORD: Number and one rectangle per chord of Consona.csd
//   ConsonaChord.ppm   the icon sheet those rectangles cut from (binary P6, pure
//                      blue is transparent)
//
// usage: tna-gen-chords LIST SETUP_DIR SHEET_PPM

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kIcon = 22;  // icon size in pixels
constexpr int kCell = 24;  // sheet cell: the icon and a 2-pixel gutter
// A group may hold at most 29 chords because each chord takes one cell in its group's row of the
// icon sheet, and the sheet is 29 cells wide.
constexpr int kMaxPerCount = 29;

// One line of the list holds a name, then its notes as ascending semitone counts, then an optional
// "piano" flag; line is the line number in the list.
struct Chord {
    std::string name;
    std::vector<int> semitones;
    bool piano = false;
    int line = 0;
};

[[noreturn]] void Fail(const std::string& what)
{
    std::cerr << "tna-gen-chords: " << what << "\n";
    std::exit(1);
}

// Reads the list into groups keyed by note count. Every rule is checked as the line is read, and
// any breach ends the program through Fail, so the caller only ever gets a complete, valid map.
std::map<int, std::vector<Chord>> ReadList(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        Fail("cannot open " + path);
    std::map<int, std::vector<Chord>> groups;
    std::set<std::string> names;
    int current = 0;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        const std::string where = path + ":" + std::to_string(line) + ": ";
        // Drops a trailing carriage return so that lists with Windows line endings parse the same
        // way.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text[0] == '#')
            continue;
        // A header such as "[3]" starts a group. atoi reads only the number after the bracket.
        if (text[0] == '[') {
            current = std::atoi(text.c_str() + 1);
            // A header must lie in 2..7 and be higher than the last one. So "[3]" after "[4]", or
            // a second "[3]", is rejected.
            if (current < 2 || current > 7 || current <= (groups.empty() ? 1 : groups.rbegin()->first))
                Fail(where + "groups must run from 2 to 7 notes in ascending order");
            // Creates the group even before it has a chord, so the order check of the next header
            // can see it. Empty groups are caught after the loop.
            groups[current];
            continue;
        }
        if (current == 0)
            Fail(where + "chord before the first group");
        std::istringstream fields(text);
        Chord chord;
        chord.line = line;
        fields >> chord.name;
        std::string field;
        while (fields >> field) {
            if (field == "piano") {
                chord.piano = true;
            } else {
                // Any number after the "piano" flag is an error, so the flag can only end the
                // line.
                if (chord.piano)
                    Fail(where + "\"piano\" must come last");
                size_t used = 0;
                // used is the count of characters stoi consumed, so "12x" (used 2 of 3) is
                // rejected.
                const int s = std::stoi(field, &used);
                if (used != field.size())
                    Fail(where + "not a semitone count: " + field);
                chord.semitones.push_back(s);
            }
        }
        if (chord.name.empty() || chord.name.size() > 63 || chord.name.find('-') != std::string::npos)
            Fail(where + "a name has 1 to 63 characters and no \"-\"");
        if (!names.insert(chord.name).second)
            Fail(where + "name used twice: " + chord.name);
        // The number of notes must equal the group's count, so a chord of "0 4 7" belongs only in
        // "[3]".
        if (static_cast<int>(chord.semitones.size()) != current)
            Fail(where + chord.name + " has " + std::to_string(chord.semitones.size()) + " notes in the group of " +
                std::to_string(current));
        for (size_t i = 0; i < chord.semitones.size(); ++i) {
            const int s = chord.semitones[i];
            // Notes must rise strictly within two octaves. "0 4 7" passes, but "0 7 4", "4 4" and
            // "24" fail.
            if (s < 0 || s > 23 || (i > 0 && s <= chord.semitones[i - 1]))
                Fail(where + chord.name + ": semitones must ascend within 0..23");
        }
        if (chord.piano && current < 3)
            Fail(where + "the piano recognises chords of 3 to 7 notes only");
        groups[current].push_back(chord);
        // The size check runs after the push, so the 30th chord of a group fails.
        if (groups[current].size() > kMaxPerCount)
            Fail(where + "more than 29 chords of " + std::to_string(current) + " notes");
    }
    // Each count from 2 to 7 needs at least one chord, so Consona.csd always has six groups and
    // each sheet row holds at least one icon.
    for (int n = 2; n <= 7; ++n)
        if (groups[n].empty())
            Fail(path + ": no chords of " + std::to_string(n) + " notes");
    return groups;
}

// File value of a note: hue offset (30 degrees a semitone), plus 1 in the upper octave.
int32_t NoteValue(int semitone) { return (semitone % 12) * 30 + (semitone >= 12 ? 1 : 0); }

// Each group with chosen chords is written as a byte of its note count and a byte of its chord
// count. Then each chord follows as a 128-byte name and one 4-byte little-endian value per note.
// Groups come in ascending note count.
void WriteChordFile(const std::string& path, const std::map<int, std::vector<Chord>>& groups, bool pianoOnly)
{
    std::string bytes;
    for (const auto& [count, chords] : groups) {
        std::vector<const Chord*> chosen;
        for (const Chord& c : chords)
            if (!pianoOnly || c.piano)
                chosen.push_back(&c);
        // A group with no chosen chords is left out entirely. In Chord.csd this always drops the
        // 2-note group.
        if (chosen.empty())
            continue;
        bytes += static_cast<char>(count);
        bytes += static_cast<char>(chosen.size());
        for (const Chord* c : chosen) {
            std::string name = c->name;
            // Pads the name with zero bytes to a fixed 128. The 63-character limit keeps at least
            // one zero after the name.
            name.resize(128, '\0');
            bytes += name;
            for (int s : c->semitones) {
                // The value is NoteValue of the semitone: 7 gives 7 × 30 = 210, and 16 gives 4 ×
                // 30 + 1 = 121.
                const uint32_t v = static_cast<uint32_t>(NoteValue(s));
                for (int b = 0; b < 4; ++b) bytes += static_cast<char>(v >> (8 * b));
            }
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write " + path);
}

struct Rgb {
    uint8_t r, g, b;
};

class Sheet {
public:
    // Every pixel starts pure blue, the sheet's transparent colour, so only drawn pixels show.
    Sheet(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), Rgb{0, 0, 255}) { }
    void Set(int x, int y, Rgb c)
    {
        // Points off the sheet are ignored, so drawing near an edge cannot write outside the
        // buffer.
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y * width + x)] = c;
    }
    // Integer line stepping with an error term, plotting both end points. It moves in x, in y, or
    // in both on each step.
    void Line(int x0, int y0, int x1, int y1, Rgb c)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Set(x0, y0, c);
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Pixels whose centre lies within [inner, outer] of (cx, cy).
    void Ring(double cx, double cy, double inner, double outer, Rgb c)
    {
        // Scans a square one pixel wider than outer on each side, so every pixel whose centre can
        // fall in the ring is tested.
        for (int y = static_cast<int>(cy - outer - 1); y <= cy + outer + 1; ++y)
            for (int x = static_cast<int>(cx - outer - 1); x <= cx + outer + 1; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // With inner 0 the test gives a filled disc.
                if (d >= inner && d <= outer)
                    Set(x, y, c);
            }
    }
    void Write(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The header is binary PPM with the sheet's size and a maximum of 255, followed by three
        // bytes per pixel, row by row.
        out << "P6\n" << width << " " << height << "\n255\n";
        for (const Rgb& p : pixels)
            out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
        if (!out)
            Fail("cannot write " + path);
    }

private:
    int width, height;
    std::vector<Rgb> pixels;
};

// A chord icon is its shape on the note circle: twelve faint ticks for the
// twelve notes (C at the top, clockwise), the notes joined in order, a filled
// dot for each note of the lower octave and a ring for each note above it.
void DrawIcon(Sheet& sheet, int left, int top, const Chord& chord)
{
    const Rgb tick{170, 170, 170}, ink{40, 40, 48}, light{250, 250, 250};
    // The icon's centre is 11 pixels into its 22-pixel cell. Ticks at radius 10 stay inside the
    // icon.
    const double cx = left + kIcon / 2.0, cy = top + kIcon / 2.0, radius = 8.0;
    // Semitone s sits at s % 12 × 30 degrees, measured from the top. Because x grows with sin and
    // y shrinks with cos, semitone 3 lands to the right, so the notes run clockwise.
    auto at = [&](int semitone, double r) {
        const double a = (semitone % 12) * M_PI / 6;
        return std::pair<double, double>{cx + r * std::sin(a), cy - r * std::cos(a)};
    };
    for (int s = 0; s < 12; ++s) {
        const auto [x, y] = at(s, radius + 2);
        sheet.Set(static_cast<int>(x), static_cast<int>(y), tick);
    }
    const size_t n = chord.semitones.size();
    // Each note joins the next one, and the last joins the first, closing the shape. A 2-note
    // chord draws the same segment twice.
    for (size_t i = 0; i < n; ++i) {
        const auto [x0, y0] = at(chord.semitones[i], radius);
        const auto [x1, y1] = at(chord.semitones[(i + 1) % n], radius);
        sheet.Line(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), ink);
    }
    for (int s : chord.semitones) {
        const auto [x, y] = at(s, radius);
        if (s < 12) {
            sheet.Ring(x, y, 0, 2.2, ink);
        } else {
            // Upper-octave notes are first filled light and then edged in ink from 2.2 to 3.3.
            // This gives a hollow ring that covers the lines beneath it.
            sheet.Ring(x, y, 0, 3.3, light);
            sheet.Ring(x, y, 2.2, 3.3, ink);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: tna-gen-chords LIST SETUP_DIR SHEET_PPM\n";
        return 2;
    }
    // ReadList exits on any error, so no output file is written from a bad list.
    const auto groups = ReadList(argv[1]);
    const std::string setup = argv[2];
    WriteChordFile(setup + "/Consona.csd", groups, false);
    WriteChordFile(setup + "/Chord.csd", groups, true);

    // The sheet is 29 × 24 = 696 by 6 × 24 = 144 pixels, with one row for each note count from 2
    // to 7.
    Sheet sheet(kMaxPerCount * kCell, 6 * kCell);
    std::ostringstream ini;
    ini << "// Chord icons: one rectangle (left, top, right, bottom) of the sheet\r\n"
        << "// \"ConsonaChord\" in Image1.cif per chord of Consona.csd, in file order.\r\n"
        << "[CHORD]\r\n";
    // k counts chords across all groups in ascending note count, the same order Consona.csd is
    // written in. This way CHORD_k matches the k-th chord of that file.
    int k = 0;
    std::ostringstream keys;
    for (const auto& [count, chords] : groups) {
        // For example, the second chord of the 3-note group sits at row 1, column 1. Its key gives
        // (24, 24, 46, 46).
        const int row = count - 2;
        for (size_t i = 0; i < chords.size(); ++i, ++k) {
            const int left = static_cast<int>(i) * kCell, top = row * kCell;
            DrawIcon(sheet, left, top, chords[i]);
            keys << "CHORD_" << k << " = (" << left << ", " << top << ", " << left + kIcon << ", " << top + kIcon
                 << ")\r\n";
        }
    }
    // Number must come before the keys but is only known after the loop, which is why the keys are
    // collected separately.
    ini << "Number = " << k << "\r\n" << keys.str();
    std::ofstream iniFile(setup + "/UI_ChordIcon.ini", std::ios::binary | std::ios::trunc);
    iniFile << ini.str();
    if (!iniFile)
        Fail("cannot write UI_ChordIcon.ini");
    // The sheet is written last, after both chord files and the INI.
    sheet.Write(argv[3]);
    return 0;
}
