/*
 * Picks the user's file folders from an environment snapshot. CurrentUserEnvironment reads the
 * snapshot from the process, and ChooseUserPlaces turns it into paths, with DocumentsDirFrom
 * parsing the documents entry. The choice itself depends only on its arguments.
 */
#include "UserPlaces.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string Slashed(std::string folder)
{
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string DocumentsDirFrom(const std::string& userDirsText, const std::string& home)
{
    std::istringstream lines(userDirsText);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // The first XDG_DOCUMENTS_DIR line decides; a relative value there gives an empty result, and
    // later lines are not looked at.
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        // Lines may be indented; any other key is skipped.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Example: "$HOME/Docs" with home "/home/u" becomes "/home/u/Docs".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // Only absolute paths (after $HOME) are meant by the format.
        return !value.empty() && value[0] == '/' ? value : std::string();
    }
    return {};
}

UserPlaces ChooseUserPlaces(const std::string& programFolder, const UserEnvironment& env)
{
    const std::string beside = Slashed(programFolder);
    // Without $HOME there is no desktop place to build on, so the program folder is used even when
    // it is read-only.
    if (env.programFolderWritable || env.home.empty())
        return {beside + "SetUp/", beside + "TNA/", beside + "Favorites/", beside + "Palette/"};
    // A relative $XDG_CONFIG_HOME is ignored, and ~/.config is used instead.
    const std::string config =
        Slashed(!env.configHome.empty() && env.configHome[0] == '/' ? env.configHome : env.home + "/.config");
    std::string documents = DocumentsDirFrom(env.userDirsFile, env.home);
    if (documents.empty())
        documents = env.home + "/Documents";
    const std::string mine = Slashed(documents) + "Tintonia/";
    return {config + "tintonia/", mine, mine, mine};
}

UserEnvironment CurrentUserEnvironment(const std::string& programFolder)
{
    UserEnvironment env;
    env.programFolderWritable = ::access(programFolder.c_str(), W_OK) == 0;
    env.home = Env("HOME");
    env.configHome = Env("XDG_CONFIG_HOME");
    const std::string config = Slashed(!env.configHome.empty() ? env.configHome : env.home + "/.config");
    std::ifstream dirs(config + "user-dirs.dirs");
    // A missing file leaves the text empty, so the documents folder falls back to ~/Documents.
    env.userDirsFile.assign(std::istreambuf_iterator<char>(dirs), {});
    return env;
}
