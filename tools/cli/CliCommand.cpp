#include "CliCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

std::vector<CliCommand>& CliCommands()
{
    static std::vector<CliCommand> commands;
    return commands;
}

bool RegisterCliCommand(const CliCommand& command)
{
    CliCommands().push_back(command);
    return true;
}

bool CliInputReadable(const char* command, const char* path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "%s: %s: %s\n", command, path, std::strerror(EISDIR));
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "%s: %s: %s\n", command, path, std::strerror(errno));
        return false;
    }
    std::fclose(file);
    return true;
}
