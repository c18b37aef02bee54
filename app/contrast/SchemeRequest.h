#pragma once
// SchemeRequest: a scheme and the panel settings to apply to it, as the
// command-line tool takes them, run through the scheme panel's own rules
// (SchemePanelLogic) without a window, so the tool prints what the panel shows
// for the same positions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DistinguishableFix.h"
#include "VisionSimulation.h"

class ColorSystem;
class ColorTables;
class MonitorState;

struct SchemeRequest {
    std::vector<uint32_t> colors;  // 0x00BBGGRR, 2..7 of them
    std::optional<int> contrast;   // automatic step from the middle: < 0 soft, > 0 strong
    int luminance = 0, saturation = 0;
    int quantize = 4;  // 0 web, 1 table 1, 2 table 2, 3 16-bit, 4 none
    int system = 5;    // 0..4 named system, 5 none
    VisionDeficiency vision = VisionDeficiency::None;
    int severity = 100;       // percent, with --simulate
    bool matrix = false;      // print the WCAG contrast matrix of the shown colours
    bool fix = false;         // propose variants without confused pairs
    std::string setupFolder;  // "" = beside the tool
};

// Parses the arguments after "scheme". On failure returns the message, which
// names the bad argument; "" on success.
std::string ParseSchemeRequest(const std::vector<std::string>& args, SchemeRequest& out);
// "#RRGGBB" (case-insensitive, '#' optional) to 0x00BBGGRR.
bool ParseHexColor(const std::string& text, uint32_t& out);
std::string HexColor(uint32_t color);

struct SchemeLine {
    uint32_t color = 0;
    double luminance = 0;           // Y on the monitor model
    double ratio = 1;               // WCAG contrast against the first colour
    std::string name;               // in the chosen system, "" when none
    std::vector<int> confusedWith;  // under the simulation, hard to tell from these (1-based)
};

// Applies the request like the panel would. A contrast step or slider
// position the scheme does not offer fails with a message naming it. note
// (when given) says what the output lacks, such as a system with no values.
std::string RunSchemeRequest(const SchemeRequest& request, ColorSystem& colors, const MonitorState& monitor,
    ColorTables* tables, std::vector<SchemeLine>& out, std::string* note = nullptr,
    std::vector<SchemeVariant>* fixes = nullptr);
// One line per colour: "#RRGGBB  Y 23.93  1.00:1  name".
std::string FormatSchemeLines(const std::vector<SchemeLine>& lines);
