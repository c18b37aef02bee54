#include "CliCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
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
    // Not blocking: opening a FIFO that nothing writes to would wait for good.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", command, path, std::strerror(errno));
        return false;
    }
    ::close(fd);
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
