// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QsciScintilla;

namespace dotwerk {

// The "RGB header file" window: one C pane with the last C text conversion. It lives for the whole
// run and is created on first use; it is shown (not modal) by a conversion.
class RgbHeaderWindow : public QWidget {
    Q_OBJECT
  public:
    static RgbHeaderWindow& instance();

    // Empties the pane, puts the lines (Windows-1250 bytes) into it and shows the window; "Save as"
    // then proposes the file name given.
    void showLines(const std::vector<std::string>& lines, const QString& proposedName = QString());
    QsciScintilla* editor() const { return editor_; }

    // The context menu's actions, also for scripted use.
    void selectAll();
    void copy();
    void paste();
    // Writes the text as it stands in the pane (edits included) to a file the user picks; the path
    // written, or nothing.
    QString saveAs();

  private:
    explicit RgbHeaderWindow(QWidget* parent = nullptr);
    void showMenu(const QPoint& at);

    QsciScintilla* editor_ = nullptr;
    QString proposedName_;
};

} // namespace dotwerk
