/*
 * Prints or previews one picture on one page. DrawPage does the drawing for each path: it fits the
 * picture to the page keeping its proportions, centred across and at the top, unless a placement
 * callback gives the rectangle. PrintImage sets up a QPrinter through the dialog or its hook and
 * paints once. PreviewPrint lets the preview dialog repaint on request, or with a hook draws an A4
 * page to an image instead.
 */
#include "ui/Print.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "ui/ImageQt.h"
#include "ui/Window.h"

namespace ui {

namespace {

PrintDialogHook& Hook()
{
    static PrintDialogHook hook;
    return hook;
}

PrintPreviewHook& PreviewHook()
{
    static PrintPreviewHook hook;
    return hook;
}

// The picture on a page whose drawable part is `page` at `dpi` dots per inch.
void DrawPage(QPainter& painter, const QRect& page, int dpi, const Image& picture, const PrintPlace& place)
{
    // A 1000×500 picture on a 2000×3000 page fits as 2000×1000 at the page's left; a 500×1000
    // picture fits as 1500×3000, starting 250 in.
    const QSize fitted = QSize(picture.Width(), picture.Height()).scaled(page.size(), Qt::KeepAspectRatio);
    QRect where(page.left() + (page.width() - fitted.width()) / 2, page.top(), fitted.width(), fitted.height());
    if (place) {
        // The callback's rectangle is used as it stands, in device pixels.
        const Rect r = place(dpi, dpi, picture.Width(), picture.Height());
        where = QRect(r.left, r.top, r.Width(), r.Height());
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(where, ToQImage(picture));
}

}  // namespace

void SetPrintPreviewHook(PrintPreviewHook hook) { PreviewHook() = std::move(hook); }

PrintResult PreviewPrint(Window* owner, const Image& picture, const std::string& documentName, const PrintPlace& place)
{
    PrintResult result;
    if (!picture.IsValid()) {
        result.error = "There is no picture to print.";
        return result;
    }
    if (PreviewHook()) {
        constexpr int kDpi = 72;
        // 595 × 842 is an A4 sheet in points, matching kDpi.
        QImage page(595, 842, QImage::Format_RGB32);  // A4
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawPage(painter, page.rect(), kDpi, picture, place);
        painter.end();
        PreviewHook()(FromQImage(page));
        result.printed = true;
        return result;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(documentName));
    // Full-page mode counts coordinates from the paper's corner, as place expects.
    if (place)
        printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, owner ? owner->Widget() : nullptr);
    // The dialog asks for the page whenever it needs to show or print it, so drawing happens in
    // this handler.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
        QPainter painter(target);
        DrawPage(painter, painter.viewport(), target->resolution(), picture, place);
    });
    result.printed = dialog.exec() == QDialog::Accepted;
    result.cancelled = !result.printed;
    return result;
}

void SetPrintDialogHook(PrintDialogHook hook) { Hook() = std::move(hook); }

PrintResult PrintImage(Window* owner, const Image& picture, const std::string& documentName, const PrintPlace& place)
{
    PrintResult result;
    if (!picture.IsValid()) {
        result.error = "There is no picture to print.";
        return result;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(documentName));
    if (Hook()) {
        const std::optional<PrintTarget> target = Hook()(documentName);
        if (!target) {
            result.cancelled = true;
            return result;
        }
        // An empty pdfPath keeps the printer's default output.
        if (!target->pdfPath.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(target->pdfPath));
        }
    } else {
        QPrintDialog dialog(&printer, owner ? owner->Widget() : nullptr);
        if (dialog.exec() != QDialog::Accepted) {
            result.cancelled = true;
            return result;
        }
    }
    if (place)
        printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // The message names the file when the output goes to one.
        result.error = printer.outputFileName().isEmpty()
            ? std::string("The printer could not be started.")
            : "The file \"" + printer.outputFileName().toStdString() + "\" could not be written.";
        return result;
    }
    DrawPage(painter, painter.viewport(), printer.resolution(), picture, place);
    // end() reports whether the page was finished; a failure there is an error, not a cancel.
    result.printed = painter.end();
    if (!result.printed)
        result.error = "The print could not be finished.";
    return result;
}

}  // namespace ui
