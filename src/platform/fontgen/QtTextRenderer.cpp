#include "platform/fontgen/QtTextRenderer.h"

#include "platform/TextCodec.h"

#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>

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
    QFont font = makeFont(choice);
    // "odśwież" sets the same font again and again: keep the characters painted for it.
    if (metrics_ && font == font_) return;
    font_ = font;
    metrics_.emplace(font_);
    masks_ = {};
    lastWidth_.reset();
}

int QtTextRenderer::textWidth(std::string_view text) {
    // The band and the glyph boxes both ask for the width of the whole text: shape it once.
    if (text.size() > 1 && lastWidth_ && lastWidth_->first == text) return lastWidth_->second;
    const int width = metrics_->horizontalAdvance(fromCp1250(text));
    if (text.size() > 1) lastWidth_.emplace(std::string(text), width);
    return width;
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

void QtTextRenderer::paint(QImage& canvas, int x, int y, const QString& text, const QRect& clip) {
    QPainter painter(&canvas);
    if (!clip.isNull()) painter.setClipRect(clip);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const QPoint pen(x, y + metrics_->ascent());
    // Above 64 pixels Qt fills glyph outlines, and filling one long line of them costs far more
    // than filling it in pieces. Pieces placed at their exact advances give the same pixels, as
    // long as cutting the text changes no shaping (their advances add up to the whole).
    constexpr qsizetype kPiece = 16;
    if (font_.pixelSize() > 64 && text.size() > kPiece) {
        const QFontMetricsF metrics(font_, &canvas);
        std::vector<qreal> advances;
        qreal sum = 0;
        for (qsizetype i = 0; i < text.size(); i += kPiece) {
            advances.push_back(metrics.horizontalAdvance(text.mid(i, kPiece)));
            sum += advances.back();
        }
        if (sum == metrics.horizontalAdvance(text)) {
            qreal penX = pen.x();
            for (qsizetype i = 0; i < text.size(); i += kPiece) {
                painter.drawText(QPointF(penX, pen.y()), text.mid(i, kPiece));
                penX += advances[std::size_t(i / kPiece)];
            }
            return;
        }
    }
    painter.drawText(pen, text);
}

namespace {

// Runs the work on a thread of Qt's global pool and waits for it. Qt splits the spans of a large
// fill among that pool's threads, unless the painting runs on one of them; waking the helpers for
// every glyph costs more than the filling they take over (a font of large glyphs paints nearly
// twice as fast without them). The pixels are the same either way. Small glyphs come from Qt's
// glyph cache without such fills, and a new thread would only load the font once more.
template <class Work>
void paintOnPoolThread(const QFont& font, Work&& work) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (font.pixelSize() <= 64 || pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    QSemaphore done;
    std::exception_ptr failure;
    // With every pool thread busy the work stays here: waiting for one could wait forever.
    const bool started = pool->tryStart([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done.release();
    });
    if (!started) {
        work();
        return;
    }
    done.acquire();
    if (failure) std::rethrow_exception(failure);
}

} // namespace

void QtTextRenderer::prepare(std::string_view text) {
    std::vector<std::uint8_t> missing;
    for (const char c : text)
        if (!masks_[std::uint8_t(c)] &&
            std::find(missing.begin(), missing.end(), std::uint8_t(c)) == missing.end())
            missing.push_back(std::uint8_t(c));
    if (missing.empty()) return;
    paintOnPoolThread(font_, [&] {
        for (const std::uint8_t code : missing)
            mask(code);
    });
}

const QtTextRenderer::GlyphMask& QtTextRenderer::mask(std::uint8_t code) {
    auto& slot = masks_[code];
    if (slot) return *slot;
    const QString c = fromCp1250(std::string(1, char(code)));
    // Room around the font's own ink box; while ink still touches an edge, the room grows.
    const QRect box = metrics_->boundingRect(c);
    const int cell = textHeight() + 16;
    bool boxUsable = box.isValid() && box.width() < 16 * cell && box.height() < 16 * cell;
    int marginL = boxUsable ? std::max(4, 4 - box.left()) : cell;
    int marginT = boxUsable ? std::max(4, 4 - (box.top() + metrics_->ascent())) : cell;
    int width = boxUsable ? marginL + std::max(0, box.right()) + 5
                          : 2 * cell + std::max(0, textWidth(std::string(1, char(code))));
    int height = boxUsable ? marginT + std::max(0, box.bottom() + metrics_->ascent()) + 5 : 3 * cell;
    // Without smoothing the pen sets whole pixels, so a one-bit canvas takes exactly the pixels a
    // grey or colour one would, with an eighth of the bytes to clear and scan.
    QImage& canvas = maskCanvas_;
    int left = 0, right = -1, top = 0, bottom = -1;
    for (int round = 0;; ++round) {
        if (canvas.width() != width || canvas.height() != height) {
            canvas = QImage(width, height, QImage::Format_Mono);
            canvas.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)}); // ink is a 0 bit
        }
        canvas.fill(1);
        paint(canvas, marginL, marginT, c);
        left = width, right = -1, top = height, bottom = -1;
        const int lastByte = (width - 1) / 8;
        const auto lastMask = std::uint8_t(0xFF << (7 - (width - 1) % 8));
        for (int y = 0; y < height; ++y) {
            const uchar* row = canvas.constScanLine(y);
            for (int b = 0; b <= lastByte; ++b) {
                const auto ink = std::uint8_t(~row[b] & (b == lastByte ? lastMask : 0xFF));
                if (!ink) continue;
                left = std::min(left, 8 * b + std::countl_zero(ink));
                right = std::max(right, 8 * b + 7 - std::countr_zero(ink));
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        const bool touches =
            right >= 0 && (left == 0 || top == 0 || right == width - 1 || bottom == height - 1);
        if (!touches || round == 6) break;
        marginL += width, marginT += height;
        width *= 3, height *= 3;
    }
    GlyphMask m;
    if (right >= 0) {
        m.left = left - marginL;
        m.top = top - marginT;
        m.width = right - left + 1;
        m.height = bottom - top + 1;
        m.ink.resize(std::size_t(m.width) * std::size_t(m.height));
        for (int y = 0; y < m.height; ++y) {
            const uchar* row = canvas.constScanLine(top + y);
            std::uint8_t* out = m.ink.data() + std::size_t(y) * std::size_t(m.width);
            for (int x = 0; x < m.width; ++x) {
                const int cx = left + x;
                out[x] = !((row[cx >> 3] >> (7 - (cx & 7))) & 1);
            }
        }
    }
    slot = std::move(m);
    return *slot;
}

std::optional<TextRenderer::CharacterInk> QtTextRenderer::characterInk(std::uint8_t code) {
    // renderInk of one character copies exactly this mask into the map.
    const GlyphMask& m = mask(code);
    return CharacterInk{m.left, m.top, m.width, m.height, m.ink.data()};
}

void QtTextRenderer::renderInk(InkMap& map, int x, int y, std::string_view text) {
    if (map.width() == 0 || map.height() == 0 || text.empty()) return;
    if (text.size() == 1) {
        // A character alone is its cached drawing moved to the pen.
        const GlyphMask& m = mask(std::uint8_t(text[0]));
        const int gx = x + m.left, gy = y + m.top;
        const int x0 = std::max(0, -gx), x1 = std::min(m.width, map.width() - gx);
        const int y0 = std::max(0, -gy), y1 = std::min(m.height, map.height() - gy);
        for (int row = y0; row < y1; ++row) {
            const std::uint8_t* src = m.ink.data() + std::size_t(row) * std::size_t(m.width);
            std::uint8_t* dst =
                map.data() + std::size_t(gy + row) * std::size_t(map.stride()) + std::size_t(gx);
            for (int col = x0; col < x1; ++col)
                if (src[col]) dst[col] = 0;
        }
        return;
    }
    // Paint straight into the map's bytes: without smoothing the pen leaves pure black (0) on the
    // white (255), the same pixels as on a colour canvas.
    QImage canvas(map.data(), map.width(), map.height(), map.stride(), QImage::Format_Grayscale8);
    paint(canvas, x, y, fromCp1250(text));
}

void QtTextRenderer::inkRows(int width, int height, int x, int y, std::string_view text,
                             std::vector<char>& rows) {
    rows.assign(std::size_t(std::max(0, height)), 0);
    if (width <= 0 || height <= 0 || text.empty()) return;
    const QString line = fromCp1250(text);
    // One bit a pixel, as for the characters alone: the same pixels, an eighth of the bytes.
    QImage canvas(width, height, QImage::Format_Mono);
    canvas.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)}); // ink is a 0 bit
    canvas.fill(1);
    paintOnPoolThread(font_, [&] { paint(canvas, x, y, line); });
    const int lastByte = (width - 1) / 8;
    const auto lastMask = std::uint8_t(0xFF << (7 - (width - 1) % 8));
    for (int row = 0; row < height; ++row) {
        const uchar* bits = canvas.constScanLine(row);
        bool ink = (~bits[lastByte] & lastMask) != 0;
        for (int b = 0; b < lastByte && !ink; ++b)
            ink = bits[b] != 0xFF;
        rows[std::size_t(row)] = char(ink);
    }
}

void QtTextRenderer::renderText(Picture& picture, int x, int y, std::string_view text) {
    if (picture.isEmpty() || text.empty()) return;
    // A canvas (and its paint engine) is costly to make, but painting on one much bigger than the
    // picture is too: keep it while the picture fits and is not far smaller.
    const bool fits = canvas_.width() >= picture.width() && canvas_.height() >= picture.height();
    const bool farTooBig =
        canvas_.width() > 2 * picture.width() + 256 || canvas_.height() > 2 * picture.height() + 64;
    if (!fits || farTooBig) canvas_ = QImage(picture.width() + 64, picture.height(), QImage::Format_RGB32);
    QPainter(&canvas_).fillRect(0, 0, picture.width(), picture.height(), Qt::white);
    paint(canvas_, x, y, fromCp1250(text), QRect(0, 0, picture.width(), picture.height()));
    // Only what was drawn changes the picture: drawing puts black on what was there.
    for (int row = 0; row < picture.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas_.constScanLine(row));
        for (int col = 0; col < picture.width(); ++col)
            if ((line[col] & 0xFFFFFF) != 0xFFFFFF) picture.setPixel(col, row, Rgb(line[col] & 0xFFFFFF));
    }
}

} // namespace dotwerk
