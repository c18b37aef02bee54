/*
 * Walks the command line once, from left to right. Toolkit options are skipped along with their
 * values. The first help, version or unknown option ends the walk with that action, and every
 * other argument is collected as a file. After "--", no argument is taken as an option.
 */
#include "StartOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The toolkit's own options, which it takes from the command line itself.
constexpr std::array<std::string_view, 11> kToolkitWithValue = {"-platform", "-platformpluginpath", "-platformtheme",
    "-plugin", "-style", "-stylesheet", "-display", "-geometry", "-qwindowgeometry", "-qwindowtitle", "-session"};
constexpr std::array<std::string_view, 5> kToolkitFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

// Accepts the double-dash spelling too: "--style" is cut to "-style" before the lookup.
template <std::size_t N> bool In(const std::array<std::string_view, N>& names, const std::string& arg)
{
    std::string_view name = arg;
    if (name.starts_with("--"))
        name.remove_prefix(1);
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const char* const kLicenceLine =
    "Licence: GPL-3.0-or-later (GNU General Public License, version 3 or any later version).\n"
    "This is free software: you may change and share it; there is NO WARRANTY.\n";

StartOptions ParseStartOptions(const std::vector<std::string>& args)
{
    StartOptions out;
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && In(kToolkitWithValue, arg)) {
            // Skips the option's value as well; such an option given last, with no value, simply
            // ends the loop.
            ++i;
        } else if (!optionsEnded && In(kToolkitFlags, arg)) {
            continue;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            // Whichever of help, version or an unknown option comes first decides, so "-x --help"
            // is refused.
            return {StartOptions::Action::Help, {}, {}};
        } else if (!optionsEnded && (arg == "--version" || arg == "-v")) {
            return {StartOptions::Action::Version, {}, {}};
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return {StartOptions::Action::Refuse, {}, "unknown option '" + arg + "'"};
        } else {
            files.push_back(arg);
        }
    }
    if (!files.empty())  // one file opens; a desktop that hands over more gets the first

        out.file = files.front();
    return out;
}

std::string StartUsage()
{
    return "usage: Tintonia [FILE]\n"
           "\n"
           "Starts Tintonia, opening FILE when given: a project (.tna), a favourites file (.fsp)\n"
           "or a picture for the preview.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the version and exit\n"
           "\n"
           "Without a sound card, start with TINTONIA_AUDIO=null to send sound to a silent device.\n";
}

// The version line comes first, then the licence lines, each ending in a newline.
std::string StartVersion(const std::string& version) { return "Tintonia " + version + "\n" + kLicenceLine; }
