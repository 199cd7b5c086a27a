#pragma once

#include "core/fontgen/GlyphInk.h"
#include "core/fontgen/TextRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dotwerk {

// Draws installed fonts with Qt at 96 dots per inch (12 points = 16 pixels), without smoothing.
class QtTextRenderer : public TextRenderer {
  public:
    QtTextRenderer();

    void setFont(const FontChoice& font) override;
    void renderText(Picture& picture, int x, int y, std::string_view text) override;
    void renderInk(InkMap& map, int x, int y, std::string_view text) override;
    void inkRows(int width, int height, int x, int y, std::string_view text, std::vector<char>& rows) override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    std::optional<InkReach> inkReach(std::string_view text) override;
    void prepare(std::string_view text) override;
    std::optional<CharacterInk> characterInk(std::uint8_t code) override;

    const QFont& font() const { return font_; }

    // The Qt font for a choice: pixel size from points at 96 dpi, no antialiasing.
    static QFont makeFont(const FontChoice& font);

  private:
    // One character drawn alone, cut to its ink: drawing it at a whole-pixel pen position gives
    // these pixels shifted by that position, so each character is painted once per font.
    using GlyphMask = GlyphInk;
    // What painting takes on one thread. Threads painting at the same time each need their own: a
    // QFont and its metrics keep what Qt loads for the thread that uses them.
    struct Pen {
        explicit Pen(const FontChoice& choice) : font(makeFont(choice)), metrics(font) {}
        QFont font;
        QFontMetrics metrics;
        QImage canvas; // one bit a pixel, reused while the size stays
    };
    const GlyphMask& mask(std::uint8_t code);
    static GlyphMask paintMask(std::uint8_t code, const QFont& font, const QFontMetrics& metrics, QImage& canvas);
    // Draws the text with its first character cell's top-left corner at (x, y), inside `clip` when
    // that is not null.
    void paint(QImage& canvas, int x, int y, const QString& text, const QRect& clip = {});
    static void paint(QImage& canvas, const QFont& font, const QFontMetrics& metrics, int x, int y,
                      const QString& text, const QRect& clip = {});
    // Runs work(pen) on two threads of Qt's global pool at once, each with a pen of its own, and
    // waits for both; the work shares itself out between them.
    template <class Work>
    void paintOnTwoThreads(Work work);

    FontChoice choice_;
    QFont font_;
    std::array<std::optional<GlyphMask>, 256> masks_;
    QImage maskCanvas_; // one bit a pixel, reused while the size stays
    std::optional<QFontMetrics> metrics_;
    std::optional<std::pair<std::string, int>> lastWidth_; // the last text of several characters
    QImage canvas_; // reused between drawings
};

} // namespace dotwerk
