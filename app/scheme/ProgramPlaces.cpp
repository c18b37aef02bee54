/*
 * Implements the process-wide places: a byte-capped project path setter, the single static
 * instance, and the folder of an executable path.
 */
#include "ProgramPlaces.h"

void ProgramPlaces::SetProjectPath(const std::string& path)
{
    if (path.size() <= kMaxProjectPath) {
        projectPath = path;
        return;
    }
    // Step back over UTF-8 continuation bytes so the cut lands on the start of a sequence.
    std::size_t end = kMaxProjectPath;
    while (end > 0 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
    projectPath = path.substr(0, end);
}

ProgramPlaces& Program()
{
    static ProgramPlaces places;
    return places;
}

std::string ProgramFolderOf(const std::string& executablePath)
{
    const auto slash = executablePath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "";
    return executablePath.substr(0, slash);
}
