/*
 * Entry point that hands each run to one command from CliCommands by its name in argv[1]. With no
 * command, it prints the full usage on stderr with status 2. "--help" or "-h" prints the usage on
 * stdout with status 0, and "--version" prints the version text. "COMMAND --help" or "COMMAND -h"
 * prints only that command's usage. Any other run calls the command's function with the arguments
 * after the command name. An unmatched name prints the usage with status 2.
 */
#include "CliCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

std::vector<CliCommand>& CliCommands();

#ifndef TINTONIA_VERSION
#define TINTONIA_VERSION "0.1.0"
#endif

// Each usage is the command's synopsis, two or more spaces, and what it does;
// the descriptions start in one column.
static void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: tintonia-cli COMMAND [ARGS...]\n       tintonia-cli --help | --version\n\ncommands:\n");
    // The list is copied, so sorting by name does not reorder the list that main searches.
    auto commands = CliCommands();
    std::sort(
        commands.begin(), commands.end(), [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    struct Line {
        std::string synopsis, description;
    };
    std::vector<Line> lines;
    // The column width is the widest synopsis of at most 40 characters. E.g. synopses of 12, 30
    // and 90 characters give width 30. The 90-character one gets its own line, with its
    // description indented past the column.
    constexpr std::size_t kWidest = 40;
    std::size_t width = 0;
    for (const CliCommand& command : commands) {
        const std::string_view usage = command.usage;
        // With no two-space gap, substr(0, npos) makes the whole usage the synopsis, and the
        // description stays empty.
        const std::size_t gap = usage.find("  ");
        Line line{std::string(usage.substr(0, gap)), {}};
        if (gap != std::string_view::npos) {
            const std::size_t text = usage.find_first_not_of(' ', gap);
            if (text != std::string_view::npos)
                line.description = usage.substr(text);
        }
        if (line.synopsis.size() <= kWidest)
            width = std::max(width, line.synopsis.size());
        lines.push_back(std::move(line));
    }
    for (const Line& line : lines) {
        // A synopsis too long for the column has its description on the next line.
        if (line.synopsis.size() > width) {
            std::fprintf(out, "  %s\n", line.synopsis.c_str());
            if (!line.description.empty())
                std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), "", line.description.c_str());
        } else {
            std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), line.synopsis.c_str(), line.description.c_str());
        }
    }
}

// One command's usage for its --help: the synopsis, then what it does.
static void PrintCommandUsage(const CliCommand& command, std::FILE* out)
{
    const std::string_view usage = command.usage;
    const std::size_t gap = usage.find("  ");
    // `%.*s` with the synopsis length prints only the synopsis part of the usage.
    std::fprintf(out, "usage: tintonia-cli %.*s\n", static_cast<int>(usage.substr(0, gap).size()), usage.data());
    const std::size_t text = gap == std::string_view::npos ? gap : usage.find_first_not_of(' ', gap);
    if (text != std::string_view::npos)
        std::fprintf(out, "\n%.*s\n", static_cast<int>(usage.size() - text), usage.data() + text);
}

// "COMMAND --help" and "COMMAND -h" ask for the command's usage, whatever follows.
static bool AsksForHelp(int argc, char** argv)
{
    // argv[2] is the first word after the command name.
    return argc > 2 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0);
}

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tintonia-cli %s\nLicence: GPL-3.0-or-later (GNU General Public License, version 3 or any later "
                    "version).\nThis is free software: you may change and share it; there is NO WARRANTY.\n",
            TINTONIA_VERSION);
        return 0;
    }
    for (const CliCommand& command : CliCommands()) {
        if (command.name != argv[1])
            continue;
        if (AsksForHelp(argc, argv)) {
            PrintCommandUsage(command, stdout);
            return 0;
        }
        // Skipping the program name and the command name means each command sees its own arguments
        // from index 0.
        return command.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "tintonia-cli: unknown command '%s'\n\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
