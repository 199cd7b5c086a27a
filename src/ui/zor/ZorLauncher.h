// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/zor/ZorWindow.h"

namespace dotwerk {

// Opens the one ZOR window. An open one is closed first, with its close question; when the user keeps
// it open, nothing else happens and it is returned. A hand-over without a character set opens the
// window without a font.
ZorWindow* openZorWindow(QWidget* mainWindow, const ZorHandOver& handOver = {});
// The open ZOR window, if any.
ZorWindow* currentZorWindow();

} // namespace dotwerk
