#pragma once
// The desktop around the program's windows: the screens and the area their
// panels leave free, the text clipboard, the screen's pixels (for colour
// picking; some desktops refuse to show them to a program), and handing a
// document to the desktop's own opener. Screen pixels and rectangles are in
// the desktop's coordinates.
#include <string>

#include "ui/Image.h"
#include "ui/UiTypes.h"

namespace ui {

// Size of the primary screen; 1024 x 768 when there is none.
Size ScreenSize();
// The area of the screen holding `near` (the primary screen when no screen
// does) that the desktop's panels leave free.
Rect AvailableArea(Point near = {});
// False where the desktop places top-level windows itself (Wayland): windows
// are then arranged through their owner instead of by position.
bool CanPlaceWindows();

void SetClipboardText(const std::string& text);  // UTF-8
std::string ClipboardText();

struct ScreenPixels {
    bool available = false;
    Image image;         // the area's pixels when available
    std::string reason;  // why not, when not available
};
// The pixels shown in `area`. Not available on desktops that refuse to show
// the screen to programs (Wayland, the headless test platform), for an empty
// area, or when the grab fails.
ScreenPixels ReadScreenPixels(const Rect& area);

// Opens a file with the desktop's program for it; false when none took it.
bool OpenWithDesktop(const std::string& path);

// The program's own help window: shows an HTML page (a local file) when the
// desktop has no program for it. Links to other local pages and anchors are
// followed inside the window; links elsewhere go to the desktop. One window
// serves the program; showing a page again brings it forward. False when the
// page cannot be read.
bool ShowHelpWindow(const std::string& path, const std::string& title);
// The page the help window shows (its local path), or "" when it is not shown.
std::string HelpWindowPage();
// Closes the help window if it is open.
void CloseHelpWindow();

}  // namespace ui
