#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace dotwerk {

class GraphicsFrame;

// "Read HEX from C file": draws a byte table pasted from C source into the graphics tab's picture.
// A top-level window of its own (no parent), but owned by the frame: the frame deletes it when the
// tab is left.
class HexReaderWindow : public QWidget {
    Q_OBJECT
  public:
    HexReaderWindow(GraphicsFrame* frame, const QString& widthText, const QString& heightText);

    void convert();
    // Opens the guess panel for the pasted table (a message when it holds no table).
    void guess();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    GraphicsFrame* frame_;
    QLineEdit* width_;
    QLineEdit* height_;
    QRadioButton* vertical_;
    QRadioButton* horizontal_;
    QPlainTextEdit* text_;
};

} // namespace dotwerk
