// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/shell/Dialogs.h"

#include <QMessageBox>
#include <QSize>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QWidget;

namespace dotwerk {

// A modal message box owned by the active window; gives the button pressed. A question asker
// installed in the dialog seam (Dialogs.h) answers instead when there is one.
QMessageBox::StandardButton messageBox(const QString& text, const QString& caption, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons);
QMessageBox::StandardButton messageBox(const QString& text, MessageForm form);

void showError(const QString& text);   // caption " BŁĄD !", error icon, OK
void showWarning(const QString& text); // caption " OSTRZEŻENIE", warning icon, OK
bool askQuestion(const QString& text); // caption "Confirmation", Yes / No; true for Yes

QString errorCaption();
QString warningCaption();
QString questionCaption();

// The text of a text box with every character as typed, line breaks as LF. The box's own plain
// text turns a no-break space (code 160) into a blank, which would lose that character.
QString exactText(const QPlainTextEdit* box);

// Sets the check box without running its click action.
void setCheckedSilently(QCheckBox* box, bool checked);
// For a panel (QFrame) or a group box: enables or disables every control directly inside it; for
// any other widget nothing happens.
void setChildrenEnabled(QWidget* container, bool enabled);
// Returns after at least ms milliseconds, handling window events meanwhile.
void waitPumping(int ms);

// Shows the busy cursor while it lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The largest width and height a window can have on the screens of this desktop: the bound for
// stored panel sizes (a 4096-pixel square when no screen is known).
QSize screenExtent();

} // namespace dotwerk

namespace dotwerk {

// Escape closes the window from wherever the focus is in it, also from a text editor that keeps
// Escape for itself. Watches the window and the widgets it holds when called.
void closeOnEscape(QWidget* window);

} // namespace dotwerk
