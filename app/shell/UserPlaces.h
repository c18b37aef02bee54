#pragma once
// Where the files the user changes go. A program whose folder is writable (a
// build tree, a copy unpacked in the user's home) keeps them beside itself as
// always: the settings in "SetUp/", projects in "TNA/", favourites in
// "Favorites/", palettes in "Palette/". An installed copy, whose folder the
// user cannot write, uses the desktop's places instead: the settings under the
// user's config folder ($XDG_CONFIG_HOME, else ~/.config) in "tintonia/", and
// projects, favourites and palettes together in "Tintonia/" of the user's
// documents folder (the XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents).
// Every folder ends with '/'.
#include <functional>
#include <string>

struct UserPlaces {
    std::string settingsFolder;
    std::string projectFolder;
    std::string favouritesFolder;
    std::string paletteFolder;
    friend bool operator==(const UserPlaces&, const UserPlaces&) = default;
};

struct UserEnvironment {
    bool programFolderWritable = true;
    std::string home;          // $HOME
    std::string configHome;    // $XDG_CONFIG_HOME, may be empty
    std::string userDirsFile;  // the text of user-dirs.dirs, may be empty
};

UserPlaces ChooseUserPlaces(const std::string& programFolder, const UserEnvironment& env);

// The documents folder named in a user-dirs.dirs text (XDG_DOCUMENTS_DIR="$HOME/Docs"),
// with $HOME replaced; empty when the text names none.
std::string DocumentsDirFrom(const std::string& userDirsText, const std::string& home);

// This process's environment: the program folder's writability, $HOME,
// $XDG_CONFIG_HOME and the user-dirs.dirs file.
UserEnvironment CurrentUserEnvironment(const std::string& programFolder);
