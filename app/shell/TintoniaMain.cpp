// The application object: one running program per user, the program folder
// from the executable's path, then the main window for the program's life.

#include "MainDlg.h"
#include "SchemeState.h"
#include "WaveOut.h"
#include "ui/Application.h"
#include "ui/CoreMessages.h"
#include "ui/SingleInstance.h"

#include <cstdio>

int main(int argc, char** argv)
{
    ui::Application app(argc, argv, "Tintonia");
    ui::CoreDispatcherScope coreMessages;  // plug-in messages reach our windows
    ui::Application::SetDefaultFont("Liberation Sans", 9);
    Scheme().programFolder = ProgramFolderOf(ui::Application::ExecutablePath());

    SingleInstance instance;
    if (instance.Claim() == SingleInstance::Role::Second)
        return 0;

    if (tna::UsingNullAudio())
        std::fprintf(stderr, "Tintonia: sound goes to the silent null device (TINTONIA_AUDIO=null).\n");

    CMainDlg dialog;
    instance.OnActivate([&dialog] { dialog.ComeForward(); });
    if (!dialog.Create(argc > 1 ? argv[1] : ""))
        return 1;
    const int result = app.Run();
    dialog.Shutdown();
    return result;
}
