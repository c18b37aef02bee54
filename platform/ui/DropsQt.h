#pragma once
// Files dragged onto a window: a drag that carries addresses is accepted, and
// a drop gives the local files among them (other addresses are passed over).
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string>
#include <vector>

namespace ui {

inline void AcceptFileDrag(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

inline std::vector<std::string> DroppedFiles(QDropEvent* e)
{
    std::vector<std::string> files;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    e->acceptProposedAction();
    return files;
}

}  // namespace ui
