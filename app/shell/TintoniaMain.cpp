// The application object: one running program per user, the program folder
// from the executable's path, then the main window for the program's life.

#include "MainDlg.h"
#include "ProgramPlaces.h"
#include "StartOptions.h"
#include "StartTrace.h"
#include "WaveOut.h"
#include "ui/Application.h"
#include "ui/CoreMessages.h"
#include "ui/Dialogs.h"
#include "ui/SingleInstance.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifndef TINTONIA_VERSION
#define TINTONIA_VERSION "0.1.0"
#endif

namespace {

// How long the way out may take once the windows are gone and the settings
// written: the plug-ins are unloaded then, and a sound library that waits on
// a thread of its own must not keep a program nobody sees running.
constexpr std::chrono::seconds kShutdownBound{4};

void EndWithin(std::chrono::seconds bound, int code)
{
    std::thread([bound, code] {
        std::this_thread::sleep_for(bound);
        std::fputs("Tintonia: the plug-ins did not finish unloading; ending without them.\n", stderr);
        _exit(code);
    }).detach();
}

}  // namespace

int main(int argc, char** argv)
{
    StartTraceBegin();
    // The options that print are answered before the toolkit starts: they need
    // no display and make no window.
    const StartOptions options = ParseStartOptions(std::vector<std::string>(argv + (argc > 0), argv + argc));
    switch (options.action) {
    case StartOptions::Action::Help: std::fputs(StartUsage().c_str(), stdout); return 0;
    case StartOptions::Action::Version: std::fputs(StartVersion(TINTONIA_VERSION).c_str(), stdout); return 0;
    case StartOptions::Action::Refuse:
        std::fprintf(stderr, "Tintonia: %s\n%s", options.message.c_str(), StartUsage().c_str());
        return 2;
    case StartOptions::Action::Run: break;
    }

    ui::Application app(argc, argv, "Tintonia");
    StartTrace("toolkit");
    ui::CoreDispatcherScope coreMessages;  // plug-in messages reach our windows
    ui::Application::SetDefaultFont("Liberation Sans", 9);
    StartTrace("default font");
    Program().programFolder = ProgramFolderOf(ui::Application::ExecutablePath());

    // A file given to a later start is opened by the running program; the
    // running program has its own working folder, so the path goes whole.
    std::string given = options.file;
    std::error_code ignored;
    if (!given.empty() && std::filesystem::exists(given, ignored))
        given = std::filesystem::absolute(given, ignored).lexically_normal().string();
    SingleInstance instance;
    const SingleInstance::Role role = instance.Claim(given);
    if (role == SingleInstance::Role::Second)
        return 0;
    StartTrace("single instance");

    if (tna::UsingNullAudio())
        std::fprintf(stderr, "Tintonia: sound goes to the silent null device (TINTONIA_AUDIO=null).\n");

    CMainDlg dialog;
    instance.OnActivate([&dialog] { dialog.ComeForward(); });
    instance.OnOpen([&dialog](const std::string& path) { dialog.OnDropFiles({path}); });
    if (!dialog.Create(options.file))
        return 1;
    if (role == SingleInstance::Role::Failed) {
        // Never a second copy without a word: the person would otherwise hand
        // files to one copy and look for them in the other.
        std::fprintf(stderr, "Tintonia: %s\n", instance.Error().c_str());
        ui::MessageBox(&dialog,
            "Tintonia cannot receive files from other starts: " + instance.Error() +
                ".\nFiles opened from the file manager or the command line while this copy runs start another "
                "copy of Tintonia.",
            "Warning", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    }
    const int result = app.Run();
    dialog.Shutdown();
    EndWithin(kShutdownBound, result);
    return result;
}
