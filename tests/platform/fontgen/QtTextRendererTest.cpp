#include "platform/fontgen/QtTextRenderer.h"
#include "core/fontgen/CharList.h"
#include "core/fontgen/Rasteriser.h"
#include "platform/TextCodec.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace dotwerk {
namespace {

// The text drawn once, plainly, on a white colour canvas: the reference for the renderer's shortcuts.
QImage plainDrawing(const QFont& font, const QString& text, int width, int height, int x) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, QFontMetrics(font).ascent()), text);
    return image;
}

// The ink of the map against the reference drawing, pixel for pixel.
void expectInkOf(const InkMap& map, const QImage& reference, const std::string& what) {
    for (int py = 0; py < map.height(); ++py)
        for (int px = 0; px < map.width(); ++px)
            ASSERT_EQ(map.ink(px, py), (reference.pixel(px, py) & 0xFFFFFF) != 0xFFFFFF)
                << what << ": pixel " << px << "," << py;
}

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
            const QImage reference = plainDrawing(r.font(), QString::fromLatin1(text.c_str()), width, height, x);
            InkMap map;
            map.reset(width, height);
            r.renderInk(map, x, 0, text);
            expectInkOf(map, reference,
                        std::string(c.font) + " " + std::to_string(c.size) + " \"" + text + "\" at " + std::to_string(x));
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

// Every character alone, and the ink rows of the whole line, as the renderer gets them (all
// characters made ready at once, large ones painted away from the calling thread, one bit a pixel)
// against one plain drawing each on a colour canvas: sizes on both sides of Qt's outline limit.
TEST(QtTextRenderer, EveryCharacterAndTheLineRowsEqualAPlainDrawing) {
    struct Case {
        const char* font;
        int size;
        FontStyle style;
    } cases[] = {{"DejaVu Sans", 12, FontStyle::Regular},     {"DejaVu Sans", 72, FontStyle::Regular},
                 {"DejaVu Serif", 50, FontStyle::BoldItalic}, {"Liberation Serif", 60, FontStyle::Italic},
                 {"Liberation Sans", 100, FontStyle::Bold},   {"DejaVu Sans Mono", 9, FontStyle::Bold}};
    const std::string list = normaliseChars(rangeCharacters(8));
    for (const auto& c : cases) {
        QtTextRenderer r;
        r.setFont({c.font, c.size, c.style});
        auto plain = [&](const QString& text, int width, int height, int x) {
            return plainDrawing(r.font(), text, width, height, x);
        };
        r.prepare(list);
        const int h = r.textHeight();
        for (const char ch : list) {
            const std::string one(1, ch);
            const int width = r.textWidth(one) + 2 * h, x = h;
            const QImage reference = plain(fromCp1250(one), width, h, x);
            InkMap map;
            map.reset(width, h);
            r.renderInk(map, x, 0, one);
            expectInkOf(map, reference,
                        std::string(c.font) + " " + std::to_string(c.size) + " code " +
                            std::to_string(int(std::uint8_t(ch))));
        }
        const int width = r.textWidth(list) + 100;
        const QImage reference = plain(fromCp1250(list), width, h + 4, 10);
        std::vector<char> rows;
        r.inkRows(width, h + 4, 10, 0, list, rows);
        ASSERT_EQ(rows.size(), std::size_t(h + 4));
        for (int py = 0; py < h + 4; ++py) {
            bool ink = false;
            for (int px = 0; px < width && !ink; ++px)
                ink = (reference.pixel(px, py) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_EQ(bool(rows[std::size_t(py)]), ink) << c.font << " " << c.size << " row " << py;
        }
    }
}

// Large characters are painted on two threads of Qt's global pool; with its threads busy with other
// work, fewer threads (or the calling one) paint them, to the same pixels. The other work ends by
// itself: Qt's own fills on the calling thread wait for the pool too.
TEST(QtTextRenderer, LargeCharactersAreTheSameWithThePoolBusy) {
    const FontChoice font{"Liberation Serif", 80, FontStyle::BoldItalic};
    const std::string list = normaliseChars(rangeCharacters(8));
    struct Painted {
        std::vector<std::vector<int>> characters; // left, top, width, height, then the ink
        std::vector<char> rows;
    };
    auto paintAll = [&] {
        QtTextRenderer r;
        r.setFont(font);
        Painted painted;
        r.inkRows(r.textWidth(list) + 100, r.textHeight() + 4, 10, 0, list, painted.rows);
        r.prepare(list);
        for (const char ch : list) {
            const auto ink = r.characterInk(std::uint8_t(ch));
            std::vector<int> one{ink->left, ink->top, ink->width, ink->height};
            one.insert(one.end(), ink->ink, ink->ink + std::size_t(ink->width) * std::size_t(ink->height));
            painted.characters.push_back(std::move(one));
        }
        return painted;
    };
    const Painted free = paintAll();
    QThreadPool* pool = QThreadPool::globalInstance();
    for (const int busy : {pool->maxThreadCount(), pool->maxThreadCount() - 1}) {
        QSemaphore running, release;
        for (int i = 0; i < busy; ++i)
            pool->start([&] {
                running.release();
                release.tryAcquire(1, 500);
            });
        running.acquire(busy);
        const Painted painted = paintAll();
        release.release(busy);
        pool->waitForDone();
        EXPECT_EQ(painted.rows, free.rows) << busy << " pool threads busy";
        for (std::size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(painted.characters[i], free.characters[i])
                << busy << " pool threads busy, code " << int(std::uint8_t(list[i]));
    }
}

} // namespace
} // namespace dotwerk
