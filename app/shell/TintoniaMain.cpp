// The application object: one running program per user, the program folder
// from the executable's path, then the main window for the program's life.

#include "MainDlg.h"
#include "SchemeState.h"
#include "WaveOut.h"
#include "ui/Application.h"
#include "ui/CoreMessages.h"
#include "ui/SingleInstance.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Tintonia %s\n", TINTONIA_VERSION);
        return 0;
    }
    ui::Application app(argc, argv, "Tintonia");
    ui::CoreDispatcherScope coreMessages;  // plug-in messages reach our windows
    ui::Application::SetDefaultFont("Liberation Sans", 9);
    Scheme().programFolder = ProgramFolderOf(ui::Application::ExecutablePath());

    // A file given to a later start is opened by the running program; the
    // running program has its own working folder, so the path goes whole.
    std::string given = argc > 1 ? argv[1] : "";
    std::error_code ignored;
    if (!given.empty() && std::filesystem::exists(given, ignored))
        given = std::filesystem::absolute(given, ignored).lexically_normal().string();
    SingleInstance instance;
    if (instance.Claim(given) == SingleInstance::Role::Second)
        return 0;

    if (tna::UsingNullAudio())
        std::fprintf(stderr, "Tintonia: sound goes to the silent null device (TINTONIA_AUDIO=null).\n");

    CMainDlg dialog;
    instance.OnActivate([&dialog] { dialog.ComeForward(); });
    instance.OnOpen([&dialog](const std::string& path) { dialog.OnDropFiles({path}); });
    if (!dialog.Create(argc > 1 ? argv[1] : ""))
        return 1;
    const int result = app.Run();
    dialog.Shutdown();
    return result;
}
