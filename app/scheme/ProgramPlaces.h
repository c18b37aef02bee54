#pragma once
// ProgramPlaces: where the program lives and what it found on this machine:
// its folders, the file it was started with and the project it works on, and
// the sound devices. One process-wide instance; the scheme itself lives
// apart, in SchemeModel.
#include <cstddef>
#include <string>

struct ProgramPlaces {
    static constexpr int kMidiMapper = -1;
    static constexpr std::size_t kMaxProjectPath = 1023;

    int soundAvailable = 1;
    int midiOutDevice = kMidiMapper;
    std::string programFolder;      // the executable's folder, no trailing slash
    std::string startPath;          // the command line, later the last dropped file
    std::string projectPath;        // full path of the current project file
    std::string userProjectFolder;  // where projects go when not beside the program

    std::string SetupFolder() const { return programFolder + "/SetUp/"; }
    std::string ImageFolder() const { return programFolder + "/SetUp/Image/"; }
    std::string ProjectFolder() const
    {
        return userProjectFolder.empty() ? programFolder + "/TNA/" : userProjectFolder;
    }
    std::string HelpPage() const { return programFolder + "/SetUp/Help/TnaHelp.htm"; }

    // Keeps at most kMaxProjectPath bytes, never cutting a UTF-8 sequence.
    void SetProjectPath(const std::string& path);
};

// The one instance every window reaches.
ProgramPlaces& Program();

// The folder of an executable path: everything before the last '/', or "."
// for a bare name.
std::string ProgramFolderOf(const std::string& executablePath);
