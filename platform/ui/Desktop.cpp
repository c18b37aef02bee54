#include "ui/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QUrl>

#include "ui/ImageQt.h"

namespace ui {

namespace {

constexpr Size kNoScreen{1024, 768};

bool PlatformIs(const char* prefix) { return QGuiApplication::platformName().startsWith(QLatin1String(prefix)); }

}  // namespace

Size ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kNoScreen;
    return {screen->geometry().width(), screen->geometry().height()};
}

Rect AvailableArea(Point near)
{
    const QScreen* screen = QGuiApplication::screenAt(QPoint(near.x, near.y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, kNoScreen.width, kNoScreen.height};
    const QRect a = screen->availableGeometry();
    return {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
}

bool CanPlaceWindows() { return !PlatformIs("wayland"); }

void SetClipboardText(const std::string& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
}

std::string ClipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text().toStdString() : std::string();
}

ScreenPixels ReadScreenPixels(const Rect& area)
{
    ScreenPixels out;
    if (PlatformIs("wayland") || PlatformIs("offscreen") || PlatformIs("minimal")) {
        out.reason = "Reading the screen is not available on this desktop (" +
            QGuiApplication::platformName().toStdString() + ").";
        return out;
    }
    if (area.IsEmpty()) {
        out.reason = "The area to read is empty.";
        return out;
    }
    QScreen* screen = QGuiApplication::screenAt(QPoint(area.left, area.top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QPixmap grab = screen ? screen->grabWindow(0, area.left - screen->geometry().left(),
                                      area.top - screen->geometry().top(), area.Width(), area.Height())
                                : QPixmap();
    if (grab.isNull()) {
        out.reason = "The desktop refused to show the screen's pixels.";
        return out;
    }
    out.image = FromQImage(grab.toImage());
    out.available = out.image.IsValid();
    if (!out.available)
        out.reason = "The desktop refused to show the screen's pixels.";
    return out;
}

bool OpenWithDesktop(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace ui
