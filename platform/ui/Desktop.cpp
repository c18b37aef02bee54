/*
 * Answers questions about the desktop through the toolkit's screen and clipboard objects, assuming
 * a 1024 × 768 screen when there is none, and grabs screen pixels except on platforms known to
 * refuse. A single help browser is held through a guarded pointer that empties itself when the
 * window, deleted on close, goes away; ShowHelpWindow then creates it again on demand, and
 * HelpWindowPage and CloseHelpWindow find nothing to act on.
 */
#include "ui/Desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include "ui/ImageQt.h"

namespace ui {

namespace {

constexpr Size kNoScreen{1024, 768};

// Matches the toolkit's platform plugin name by prefix, so a name such as "wayland-egl" counts as
// "wayland".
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
    // The result's right and bottom are exclusive: an available area at (0, 0) of 1920 × 1040
    // gives {0, 0, 1920, 1040}.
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
    // grabWindow takes coordinates relative to the screen: on a screen whose left edge is at 1920,
    // an area starting at x = 2000 is read from x = 80.
    const QPixmap grab = screen ? screen->grabWindow(0, area.left - screen->geometry().left(),
                                      area.top - screen->geometry().top(), area.Width(), area.Height())
                                : QPixmap();
    if (grab.isNull()) {
        out.reason = "The desktop refused to show the screen's pixels.";
        return out;
    }
    out.image = FromQImage(grab.toImage());
    // A grab whose conversion yields an invalid image is reported the same way as a refused grab.
    out.available = out.image.IsValid();
    if (!out.available)
        out.reason = "The desktop refused to show the screen's pixels.";
    return out;
}

bool OpenWithDesktop(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

namespace {

QPointer<QTextBrowser>& HelpBrowser()
{
    static QPointer<QTextBrowser> browser;
    return browser;
}

}  // namespace

bool ShowHelpWindow(const std::string& path, const std::string& title)
{
    const QFileInfo page(QString::fromStdString(path));
    if (!page.isFile() || !page.isReadable())
        return false;
    QPointer<QTextBrowser>& browser = HelpBrowser();
    if (!browser) {
        browser = new QTextBrowser();
        browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setOpenLinks(true);          // local pages and anchors open here
        browser->setOpenExternalLinks(true);  // the web goes to the desktop
        browser->resize(640, 720);
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), browser);
        QObject::connect(close, &QShortcut::activated, browser, &QWidget::close);
    }
    browser->setWindowTitle(QString::fromStdString(title));
    // Relative links and images resolve against the page's folder.
    browser->setSearchPaths({page.absolutePath()});
    browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    browser->show();
    browser->raise();
    browser->activateWindow();
    return true;
}

std::string HelpWindowPage()
{
    const QPointer<QTextBrowser>& browser = HelpBrowser();
    // A window that exists but is hidden reports no page.
    if (!browser || !browser->isVisible())
        return {};
    return browser->source().toLocalFile().toStdString();
}

void CloseHelpWindow()
{
    // Closing deletes the window (WA_DeleteOnClose), which empties the guarded pointer.
    if (QPointer<QTextBrowser>& browser = HelpBrowser())
        browser->close();
}

}  // namespace ui
