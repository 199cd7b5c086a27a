// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zor/ZorImport.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace dotwerk {

// "Char import TOOL" ("CharImport"): a small window on top of the others in which the user picks the
// system font and size a character is rendered from, nudges the rendering, or imports every character.
class CharImportWindow : public QWidget {
    Q_OBJECT
  public:
    CharImportWindow(zor::ZorImportState& state, QWidget* zorWindow);

    QComboBox* fontList() const { return fontList_; }
    QSpinBox* sizeField() const { return size_; }
    QCheckBox* keepBaselineBox() const { return keepBaseline_; }

  signals:
    // The state changed: render the current character again.
    void renderRequested();
    void importAllRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void fontChosen(const QString& name);
    void sizeChanged(int size);
    void shift(int dx, int dy);

    zor::ZorImportState& state_;
    QComboBox* fontList_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* keepBaseline_ = nullptr;
    bool shown_ = false; // renderings on changes start once the window has been shown
};

} // namespace dotwerk
