// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QsciScintilla;

namespace dotwerk {

// "C source view": an editable, C-coloured preview of the graphics tab's table. One window for the
// whole run; Escape hides it. Edits are not written anywhere.
class CSourceView : public QWidget {
    Q_OBJECT
  public:
    // The process-wide window, created on first use.
    static CSourceView& instance();

    void showText(const QString& text);
    QString text() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    explicit CSourceView(QWidget* parent = nullptr);
    QsciScintilla* pane_ = nullptr;
};

} // namespace dotwerk
