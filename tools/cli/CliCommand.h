#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Application;
}

// A subcommand of tintonia-cli. Run receives the arguments after the subcommand's
// name and returns the process exit status (0 success, 1 failure, 2 bad usage).
struct CliCommand {
    std::string_view name;
    std::string_view usage;
    int (*run)(int argc, char** argv);
};

// Registers a command at start-up; returns true so it can initialise a static.
bool RegisterCliCommand(const CliCommand& command);

// Whether an input file can be opened for reading; when not, says why in the
// system's words ("command: path: No such file or directory") on stderr.
bool CliInputReadable(const char* command, const char* path);

// The toolkit's application object, for a command that draws text (fonts exist
// only once it is made). Made by the command itself on the main thread, on the
// offscreen platform unless the environment names one; lives until the command
// returns.
class CliToolkit {
public:
    CliToolkit();
    ~CliToolkit();
    CliToolkit(const CliToolkit&) = delete;
    CliToolkit& operator=(const CliToolkit&) = delete;

private:
    std::unique_ptr<ui::Application> application_;
};

// The setup data folder SetUp/ beside the program.
std::string CliSetupFolder();

// A whole decimal number in [low, high]; false (value unspecified) otherwise.
bool ParseCount(const char* text, long low, long high, long& value);

#define TINTONIA_CLI_COMMAND(ident, name, usage, fn)                                                                   \
    static const bool ident##Registered = RegisterCliCommand(CliCommand{name, usage, fn})
