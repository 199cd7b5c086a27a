#pragma once

#include "core/fontgen/TextRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <optional>

namespace dotwerk {

// Draws installed fonts with Qt at 96 dots per inch (12 points = 16 pixels), without smoothing.
class QtTextRenderer : public TextRenderer {
  public:
    QtTextRenderer();

    void setFont(const FontChoice& font) override;
    void renderText(Picture& picture, int x, int y, std::string_view text) override;
    void renderInk(InkMap& map, int x, int y, std::string_view text) override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    std::optional<InkReach> inkReach(std::string_view text) override;

    const QFont& font() const { return font_; }

    // The Qt font for a choice: pixel size from points at 96 dpi, no antialiasing.
    static QFont makeFont(const FontChoice& font);

  private:
    QFont font_;
    std::optional<QFontMetrics> metrics_;
    QImage canvas_; // reused between drawings
};

} // namespace dotwerk
