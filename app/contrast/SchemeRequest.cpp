/*
 * Turns the command-line tool's "scheme" arguments into a SchemeRequest, applies it to a fresh
 * SchemeState through a SchemePanelLogic, and prints one line per colour. ParseSchemeRequest
 * checks only the syntax and the ranges that need no scheme. RunSchemeRequest then checks contrast
 * steps and slider positions against what the panel offers for this scheme, so a request can parse
 * and still fail there. The run follows the panel's order: contrast, sliders, quantisation, named
 * system, then simulation, and reads each line from what the bar would draw. Colours travel as
 * 0x00BBGGRR, and ParseHexColor and HexColor convert to and from the written #RRGGBB form.
 */
#include "SchemeRequest.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ColorTables.h"
#include "MonitorState.h"
#include "SchemePanelLogic.h"
#include "Wcag.h"

namespace {

// Accepts an optional sign and decimal digits with nothing after them, within -1000..1000, so the
// cast to int cannot overflow; "12a", "" and "5000" fail and leave out unchanged.
bool ParseInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -1000 || v > 1000)
        return false;
    out = static_cast<int>(v);
    return true;
}

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A name's position in each array is the number the request stores: quantize 0..3 for
// kQuantizeNames, the system number for kSystemNames.
constexpr const char* kQuantizeNames[] = {"web", "table1", "table2", "16bit"};
constexpr const char* kSystemNames[] = {"pantone", "ncs", "toyo", "dic", "cos"};

}  // namespace

bool ParseHexColor(const std::string& text, uint32_t& out)
{
    std::string hex = text;
    if (!hex.empty() && hex[0] == '#')
        hex.erase(0, 1);
    if (hex.size() != 6)
        return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    // The text is exactly six hex digits here, so strtoul cannot fail; the bytes are then swapped
    // from RRGGBB to 0x00BBGGRR, e.g. "#112233" gives 0x332211.
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    out = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    return true;
}

std::string HexColor(uint32_t c)
{
    char text[8];
    // Writes the low byte first, undoing ParseHexColor: 0x332211 prints as "#112233", and the top
    // byte is ignored; eight chars hold '#', six digits and the terminator.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
        static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    return text;
}

std::string ParseSchemeRequest(const std::vector<std::string>& args, SchemeRequest& out)
{
    // Starting from the defaults means an option not given keeps its default, and a repeated
    // option keeps its last value.
    out = SchemeRequest{};
    bool haveScheme = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Any argument not starting with "--" is the scheme; a second one is an error.
        if (a.rfind("--", 0) != 0) {
            if (haveScheme)
                return "unexpected argument '" + a + "'";
            haveScheme = true;
            size_t start = 0;
            // Splits on commas; a trailing or doubled comma yields an empty item, which fails
            // ParseHexColor.
            while (start <= a.size()) {
                const size_t comma = a.find(',', start);
                const std::string item =
                    a.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                uint32_t c = 0;
                if (!ParseHexColor(item, c))
                    return "bad colour '" + item + "' in the scheme (want #RRGGBB)";
                out.colors.push_back(c);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            if (out.colors.size() < 2 || out.colors.size() > 7)
                return "the scheme '" + a + "' has " + std::to_string(out.colors.size()) + " colours; it takes 2 to 7";
            continue;
        }
        // These two are the only options without a value.
        if (a == "--matrix" || a == "--fix") {
            (a == "--matrix" ? out.matrix : out.fix) = true;
            continue;
        }
        if (i + 1 >= args.size())
            return "option " + a + " needs a value";
        // The next argument is taken as the value even when it starts with "--".
        const std::string& v = args[++i];
        int n = 0;
        if (a == "--contrast") {
            if (!ParseInt(v, n))
                return "--contrast '" + v + "' is not a whole number";
            out.contrast = n;
        } else if (a == "--luminance" || a == "--saturation") {
            if (!ParseInt(v, n) || n < 0 || n > 100)
                return a + " '" + v + "' is not a position 0..100";
            (a == "--luminance" ? out.luminance : out.saturation) = n;
        } else if (a == "--quantise" || a == "--quantize") {
            // -1 marks "no match" so an unknown name fails below; the comparison is
            // case-insensitive.
            out.quantize = -1;
            for (int k = 0; k < 4; ++k)
                if (Lower(v) == kQuantizeNames[k])
                    out.quantize = k;
            if (out.quantize < 0)
                return a + " '" + v + "' is not one of web, table1, table2, 16bit";
        } else if (a == "--name") {
            out.system = -1;
            for (int k = 0; k < kReferenceSystemCount; ++k)
                if (Lower(v) == kSystemNames[k])
                    out.system = k;
            // "system" selects no named system, the same as leaving --name out.
            if (Lower(v) == "system")
                out.system = kNoReferenceSystem;
            if (out.system < 0)
                return "--name '" + v + "' is not one of pantone, ncs, dic, cos, toyo, system";
        } else if (a == "--simulate") {
            if (!ParseVisionDeficiency(Lower(v), out.vision))
                return "--simulate '" + v + "' is not one of protan, deutan, tritan";
        } else if (a == "--severity") {
            if (!ParseInt(v, n) || n < 0 || n > 100)
                return "--severity '" + v + "' is not a percentage 0..100";
            out.severity = n;
        } else if (a == "--setup") {
            out.setupFolder = v;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    if (!haveScheme)
        return "no scheme given (want '#RRGGBB,#RRGGBB,...')";
    // A given contrast, even 0, clashes with any nonzero slider; a slider at 0 counts as not
    // given, so "--contrast 2 --luminance 0" passes.
    if (out.contrast && (out.luminance || out.saturation))
        return "--contrast cannot be combined with --luminance or --saturation (the sliders are off under "
               "automatic contrast)";
    return "";
}

std::string RunSchemeRequest(const SchemeRequest& request, ColorSystem& colors, const MonitorState& monitor,
    ColorTables* tables, std::vector<SchemeLine>& out, std::string* note, std::vector<SchemeVariant>* fixes)
{
    out.clear();
    SchemeState state;
    const int count = static_cast<int>(request.colors.size());
    state.colorCount = count;
    for (int i = 0; i < count; ++i)
        state.schemeColors[i] = state.chordColors[i] = state.referenceColors[i] = request.colors[i];
    SchemePanelLogic panel(colors, monitor, tables, state);
    panel.OnSchemeChanged(count);
    if (request.contrast) {
        panel.SetAutoContrast(true);
        const int n = *request.contrast;
        // The range is read after auto contrast is on: stepCount 6 and middleStep 2 allow n in
        // -2..4, and stepCount 0 allows only 0.
        const int lowest = -panel.middleStep, highest = panel.stepCount - panel.middleStep;
        if (panel.stepCount == 0 && n != 0)
            return "--contrast " + std::to_string(n) + ": this scheme offers no automatic contrast steps";
        if (panel.stepCount > 0 && (n < lowest || n > highest))
            return "--contrast " + std::to_string(n) + ": this scheme offers steps " + std::to_string(lowest) + ".." +
                std::to_string(highest);
        // n clicks of plus, or -n of minus, each one step as a click in the panel.
        for (int k = 0; k < n; ++k) panel.ClickPlus();
        for (int k = 0; k > n; --k) panel.ClickMinus();
    }
    if (request.luminance) {
        // Zero means not given, so the slider stays where the panel left it; the parser already
        // bounds the value to 0..100, and slider1Max is this scheme's own limit.
        if (request.luminance > panel.view().slider1Max)
            return "--luminance " + std::to_string(request.luminance) + ": this scheme allows 0.." +
                std::to_string(panel.view().slider1Max);
        panel.MoveLuminance(request.luminance);
    }
    if (request.saturation) {
        if (request.saturation > panel.view().slider2Max)
            return "--saturation " + std::to_string(request.saturation) + ": this scheme allows 0.." +
                std::to_string(panel.view().slider2Max);
        panel.MoveSaturation(request.saturation);
    }
    if (request.quantize != SchemePanelLogic::kQuantizeNone)
        panel.ChooseQuantize(request.quantize);
    if (request.system != kNoReferenceSystem) {
        // List item 0 is "System", so the search starts at 1; ChooseNamedItem refuses a system
        // without shipped values, which the note then reports.
        for (int item = 1; item < kColorSystemListSize; ++item)
            if (SystemOfListItem(item) == request.system)
                panel.ChooseNamedItem(item);
    }
    if (note && request.system != kNoReferenceSystem && !panel.Engine().HasSystemData(request.system))
        *note = std::string(ReferenceSystemTitle(request.system)) +
            " has no colour values shipped; the colours stay as they are and have no names";
    // The simulation changes only what Displayed returns, never the stored colours the steps above
    // set.
    panel.ChooseVision(request.vision);
    panel.ChooseSeverity(request.severity);
    const SchemeColors shown = panel.Displayed();
    const auto pairs = panel.ConfusablePairs();
    if (fixes) {
        // The variants start from Shown, the colours without the simulation, with the simulator
        // passed separately.
        const SchemeColors real = panel.Shown();
        *fixes = DistinguishableVariants(real.data(), count, panel.Simulator());
    }
    for (int i = 0; i < count; ++i) {
        SchemeLine line;
        // Colour and ratio come from Displayed, so they include the simulation, and the first
        // line's ratio compares that colour with itself.
        line.color = shown[i] & 0xFFFFFF;
        line.luminance = monitor.Luminance(line.color);
        line.ratio = WcagContrastRatio(line.color, shown[0] & 0xFFFFFF);
        // The name is looked up from the stored schemeColors, not from the displayed colour.
        if (request.system != kNoReferenceSystem)
            line.name = panel.Engine().NearestNamed(request.system, state.schemeColors[i]).name;
        for (const auto& [a, b] : pairs) {
            if (a == i)
                line.confusedWith.push_back(b + 1);
            if (b == i)
                line.confusedWith.push_back(a + 1);
        }
        out.push_back(line);
    }
    return "";
}

std::string FormatSchemeLines(const std::vector<SchemeLine>& lines)
{
    std::string text;
    for (const SchemeLine& line : lines) {
        // A line reads "#112233  Y 1.23  4.50:1  name  confusable with 2, 4"; the name and
        // confusable parts appear only when present, and snprintf cuts the fixed part at 63 bytes.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s  Y %.2f  %s", HexColor(line.color).c_str(), line.luminance,
            WcagRatioText(line.ratio).c_str());
        text += buffer;
        if (!line.name.empty())
            text += "  " + line.name;
        for (size_t k = 0; k < line.confusedWith.size(); ++k)
            text += (k == 0 ? "  confusable with " : ", ") + std::to_string(line.confusedWith[k]);
        text += "\n";
    }
    return text;
}
