/*
 * String helpers for project paths, all splitting on '/' only: file name, extension, a
 * case-insensitive extension test, the window title, untitled naming, start-path cleaning and the
 * start-up decision.
 */
#include "ProjectNames.h"

#include <algorithm>
#include <cctype>

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path)
{
    const std::string name = FileNameOf(path);
    // Searching only the file name keeps a dot in a folder, as in "a.b/c", from giving an
    // extension.
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool HasExtension(const std::string& path, const std::string& extension)
{
    const std::string ext = ExtensionOf(path);
    // The lengths are compared first because this std::equal reads as many characters of extension
    // as ext has.
    return ext.size() == extension.size() && std::equal(ext.begin(), ext.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string TitleFor(const std::string& projectPath) { return kTitlePrefix + FileNameOf(projectPath) + "]"; }

std::string UntitledProjectPath(const std::string& projectFolder) { return projectFolder + kUntitledName; }

bool IsUntitled(const std::string& projectPath)
{
    const std::string name = FileNameOf(projectPath);
    return name == kUntitledName || name == kOldUntitledName;
}

bool CanSaveInPlace(const std::string& projectPath)
{
    return !FileNameOf(projectPath).empty() && !IsUntitled(projectPath);
}

std::string CleanStartPath(const std::string& commandLine)
{
    if (commandLine.empty() || commandLine.find('"') == std::string::npos)
        return commandLine;
    // Any quote anywhere causes the first character to be dropped, then every remaining quote.
    std::string clean = commandLine.substr(1);
    std::erase(clean, '"');
    return clean;
}

StartProject ProjectForStart(const std::string& startPath, const std::string& projectFolder)
{
    // "x.TNA" counts too, since the test ignores case; any other start path gets the untitled path
    // and no read.
    if (HasExtension(startPath, "tna"))
        return {startPath, true};
    return {UntitledProjectPath(projectFolder), false};
}

std::string LastDroppedFile(const std::vector<std::string>& files)
{
    return files.empty() ? std::string() : files.back();
}

std::string PathAfterSaveAs(const std::string& previousPath, const std::string* chosenPath)
{
    return chosenPath ? *chosenPath : previousPath;
}
