// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/DroppedFile.h"

#include <QMimeData>
#include <QUrl>

namespace dotwerk {

// Links that are not local files are skipped; null data, or data without URLs, gives an empty
// string.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return QString();
}

} // namespace dotwerk
