#include "ui/Print.h"

#include <QPainter>
#include <QPrintDialog>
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

}  // namespace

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
        result.error = printer.outputFileName().isEmpty()
            ? std::string("The printer could not be started.")
            : "The file \"" + printer.outputFileName().toStdString() + "\" could not be written.";
        return result;
    }
    const QRect page = painter.viewport();
    const QSize fitted = QSize(picture.Width(), picture.Height()).scaled(page.size(), Qt::KeepAspectRatio);
    QRect where(page.left() + (page.width() - fitted.width()) / 2, page.top(), fitted.width(), fitted.height());
    if (place) {
        const Rect r = place(printer.resolution(), printer.resolution(), picture.Width(), picture.Height());
        where = QRect(r.left, r.top, r.Width(), r.Height());
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(where, ToQImage(picture));
    result.printed = painter.end();
    if (!result.printed)
        result.error = "The print could not be finished.";
    return result;
}

}  // namespace ui
