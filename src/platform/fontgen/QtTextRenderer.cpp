#include "platform/fontgen/QtTextRenderer.h"

#include "platform/TextCodec.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace dotwerk {

QtTextRenderer::QtTextRenderer() {
    setFont(FontChoice{});
}

QFont QtTextRenderer::makeFont(const FontChoice& choice) {
    QFont font(fromCp1250(choice.name));
    // Points at 96 dpi, rounded like the classic MulDiv(size, 96, 72); independent of the screen.
    const int pixels = int(std::lround(double(choice.sizePoints) * 96.0 / 72.0));
    font.setPixelSize(std::max(1, pixels));
    font.setBold(choice.style == FontStyle::Bold || choice.style == FontStyle::BoldItalic);
    font.setItalic(choice.style == FontStyle::Italic || choice.style == FontStyle::BoldItalic);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setKerning(false);
    return font;
}

void QtTextRenderer::setFont(const FontChoice& choice) {
    font_ = makeFont(choice);
    metrics_.emplace(font_);
}

int QtTextRenderer::textWidth(std::string_view text) {
    return metrics_->horizontalAdvance(fromCp1250(text));
}

int QtTextRenderer::textHeight() {
    return metrics_->ascent() + metrics_->descent();
}

std::optional<TextRenderer::InkReach> QtTextRenderer::inkReach(std::string_view text) {
    // The font's own ink box, with a few pixels to spare for hinting.
    const QRect box = metrics_->boundingRect(fromCp1250(text));
    // Characters without ink (a soft hyphen, say) can report a box that means nothing.
    if (!box.isValid() || box.width() > 16 * (textHeight() + 16)) return std::nullopt;
    return InkReach{box.left() - 4, box.right() + 5};
}

void QtTextRenderer::renderInk(InkMap& map, int x, int y, std::string_view text) {
    if (map.width() == 0 || map.height() == 0 || text.empty()) return;
    // Paint straight into the map's bytes: without smoothing the pen leaves pure black (0) on the
    // white (255), the same pixels as on a colour canvas, at a quarter of the memory traffic.
    QImage canvas(map.data(), map.width(), map.height(), map.stride(), QImage::Format_Grayscale8);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + metrics_->ascent()), fromCp1250(text));
}

void QtTextRenderer::renderText(Picture& picture, int x, int y, std::string_view text) {
    if (picture.isEmpty() || text.empty()) return;
    // A canvas (and its paint engine) is costly to make, but painting on one much bigger than the
    // picture is too: keep it while the picture fits and is not far smaller.
    const bool fits = canvas_.width() >= picture.width() && canvas_.height() >= picture.height();
    const bool farTooBig =
        canvas_.width() > 2 * picture.width() + 256 || canvas_.height() > 2 * picture.height() + 64;
    if (!fits || farTooBig) canvas_ = QImage(picture.width() + 64, picture.height(), QImage::Format_RGB32);
    {
        QPainter painter(&canvas_);
        painter.setClipRect(0, 0, picture.width(), picture.height());
        painter.fillRect(0, 0, picture.width(), picture.height(), Qt::white);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x, y + metrics_->ascent()), fromCp1250(text));
    }
    // Only what was drawn changes the picture: drawing puts black on what was there.
    for (int row = 0; row < picture.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas_.constScanLine(row));
        for (int col = 0; col < picture.width(); ++col)
            if ((line[col] & 0xFFFFFF) != 0xFFFFFF) picture.setPixel(col, row, Rgb(line[col] & 0xFFFFFF));
    }
}

} // namespace dotwerk
