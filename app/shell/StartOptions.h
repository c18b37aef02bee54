#pragma once
// The program's command line: a file to open at start (a project, a favourites
// file or a picture; of several, the first), or one of the options that print and end the program
// before any window is made. An option the program does not know is refused
// with the usage; the toolkit's own options (-platform NAME, -style NAME, ...)
// are left to the toolkit; "--" ends the options, so a file whose name starts with "-"
// can still be given.
#include <string>
#include <vector>

struct StartOptions {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::string file;     // Run: the file to open, "" for none
    std::string message;  // Refuse: what was wrong
};

StartOptions ParseStartOptions(const std::vector<std::string>& args);  // without the program's name
std::string StartUsage();
// The licence the program and its companion tool are under, as --version prints it.
extern const char* const kLicenceLine;
std::string StartVersion(const std::string& version);
