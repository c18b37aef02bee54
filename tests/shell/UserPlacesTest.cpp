/*
 * Table-driven checks for `ChooseUserPlaces` and `DocumentsDirFrom`. The first checks the four
 * folders picked from the program folder and a user environment. The second checks the documents
 * folder read from the user-dirs text.
 */
#include <gtest/gtest.h>

#include "UserPlaces.h"

namespace {

TEST(UserPlaces, BesideTheProgramWhenWritableElseTheDesktopsPlaces)
{
    struct Case {
        const char* what;
        UserEnvironment env;
        UserPlaces places;
    };
    const std::string dirs = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // With the leading flag true, all four places sit beside the program. With it false, settings
    // go under the absolute config home, or `home/.config` otherwise, and the other three go under
    // the named documents folder, or `home/Documents`, plus `Tintonia`.
    const Case cases[] = {
        {"a build tree", {true, "/home/u", "", dirs},
            {"/opt/t/SetUp/", "/opt/t/TNA/", "/opt/t/Favorites/", "/opt/t/Palette/"}},
        {"installed, user dirs named", {false, "/home/u", "", dirs},
            {"/home/u/.config/tintonia/", "/home/u/Dokumente/Tintonia/", "/home/u/Dokumente/Tintonia/",
                "/home/u/Dokumente/Tintonia/"}},
        {"installed, own config home, no user dirs", {false, "/home/u", "/cfg/", ""},
            {"/cfg/tintonia/", "/home/u/Documents/Tintonia/", "/home/u/Documents/Tintonia/",
                "/home/u/Documents/Tintonia/"}},
        {"a relative config home is ignored", {false, "/home/u", "cfg", ""},
            {"/home/u/.config/tintonia/", "/home/u/Documents/Tintonia/", "/home/u/Documents/Tintonia/",
                "/home/u/Documents/Tintonia/"}},
    };
    // Compares whole `UserPlaces` values, so a wrong trailing slash in any field fails the case.
    for (const Case& c : cases) EXPECT_EQ(ChooseUserPlaces("/opt/t", c.env), c.places) << c.what;
}

TEST(UserPlaces, DocumentsFolderFromUserDirs)
{
    struct Case {
        const char* text;
        const char* folder;
    };
    // Cases in order: `$HOME` is expanded, while leading spaces and CRLF are tolerated. A
    // commented-out line, a relative path and empty text each give an empty result.
    for (const Case c : {Case{"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/h/Docs"},
             Case{"  XDG_DOCUMENTS_DIR=\"/data/docs\"\r\n", "/data/docs"}, Case{"#XDG_DOCUMENTS_DIR=\"/x\"\n", ""},
             Case{"XDG_DOCUMENTS_DIR=\"relative\"\n", ""}, Case{"", ""}})
        EXPECT_EQ(DocumentsDirFrom(c.text, "/h"), c.folder) << c.text;
}

}  // namespace
