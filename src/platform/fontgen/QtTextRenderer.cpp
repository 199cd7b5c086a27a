#include "platform/fontgen/QtTextRenderer.h"

#include "platform/TextCodec.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>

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
    choice_ = choice;
    // "odśwież" sets the same font again and again: keep the characters painted for it.
    if (metrics_ && font == font_) return;
    font_ = font;
    metrics_.emplace(font_);
    masks_ = {};
    lastWidth_.reset();
    // Large characters are painted on two threads of Qt's global pool (paintOnTwoThreads): have
    // them started, with the font loaded on them, while this thread goes on measuring the text.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (font_.pixelSize() > 64 && !pool->contains(QThread::currentThread()))
        for (int worker = 0; worker < 2; ++worker)
            if (!pool->tryStart([choice] { (void)Pen(choice).metrics.ascent(); })) break;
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

namespace {

// Above 64 pixels Qt fills glyph outlines, and filling one long line of them costs far more than
// filling it in pieces. Pieces placed at their exact advances give the same pixels, as long as
// cutting the text changes no shaping (their advances add up to the whole).
struct Piece {
    qreal x;
    QString text;
};

std::vector<Piece> piecesOf(const QFont& font, const QPaintDevice& canvas, const QString& text, int x) {
    constexpr qsizetype kPiece = 16;
    if (font.pixelSize() <= 64 || text.size() <= kPiece) return {};
    const QFontMetricsF metrics(font, &canvas);
    std::vector<Piece> pieces;
    qreal penX = x, sum = 0;
    for (qsizetype i = 0; i < text.size(); i += kPiece) {
        pieces.push_back({penX, text.mid(i, kPiece)});
        const qreal advance = metrics.horizontalAdvance(pieces.back().text);
        penX += advance;
        sum += advance;
    }
    if (sum != metrics.horizontalAdvance(text)) return {};
    return pieces;
}

void setUpPainter(QPainter& painter, const QFont& font, const QRect& clip = {}) {
    if (!clip.isNull()) painter.setClipRect(clip);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
}

QImage whiteMonoCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_Mono);
    canvas.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)}); // ink is a 0 bit
    canvas.fill(1);
    return canvas;
}

} // namespace

void QtTextRenderer::paint(QImage& canvas, int x, int y, const QString& text, const QRect& clip) {
    paint(canvas, font_, *metrics_, x, y, text, clip);
}

void QtTextRenderer::paint(QImage& canvas, const QFont& font, const QFontMetrics& metrics, int x, int y,
                           const QString& text, const QRect& clip) {
    QPainter painter(&canvas);
    setUpPainter(painter, font, clip);
    const QPoint pen(x, y + metrics.ascent());
    const std::vector<Piece> pieces = piecesOf(font, canvas, text, pen.x());
    for (const Piece& piece : pieces)
        painter.drawText(QPointF(piece.x, pen.y()), piece.text);
    if (pieces.empty()) painter.drawText(pen, text);
}

// Large glyphs are painted on threads of Qt's global pool. Qt splits the spans of a large fill among
// that pool's threads, unless the painting runs on one of them; waking the helpers for every glyph
// costs more than the filling they take over. The pixels are the same either way. Small glyphs come
// from Qt's glyph cache without such fills, and a new thread would only load the font once more, so
// they stay on the calling thread.
template <class Work>
void QtTextRenderer::paintOnTwoThreads(Work work) {
    const auto withOwnPen = [&] {
        Pen pen(choice_);
        work(pen);
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        withOwnPen();
        return;
    }
    QSemaphore done;
    std::array<std::exception_ptr, 2> failures;
    int started = 0;
    // With every pool thread busy the work stays here: waiting for one could wait forever. With one
    // free, that one does it all.
    for (int worker = 0; worker < 2; ++worker) {
        const auto run = [&, worker] {
            try {
                withOwnPen();
            } catch (...) {
                failures[std::size_t(worker)] = std::current_exception();
            }
            done.release();
        };
        // A pool thread can be busy for a moment only: loading the font for setFont, or finishing
        // the last call's painting (it counts as busy a little after it said it was done). Ask
        // again for a little while before doing without it, sleeping in between so that the
        // thread can get a core to finish on.
        const QDeadlineTimer patience(std::chrono::milliseconds(3));
        bool ok = false;
        while (!(ok = pool->tryStart(run)) && !patience.hasExpired())
            QThread::usleep(50);
        if (!ok) break;
        ++started;
    }
    if (started == 0) {
        withOwnPen();
        return;
    }
    done.acquire(started);
    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

void QtTextRenderer::prepare(std::string_view text) {
    std::vector<std::uint8_t> missing;
    for (const char c : text)
        if (!masks_[std::uint8_t(c)] &&
            std::find(missing.begin(), missing.end(), std::uint8_t(c)) == missing.end())
            missing.push_back(std::uint8_t(c));
    if (missing.empty()) return;
    if (font_.pixelSize() <= 64) {
        for (const std::uint8_t code : missing)
            mask(code);
        return;
    }
    // Each thread takes the next character still to paint; each mask has its own slot.
    std::atomic<std::size_t> next{0};
    paintOnTwoThreads([&](Pen& pen) {
        for (std::size_t i; (i = next.fetch_add(1)) < missing.size();)
            masks_[missing[i]] = paintMask(missing[i], pen.font, pen.metrics, pen.canvas);
    });
}

const QtTextRenderer::GlyphMask& QtTextRenderer::mask(std::uint8_t code) {
    auto& slot = masks_[code];
    if (!slot) slot = paintMask(code, font_, *metrics_, maskCanvas_);
    return *slot;
}

QtTextRenderer::GlyphMask QtTextRenderer::paintMask(std::uint8_t code, const QFont& font,
                                                    const QFontMetrics& metrics, QImage& canvas) {
    const QString c = fromCp1250(std::string(1, char(code)));
    // Room around the font's own ink box; while ink still touches an edge, the room grows.
    const QRect box = metrics.boundingRect(c);
    const int cell = metrics.ascent() + metrics.descent() + 16;
    bool boxUsable = box.isValid() && box.width() < 16 * cell && box.height() < 16 * cell;
    int marginL = boxUsable ? std::max(4, 4 - box.left()) : cell;
    int marginT = boxUsable ? std::max(4, 4 - (box.top() + metrics.ascent())) : cell;
    int width = boxUsable ? marginL + std::max(0, box.right()) + 5 : 2 * cell + std::max(0, metrics.horizontalAdvance(c));
    int height = boxUsable ? marginT + std::max(0, box.bottom() + metrics.ascent()) + 5 : 3 * cell;
    // Without smoothing the pen sets whole pixels, so a one-bit canvas takes exactly the pixels a
    // grey or colour one would, with an eighth of the bytes to clear and scan.
    std::optional<InkBox> inkBox;
    for (int round = 0;; ++round) {
        if (canvas.width() != width || canvas.height() != height)
            canvas = whiteMonoCanvas(width, height);
        else
            canvas.fill(1);
        paint(canvas, font, metrics, marginL, marginT, c);
        inkBox = findInkBox({canvas.constBits(), canvas.bytesPerLine(), width, height, true});
        const bool touches =
            inkBox && (inkBox->left == 0 || inkBox->top == 0 || inkBox->right == width - 1 || inkBox->bottom == height - 1);
        if (!touches || round == 6) break;
        marginL += width, marginT += height;
        width *= 3, height *= 3;
    }
    if (!inkBox) return {};
    return cutGlyphInk({canvas.constBits(), canvas.bytesPerLine(), width, height, true}, *inkBox,
                       inkBox->left - marginL, inkBox->top - marginT);
}

std::optional<TextRenderer::CharacterInk> QtTextRenderer::characterInk(std::uint8_t code) {
    // renderInk of one character copies exactly this mask into the map.
    return mask(code).view();
}

void QtTextRenderer::renderInk(InkMap& map, int x, int y, std::string_view text) {
    if (map.width() == 0 || map.height() == 0 || text.empty()) return;
    if (text.size() == 1) {
        // A character alone is its cached drawing moved to the pen.
        stampGlyphInk(map, x, y, mask(std::uint8_t(text[0])));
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
    const int lastByte = (width - 1) / 8;
    const auto lastMask = std::uint8_t(0xFF << (7 - (width - 1) % 8));
    const auto addInkRows = [&](const QImage& canvas) {
        for (int row = 0; row < height; ++row) {
            const uchar* bits = canvas.constScanLine(row);
            bool ink = (~bits[lastByte] & lastMask) != 0;
            for (int b = 0; b < lastByte && !ink; ++b)
                ink = bits[b] != 0xFF;
            if (ink) rows[std::size_t(row)] = 1;
        }
    };
    // One bit a pixel, as for the characters alone: the same pixels, an eighth of the bytes.
    if (font_.pixelSize() <= 64) {
        QImage canvas = whiteMonoCanvas(width, height);
        paint(canvas, x, y, line);
        addInkRows(canvas);
        return;
    }
    const std::vector<Piece> pieces = piecesOf(font_, QImage(1, 1, QImage::Format_Mono), line, x);
    // The pieces of a long line are shared out between two threads, each painting on a canvas of
    // its own: the pen only adds ink, so a row holds ink when it does on either canvas.
    std::atomic<std::size_t> next{0};
    std::mutex merging;
    paintOnTwoThreads([&](Pen& pen) {
        std::size_t i = next.fetch_add(1);
        if (i >= std::max<std::size_t>(1, pieces.size())) return;
        QImage own = whiteMonoCanvas(width, height);
        {
            QPainter painter(&own);
            setUpPainter(painter, pen.font);
            const QPoint at(x, y + pen.metrics.ascent());
            if (pieces.empty()) painter.drawText(at, line);
            for (; i < pieces.size(); i = next.fetch_add(1))
                painter.drawText(QPointF(pieces[i].x, at.y()), pieces[i].text);
        }
        const std::lock_guard lock(merging);
        addInkRows(own);
    });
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
