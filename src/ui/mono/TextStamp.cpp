#include "ui/mono/TextStamp.h"

#include "platform/QtPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace dotwerk {

Picture renderTextStamp(const QString& text, const TextStampStyle& style, Rgb colour, const Picture& base,
                        int x, int y) {
    QFont font(style.family);
    // Points at 96 dpi, as the displays are designed on: 12 points are 16 pixels.
    font.setPixelSize(std::max(1, (std::clamp(style.pointSize, 1, 1000) * 96 + 36) / 72));
    font.setBold(style.styleIndex == 1 || style.styleIndex == 3);
    font.setItalic(style.styleIndex == 2 || style.styleIndex == 3);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    // Only the part that lands on the picture is ever seen: a huge font or a long text must not
    // make a huge scratch picture.
    const int w = std::clamp(std::min(metrics.horizontalAdvance(text), base.width() - x), 1, 65535);
    const int h = std::clamp(std::min(metrics.height(), base.height() - y), 1, 65535);
    Picture stamp(w, h, kBlack);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx)
            if (base.contains(x + sx, y + sy)) stamp.setPixel(sx, sy, base.pixel(x + sx, y + sy));
    QImage image = toQImage(stamp);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(QColor(red(colour), green(colour), blue(colour)));
        painter.drawText(0, -2 + metrics.ascent(), text);
    }
    return fromQImage(image);
}

} // namespace dotwerk
