// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QsciScintilla;
class QWidget;

namespace dotwerk {

// A C source pane with C colouring: Courier New 10 points; comments green, preprocessor lines bold,
// identifiers blue, keywords and numbers purple, strings red.
QsciScintilla* createCodePane(QWidget* parent, const QString& objectName, bool withGutter = true);

// The pane's text as Windows-1250 bytes, every line ended by CR LF; *ok is false when a character
// has no Windows-1250 code (it is written as '?').
std::string codePaneBytes(const QsciScintilla* pane, bool* ok = nullptr);

} // namespace dotwerk
