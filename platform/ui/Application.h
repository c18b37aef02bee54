#pragma once
// Application: the toolkit's application object for the program's life. It
// is made first (from the command line), holds the program's name, default
// font and window icon, and runs the event loop until Quit. Only one exists.
#include <memory>
#include <string>
#include <vector>

#include "ui/Image.h"

class QApplication;

namespace ui {

class Application {
public:
    Application(int& argc, char** argv, const std::string& name);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Full path of the running executable.
    static std::string ExecutablePath();
    // The face and size every window's toolkit text starts from.
    static void SetDefaultFont(const std::string& face, int points);
    // The icon of every top-level window, one picture per size. Each pixel's
    // fourth byte is its opacity (0: transparent, 0xFF: opaque).
    static void SetWindowIcon(const std::vector<Image>& sizes);
    // Runs the event loop; returns the code given to Quit.
    int Run();
    static void Quit(int code = 0);
    // Lets the toolkit and the window system work for a while (window frames
    // arrive, moves settle) without returning to the caller's loop.
    static void ProcessEventsFor(int milliseconds);
    // For a command-line tool that makes an application object only to draw:
    // the toolkit's own notices (a missing runtime folder, font fallbacks) are
    // nothing its user caused or can act on, so only fatal ones are printed.
    static void QuietToolkit();

private:
    std::unique_ptr<QApplication> app_;
};

}  // namespace ui
