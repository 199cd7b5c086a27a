#include "platform/fontgen/QtTextRenderer.h"
#include "core/fontgen/CharList.h"
#include "core/fontgen/Rasteriser.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

TEST(QtTextRenderer, TwelvePointsAreSixteenPixelsWithoutSmoothing) {
    QtTextRenderer r;
    r.setFont({"DejaVu Sans", 12, FontStyle::Bold});
    EXPECT_EQ(r.font().pixelSize(), 16);
    EXPECT_TRUE(r.font().bold());
    Picture p(r.textWidth("Ag") + 20, r.textHeight(), kWhite);
    r.renderText(p, 10, 0, "Ag");
    int ink = 0;
    for (Rgb c : p.pixels()) {
        EXPECT_TRUE(c == kWhite || c == kBlack);
        ink += c == kBlack;
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(r.textHeight(), QFontMetrics(r.font()).ascent() + QFontMetrics(r.font()).descent());
}

// The glyph boxes worked out from each character's own rendering equal the pixel rules applied to
// the full rendering picture of the whole text, with real fonts (italic overhangs included).
TEST(QtTextRenderer, MeasuredBoxesEqualThePixelRules) {
    struct Case {
        const char* font;
        int size;
        FontStyle style;
        int range;
    } cases[] = {{"DejaVu Sans", 12, FontStyle::Regular, 8}, {"Liberation Serif", 20, FontStyle::Italic, 0}};
    for (const auto& c : cases) {
        QtTextRenderer r;
        r.setFont({c.font, c.size, c.style});
        const std::string text = rangeCharacters(c.range);
        const std::string list = normaliseChars(text);
        const int rw = r.textWidth(text) + 100, rh = r.textHeight();
        auto inkColumns = [&](char d, int x) {
            Picture p(rw, rh);
            r.renderText(p, x, 0, std::string(1, d));
            return findInkColumns(p, r.textWidth(std::string(1, d)));
        };
        for (int mode : {0, 1}) {
            RasterOptions options;
            options.widthMode = mode;
            GlyphMeasurer measurer(r, text, list, options);
            int widest = 0;
            if (mode == 0)
                for (char d : list) {
                    const InkSpan s = inkColumns(d, 10);
                    widest = std::max(widest, s.end - s.first);
                }
            for (char ch : list) {
                int pad = 0, extra = 0;
                if (mode == 0) {
                    const InkSpan own = inkColumns(ch, 10);
                    const int w = own.end - own.first;
                    pad = (widest - w) / 2;
                    extra = (w != widest && 2 * pad + w + 1 == widest) ? 1 : 0;
                }
                const InkSpan s = inkColumns(ch, 10 + pad);
                const auto box = measurer.box(std::uint8_t(ch));
                ASSERT_EQ(box.x(), s.first - pad)
                    << c.font << " code " << int(std::uint8_t(ch)) << " mode " << mode;
                ASSERT_EQ(box.width(), s.end + extra - s.first + 2 * pad)
                    << c.font << " code " << int(std::uint8_t(ch)) << " mode " << mode;
            }
        }
    }
}

// The grey map, with its cached characters and long lines painted in pieces, holds exactly the ink
// of one plain drawing on a colour canvas, also where the drawing is cut by the edges.
TEST(QtTextRenderer, InkMapEqualsAPlainDrawing) {
    struct Case {
        const char* font;
        int size;
        FontStyle style;
    } cases[] = {{"DejaVu Sans", 12, FontStyle::Regular},
                 {"DejaVu Sans", 72, FontStyle::Regular},
                 {"Liberation Serif", 60, FontStyle::BoldItalic}};
    // One renderer for every case: what it keeps of one font must not leak into the next.
    QtTextRenderer r;
    for (const auto& c : cases) {
        r.setFont({c.font, c.size, c.style});
        const std::string list = normaliseChars(rangeCharacters(8));
        auto check = [&](const std::string& text, int width, int height, int x) {
            QImage reference(width, height, QImage::Format_RGB32);
            reference.fill(Qt::white);
            {
                QPainter painter(&reference);
                painter.setFont(r.font());
                painter.setPen(Qt::black);
                painter.drawText(QPoint(x, QFontMetrics(r.font()).ascent()),
                                 QString::fromLatin1(text.c_str()));
            }
            InkMap map;
            map.reset(width, height);
            r.renderInk(map, x, 0, text);
            for (int py = 0; py < height; ++py)
                for (int px = 0; px < width; ++px)
                    ASSERT_EQ(map.ink(px, py), (reference.pixel(px, py) & 0xFFFFFF) != 0xFFFFFF)
                        << c.font << " " << c.size << " \"" << text << "\" at " << x << ": pixel " << px
                        << "," << py;
        };
        // Latin-1 and Windows-1250 agree on these, so the reference can take the bytes as they are.
        std::string ascii;
        for (char ch : list)
            if (std::uint8_t(ch) < 0x80) ascii += ch;
        check(ascii, r.textWidth(ascii) + 100, r.textHeight() + 4, 10);
        for (const char* one : {"g", "W", "j", "@"})
            for (int x : {0, 3, r.textWidth(one) / 2})
                check(one, r.textWidth(one) + 2, r.textHeight(), x);
    }
}

} // namespace
} // namespace dotwerk
