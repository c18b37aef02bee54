/*
 * Wraps the toolkit's application object: the constructor creates it from the command line and
 * names the program, and the static calls set process-wide defaults (font, window icon, message
 * handling) or drive event processing. Run blocks until Quit; ProcessEventsFor runs a separate,
 * time-limited loop and then returns.
 */
#include "ui/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ui {

Application::Application(int& argc, char** argv, const std::string& name)
    : app_(std::make_unique<QApplication>(argc, argv))
{
    QApplication::setApplicationName(QString::fromStdString(name));
}

Application::~Application() = default;

std::string Application::ExecutablePath() { return QCoreApplication::applicationFilePath().toStdString(); }

void Application::SetDefaultFont(const std::string& face, int points)
{
    QApplication::setFont(QFont(QString::fromStdString(face), points));
}

void Application::SetWindowIcon(const std::vector<Image>& sizes)
{
    QIcon icon;
    for (const Image& picture : sizes) {
        // Each pixel is copied unchanged into an ARGB32 image, so its top byte becomes the icon's
        // opacity.
        QImage argb(picture.Width(), picture.Height(), QImage::Format_ARGB32);
        for (int y = 0; y < picture.Height(); ++y) {
            const uint32_t* row = picture.Row(y);
            std::copy(row, row + picture.Width(), reinterpret_cast<uint32_t*>(argb.scanLine(y)));
        }
        icon.addPixmap(QPixmap::fromImage(argb));
    }
    QApplication::setWindowIcon(icon);
}

void Application::QuietToolkit()
{
    // Replaces the handler for the whole process: debug, info and warning messages are dropped,
    // and a fatal one is printed to stderr and then aborts.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            std::abort();
        }
    });
}

int Application::Run() { return QApplication::exec(); }

void Application::Quit(int code) { QCoreApplication::exit(code); }

void Application::ProcessEventsFor(int milliseconds)
{
    // A loop of its own that sleeps until an event or the timer comes, rather
    // than asking for events over and over at full speed.
    QEventLoop loop;
    // A negative wait becomes 0, so the loop still starts, handles what is pending and quits.
    QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace ui
