// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/ByteOrientation.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace dotwerk {

class GraphicsFrame;

// "Read HEX from C file": draws a byte table pasted from C source into the graphics tab's picture.
// A window of its own that belongs to the frame (it goes when the tab is left) and stands in front
// of the main window only while it is in use: no stay-on-top flag, the main window as its parent.
class HexReaderWindow : public QWidget {
    Q_OBJECT
  public:
    // Starts from the tab's size and byte orientation, so that the tab's own tables read back as written.
    HexReaderWindow(GraphicsFrame* frame, const QString& widthText, const QString& heightText,
                    ByteOrientation orientation = ByteOrientation::R2L);

    void convert();
    // Puts a C file's text into the window (a dropped .c or .h file).
    bool loadFile(const QString& path);
    // Opens the guess panel for the pasted table (a message when it holds no table).
    void guess();
    // The orientation the controls give: vertical T2B (B2T with the box ticked), horizontal R2L
    // (L2R with the box ticked).
    ByteOrientation orientation() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    GraphicsFrame* frame_;
    QLineEdit* width_;
    QLineEdit* height_;
    QRadioButton* vertical_;
    QRadioButton* horizontal_;
    QCheckBox* reversed_;
    QPlainTextEdit* text_;
    QLabel* status_;
    bool showPrompt_ = true;
};

} // namespace dotwerk
