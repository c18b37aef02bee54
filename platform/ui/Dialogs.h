#pragma once
// Message boxes and the open and save file dialogs. Both can be answered by a
// hook instead of a real dialog, which is how tests drive the windows that ask.
#include <functional>
#include <string>
#include <vector>

namespace ui {

class Window;

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using MessageBoxHook = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;
// An empty caption shows the program's default caption "Tintonia".
int MessageBox(Window* owner, const std::string& text, const std::string& caption, unsigned flags);
void SetMessageBoxHook(MessageBoxHook hook);

constexpr unsigned OFN_OVERWRITEPROMPT = 0x0002;
constexpr unsigned OFN_HIDEREADONLY = 0x0004;
constexpr unsigned OFN_PATHMUSTEXIST = 0x0800;
constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

struct FileFilter {
    std::string description;  // "Tiff Files (*.tif)"
    std::string patterns;     // "*.tif;*.tiff"
};

struct FileDialogRequest {
    bool open = true;
    std::string title;
    std::string initialPath;  // file name or full path
    std::string initialDir;
    std::string defaultExtension;  // without the dot
    std::vector<FileFilter> filters;
    int filterIndex = 1;  // 1-based
    unsigned flags = 0;
    // Folders offered beside the desktop's usual places (the dialog's sidebar).
    std::vector<std::string> places;
};

struct FileDialogResult {
    bool ok = false;
    std::string path;
    int filterIndex = 0;  // 1-based entry the user chose
};

// Open mode returns what the user picked. Save mode returns the path that is
// to be written and the 1-based filter whose format that is (SaveChoiceFor):
// an extension the dialog offers decides the format, otherwise the chosen
// filter's extension is added. With OFN_OVERWRITEPROMPT an existing file at
// that final path is asked about ("No" shows the dialog again; a test hook
// that is answered "No" ends like Cancel). The hook stands in for the
// toolkit's dialog only: it answers with what a person typed and chose, and
// the save rule and the question above apply to its answer as well.
using FileDialogHook = std::function<FileDialogResult(const FileDialogRequest&)>;
FileDialogResult RunFileDialog(Window* owner, const FileDialogRequest& request);
void SetFileDialogHook(FileDialogHook hook);

// The extensions of a filter's patterns, without the dot, in their order:
// "*.jpe;*.jpg" gives jpe and jpg. Patterns without one ("*") give nothing.
std::vector<std::string> FilterExtensions(const FileFilter& filter);

// What a save dialog writes for a typed path and a chosen filter (1-based; out
// of range counts as the first). When the file name (not a folder) ends in an
// extension of any of `filters` (case ignored; the longest one that matches,
// so "x.tailwind.css" is not "x.css"), the path stays and the format
// is that filter's (the chosen one when it lists the extension too).
// Otherwise the chosen filter's first extension is added, so "notes.v2"
// becomes "notes.v2.gpl"; a trailing dot is not doubled.
struct SaveChoice {
    std::string path;
    int filterIndex = 1;
    friend bool operator==(const SaveChoice&, const SaveChoice&) = default;
};
SaveChoice SaveChoiceFor(const std::string& typed, int filterIndex, const std::vector<FileFilter>& filters);

// The question asked before a save dialog's answer replaces a file; a read-only
// file is named as such, and a "Yes" lets the save replace it (AllowReplacingReadOnly).
std::string ReplaceQuestion(const std::string& path);

// "Desc|*.a;*.b|Desc2|*.c||" into its entries; an odd trailing description is dropped.
std::vector<FileFilter> ParseFilterString(const std::string& text);
// The toolkit's form of one entry: "Desc (*.a *.b)".
std::string ToolkitFilter(const FileFilter& filter);

}  // namespace ui
