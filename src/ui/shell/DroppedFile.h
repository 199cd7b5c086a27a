// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMimeData;

namespace dotwerk {

// The first local file of a drag and drop, or an empty text when it brings none.
QString droppedFile(const QMimeData* data);

} // namespace dotwerk
