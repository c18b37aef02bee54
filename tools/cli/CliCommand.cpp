#include "CliCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "SystemError.h"
#include "ui/Application.h"

std::vector<CliCommand>& CliCommands()
{
    static std::vector<CliCommand> commands;
    return commands;
}

CliToolkit::CliToolkit()
{
    // Called on the tool's main thread before a command starts any work: the one
    // place where changing the environment races with nothing.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application::QuietToolkit();
    static int argc = 1;
    static char name[] = "tintonia-cli";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<ui::Application>(argc, argv, "tintonia-cli");
}

CliToolkit::~CliToolkit() = default;

bool RegisterCliCommand(const CliCommand& command)
{
    CliCommands().push_back(command);
    return true;
}

bool CliInputReadable(const char* command, const char* path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "%s: %s: %s\n", command, path, SystemErrorText(EISDIR).c_str());
        return false;
    }
    // Not blocking: opening a FIFO that nothing writes to would wait for good.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "%s: %s: %s\n", command, path, SystemErrorText(errno).c_str());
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
