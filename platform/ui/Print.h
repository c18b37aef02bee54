#pragma once
// Printing a picture on one page, to a printer or to a PDF file, through the
// print dialog. The dialog can be answered by a hook instead, which is how
// tests print to a PDF file without a dialog. The picture is scaled to fit the
// page's printable area, keeping its proportions, centred at the top.
#include <functional>
#include <optional>
#include <string>

#include "ui/Image.h"

namespace ui {

class Window;

// Where the print goes: a PDF file, or the system's default printer when the
// path is empty.
struct PrintTarget {
    std::string pdfPath;
};

struct PrintResult {
    bool printed = false;
    bool cancelled = false;  // the user closed the dialog
    std::string error;       // why nothing was printed, when not cancelled
};

// Answers the print dialog: the target, or nothing for Cancel.
using PrintDialogHook = std::function<std::optional<PrintTarget>(const std::string& documentName)>;
void SetPrintDialogHook(PrintDialogHook hook);

// Where the picture goes on the paper, in device pixels from the paper's
// top-left corner, given the printer's resolution and the picture's size.
using PrintPlace = std::function<Rect(int dpiX, int dpiY, int width, int height)>;

// Without `place` the picture fills the printable area as described above.
PrintResult PrintImage(
    Window* owner, const Image& picture, const std::string& documentName, const PrintPlace& place = {});

// The print preview dialog: the page as PrintImage would print it, from which
// the user may print. `printed` tells whether the user printed from it. A hook
// takes the dialog's place in tests: it receives the page drawn on an A4
// sheet at 72 dots per inch.
using PrintPreviewHook = std::function<void(const Image& page)>;
void SetPrintPreviewHook(PrintPreviewHook hook);
PrintResult PreviewPrint(
    Window* owner, const Image& picture, const std::string& documentName, const PrintPlace& place = {});

}  // namespace ui
