/*
 * Gives the document tests shared helpers. TempFolder creates a randomly named folder under the
 * system temporary directory and deletes it with its contents in the destructor. RunCommand runs a
 * shell command through popen and returns its standard output and exit status. CommaLocale
 * switches the C locale to one that prints a decimal comma. If no installed candidate does, it
 * uses RunCommand to build a German locale with localedef into a cached folder and reaches it
 * through LOCPATH. Its destructor puts the earlier locale back and clears LOCPATH.
 */
#include "TestFiles.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/wait.h>

TempFolder::TempFolder()
{
    std::random_device random;
    // Two random draws joined make a clash with a folder from another run unlikely;
    // create_directories throws if the folder cannot be made.
    path_ = std::filesystem::temp_directory_path() /
        ("tna-documents-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // directory_iterator yields entries in no set order, so sorting makes the list comparable
    // between runs and file systems.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the stream; a file that cannot be opened gives an empty string, not an
    // error.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The colours are copied into the fixed colors array without a bound check, so callers pass no
// more than it holds.
FavoriteScheme Scheme(const std::string& name, std::vector<uint32_t> colors)
{
    FavoriteScheme s;
    s.name = name;
    s.count = static_cast<int32_t>(colors.size());
    std::copy(colors.begin(), colors.end(), s.colors.begin());
    return s;
}

std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    // If popen fails, status becomes -1 and the output is empty.
    if (!pipe) {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int raw = ::pclose(pipe);
    // Only a normal exit reports its code; a child ended by a signal reports -1.
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

CommaLocale::CommaLocale()
{
    // Passing null only queries the locale; the text is copied into saved_ because a later
    // setlocale call may overwrite it.
    const char* saved = std::setlocale(LC_ALL, nullptr);
    saved_ = saved ? saved : "C";
    // A candidate is kept only when snprintf then really prints a comma, since a name can be
    // accepted yet format differently.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) && Active())
            return;
    // Generated once and kept for later runs: localedef takes seconds.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tintonia-test-locales";
    int status = 0;
    // localedef runs only when the compiled LC_NUMERIC is missing; if it is there, status stays 0
    // and the cached locale is tried straight away.
    if (!std::filesystem::exists(folder / "de_DE.UTF-8" / "LC_NUMERIC"))
        RunCommand("mkdir -p '" + folder.string() + "' && localedef -i de_DE -f UTF-8 '" +
                (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1",
            &status);
    if (status == 0) {
        ::setenv("LOCPATH", folder.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") && Active())
            return;
    }
    // No candidate printed a comma, so the locale in force before is put back.
    std::setlocale(LC_ALL, saved_.c_str());
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_ALL, saved_.c_str());
    ::unsetenv("LOCPATH");
}

// Worked case: 0.5 with "%.1f" prints "0,5" only under a locale whose decimal point is a comma;
// elsewhere it prints "0.5" and this returns false.
bool CommaLocale::Active()
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::string(text) == "0,5";
}
