// tna-screen-state STATE: the main window as the program starts it, then
// driven into STATE through the test harness's mouse:
//   edit     a colour of the scheme selected, colour edit mode, one drag step
//   tooltip  the mouse over the second colour of the scheme bar
//   monitor  File > Preference > Monitor Selection open
//   bc N     File > Preference > B/C Optimizing on page N (1..7)
// It runs until the window is closed; scripts/screenshot.sh takes the picture.
#include <QApplication>
#include <QFont>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MainDlg.h"
#include "ProgramPlaces.h"
#include "ui/UiHarness.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(QFont("Liberation Sans", 9));
    // The program's folder is the one Tintonia runs from (this tool sits beside it).
    Program().programFolder = ProgramFolderOf(QCoreApplication::applicationFilePath().toStdString());
    const std::string state = argc > 1 ? argv[1] : "";
    const int page = argc > 2 ? std::atoi(argv[2]) : 1;
    if (state != "edit" && state != "tooltip" && state != "monitor" && state != "bc") {
        std::fprintf(stderr, "usage: tna-screen-state edit|tooltip|monitor|bc N\n");
        return 2;
    }
    CMainDlg dialog;
    if (!dialog.Create(""))
        return 1;
    SchemePanel& panel = dialog.Panel();
    // A point of the main window's client in the panel's own pixels.
    auto local = [](int x, int y) { return ui::Point{x - SchemePanel::kArea.left, y - SchemePanel::kArea.top}; };
    QTimer::singleShot(300, [&] {
        if (state == "edit") {
            ui::harness::Click(panel, local(200, 390));
            ui::harness::DoubleClick(panel, local(200, 390));
            CConsonaChord& edit = dialog.EditWindow();
            ui::harness::MouseDown(edit.picture, {80, 50});
            ui::harness::MouseMove(edit.picture, {95, 45});
            ui::harness::MouseUp(edit.picture, {95, 45});
        } else if (state == "monitor") {
            dialog.OnCommand(cmd::MonitorSelection);
        } else if (state == "bc") {
            dialog.OnCommand(cmd::BcOptimizing);
            if (dialog.Optimizer())
                dialog.Optimizer()->ShowPage(page);
        } else {
            ui::harness::MouseMove(panel, local(100, 390));
            ui::harness::MouseMove(panel, local(200, 390));
        }
    });
    const int result = QApplication::exec();
    dialog.Shutdown();
    return result;
}
