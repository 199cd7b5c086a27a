// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

namespace dotwerk {

struct FontCodeInput;
struct MonoOutput;
struct MonoOutputSettings;

// A display's pixels as the firmware library (firmware/src, compiled into the program) leaves them in
// its framebuffer: 255 where a pixel is lit, 0 where it is dark; a grey font's pixels hold their level
// of ink (1..255) as the library's grey callback gives it.
struct PreviewScreen {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> lit;
    bool at(int x, int y) const { return lit[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

// The sample text (the font's one-byte codes) in the generated font, drawn by the library from the
// bytes of the font's SD-card file (the same glyph bytes as its flash tables), from the top-left
// corner; a grey font with its levels.
// Throws DotwerkError when the font cannot be generated.
PreviewScreen drawFontPreview(const FontCodeInput& input, const std::string& text, int width, int height);
// The graphics tab's output bytes (header, RLE, orientation, inversion as chosen), decoded by the
// library at the top-left corner.
PreviewScreen drawPicturePreview(const MonoOutput& output, const MonoOutputSettings& settings, int width,
                                 int height);

// The display preview of the "Tekst" and "Grafika" tabs: the library's framebuffer shown zoomed in the
// colours of a white or blue OLED or a grey LCD. With a sample text it also offers the text and the
// display size (the "Tekst" tab); otherwise the owner gives the screen its picture's size.
class DisplayPreview : public QWidget {
    Q_OBJECT
  public:
    explicit DisplayPreview(bool withSampleText, QWidget* parent = nullptr);

    // The font of the last generation: draws the sample text, and again whenever it or the size
    // changes. A font that cannot be drawn leaves the screen dark.
    void showFont(const FontCodeInput& input);
    // The graphics tab's picture, packed as its output settings say, on a display of its size.
    void showPicture(const MonoOutput& output, const MonoOutputSettings& settings, int width, int height);
    void setScreen(PreviewScreen screen);
    const PreviewScreen& screen() const { return screen_; }
    // The sample text as Windows-1250 bytes, and the chosen display size ("Tekst" tab).
    std::string sampleText() const;
    QSize displaySize() const;
    // The screen as shown (one pixel a display pixel, in the look's colours).
    QImage screenImage() const;

  private:
    void drawFont();

    class Canvas;
    Canvas* canvas_ = nullptr;
    QComboBox* look_ = nullptr;
    QComboBox* size_ = nullptr;
    QLineEdit* text_ = nullptr;
    PreviewScreen screen_;
    std::shared_ptr<const FontCodeInput> font_;
};

} // namespace dotwerk
