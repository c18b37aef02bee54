#include "CliCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

std::string CliSetupFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("SetUp") : (self.parent_path() / "SetUp").string();
}

bool ParseCount(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end && *end == 0 && end != text && value >= low && value <= high;
}
