// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/DisplayPreview.h"

#include "core/fontgen/FontSource.h"
#include "core/mono/MonoOutput.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "platform/TextCodec.h"

#include "dotwerk.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace dotwerk {

namespace {

// A framebuffer of the display's size in the page layout the presets mostly use; the grey levels of
// an anti-aliased font come through the library's grey callback beside it.
struct Framebuffer {
    // The library's framebuffer storage, sized by DW_FB_BYTES for the clamped screen size, plus
    // one byte.
    std::vector<std::uint8_t> bytes;
    // One grey level per pixel, row by row. It stays 0 unless takeGrey installed the callback.
    std::vector<std::uint8_t> grey;
    // The struct is zero-initialised before dw_fb_init, so the grey callback and its context start
    // null unless takeGrey sets them.
    dw_fb fb{};
    Framebuffer(int width, int height)
        : bytes(DW_FB_BYTES(unsigned(width), unsigned(height), DW_PAGES) + 1u), grey(std::size_t(width) * std::size_t(height)) {
        // The height is passed both as it is and rounded up to a multiple of eight: 30 gives (30 +
        // 7) / 8 * 8 = 32, and 64 stays 64.
        dw_fb_init(&fb, bytes.data(), std::uint16_t(width), std::uint16_t(height), std::uint16_t((height + 7) / 8 * 8),
                   DW_PAGES);
    }
    // A capture-less lambda converts to the C callback, and the context points at this object, so
    // the Framebuffer must stay where it is while drawing runs. Each pixel keeps the highest level
    // drawn on it, so overlapping strokes never lower a level.
    void takeGrey() {
        fb.grey = [](void* ctx, std::int16_t x, std::int16_t y, std::uint8_t level) {
            auto& self = *static_cast<Framebuffer*>(ctx);
            auto& at = self.grey[std::size_t(y) * self.fb.width + std::size_t(x)];
            at = std::max(at, level);
        };
        fb.grey_ctx = this;
    }
    // A pixel set in the framebuffer counts as fully lit (255). Any other pixel takes its grey
    // level, 0 when no grey was drawn.
    PreviewScreen screen() const {
        PreviewScreen s{fb.width, fb.height, std::vector<std::uint8_t>(std::size_t(fb.width) * fb.height)};
        for (int y = 0; y < fb.height; ++y)
            for (int x = 0; x < fb.width; ++x) {
                const std::size_t at = std::size_t(y) * fb.width + std::size_t(x);
                s.lit[at] = dw_get_pixel(&fb, std::int16_t(x), std::int16_t(y)) ? 255 : grey[at];
            }
        return s;
    }
};

// The library reads the font's file through its callback, here from memory.
std::uint16_t readMemory(void* ctx, std::uint32_t offset, std::uint8_t* buf, std::uint16_t len) {
    // The context is the file's byte vector. A read at or past the end gives 0 bytes, and a read
    // across the end is cut short: with 100 bytes, offset 90 and len 32, only 10 bytes are copied.
    const auto& file = *static_cast<const std::vector<std::uint8_t>*>(ctx);
    if (offset >= file.size()) return 0;
    const auto n = std::min<std::size_t>(len, file.size() - offset);
    std::memcpy(buf, file.data() + offset, n);
    return std::uint16_t(n);
}

// Both sides of a preview screen are clamped to 1..kMaxSide, so a width of 0 still gives a
// one-pixel-wide screen.
constexpr int kMaxSide = 1024;

} // namespace

// The copy forces binaryMode so GenerujKodC fills out.binaryFile. The font record is built from
// the input's fields, and input.codes must hold at least one code for startChar. A file the
// library cannot read throws, and drawFont turns that into a tooltip.
PreviewScreen drawFontPreview(const FontCodeInput& input, const std::string& text, int width, int height) {
    FontCodeInput sd = input;
    sd.binaryMode = true;
    const FontCodeOutput out = GenerujKodC(sd);
    // The record the generated source holds, as the firmware has it in program memory.
    dw_font_info info{};
    info.DownSpace = std::uint8_t(parseInt32Or(input.downSpaceText, 0));
    info.heightPixels = std::uint8_t(input.glyphHeight);
    info.startChar = std::uint8_t(input.codes.front());
    info.interspacePixels = std::uint8_t(input.profile.interspacePixels);
    info.spacePixels = std::uint8_t(input.profile.spacePixels);
    info.bitOrientation = std::uint8_t(bitOrientationValue(input.packing, input.bitsPerPixel));
    // dw_file holds a non-const context pointer, but readMemory only reads through it.
    const dw_file file{readMemory, const_cast<std::vector<std::uint8_t>*>(&out.binaryFile)};
    dw_font font;
    if (dw_font_from_file(&font, &info, &file) != 0) throw DotwerkError("the font file cannot be read");
    Framebuffer screen(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
    // Without takeGrey, a font of more than one bit per pixel would show only the pixels the
    // library sets.
    if (input.bitsPerPixel > 1) screen.takeGrey(); // a grey font shows its levels, as a grey display would
    dw_draw_text(&screen.fb, 0, 0, &font, text.c_str());
    return screen.screen();
}

// The length is capped to fit the 16-bit field, so 70000 bytes give 65535. The orientation table
// follows the order of settings.orientation's values. The picture keeps the given width and
// height, while the screen it is drawn on is clamped.
PreviewScreen drawPicturePreview(const MonoOutput& output, const MonoOutputSettings& settings, int width, int height) {
    dw_picture picture{};
    picture.data = output.bytes.data();
    picture.length = std::uint16_t(std::min<std::size_t>(output.bytes.size(), 0xFFFF));
    picture.width = std::uint16_t(width);
    picture.height = std::uint16_t(height);
    static constexpr std::uint8_t kOrientation[] = {DW_T2B, DW_B2T, DW_L2R, DW_R2L};
    picture.orientation = kOrientation[int(settings.orientation)];
    picture.flags = std::uint8_t((output.headerSize ? DW_PIC_HEADER : 0) | (output.compressed ? DW_PIC_RLE : 0) |
                                 (settings.inverted ? DW_PIC_INVERTED : 0));
    Framebuffer screen(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
    dw_draw_picture(&screen.fb, 0, 0, &picture);
    return screen.screen();
}

// The zoomed screen: square pixels with a hairline between them once they are large enough.
class DisplayPreview::Canvas : public QWidget {
  public:
    explicit Canvas(DisplayPreview* owner) : QWidget(owner), owner_(owner) {}
    // 260 x 132: a 128 x 64 screen at zoom 2, plus four pixels of border.
    QSize sizeHint() const override { return {2 * 128 + 4, 2 * 64 + 4}; }

  protected:
    // The zoom is the largest whole factor that fits inside four pixels less than the widget, and
    // at least 1. For a 128 x 64 screen in a 300 x 150 widget, min(296/128, 146/64) = 2. From zoom
    // 4 up, each pixel is drawn one pixel smaller over a darkened unlit fill, so the gaps show as
    // a grid. The image is centred.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QImage image = owner_->screenImage();
        p.fillRect(rect(), QColor(40, 40, 40));
        if (image.isNull()) return;
        const int zoom = std::max(1, std::min((width() - 4) / image.width(), (height() - 4) / image.height()));
        const int gap = zoom >= 4 ? 1 : 0;
        const QPoint origin((width() - zoom * image.width()) / 2, (height() - zoom * image.height()) / 2);
        p.fillRect(QRect(origin, image.size() * zoom), QColor(unlit_).darker(140));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                p.fillRect(origin.x() + x * zoom, origin.y() + y * zoom, zoom - gap, zoom - gap, QColor(image.pixel(x, y)));
    }

  public:
    // These are public so the look combo can set them and screenImage can read them. The defaults
    // match the first look.
    QRgb lit_ = qRgb(235, 240, 255), unlit_ = qRgb(12, 12, 16);

  private:
    DisplayPreview* owner_;
};

// With sample text, a size combo and a text line are added, and both redraw the font. Without them
// the screen size comes from the last screen shown.
DisplayPreview::DisplayPreview(bool withSampleText, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DisplayPreview"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(2);
    auto* caption = new QLabel(QStringLiteral("Podgląd wyświetlacza:"), this);
    caption->setToolTip(QStringLiteral("Drawn by the firmware library from the generated bytes: what the display shows"));
    layout->addWidget(caption, 0, 0);
    look_ = new QComboBox(this);
    look_->setObjectName(QStringLiteral("cboxPreviewLook"));
    look_->addItems({QStringLiteral("OLED biały"), QStringLiteral("OLED niebieski"), QStringLiteral("LCD szary")});
    layout->addWidget(look_, 0, 1);
    int row = 1;
    if (withSampleText) {
        size_ = new QComboBox(this);
        size_->setObjectName(QStringLiteral("cboxPreviewSize"));
        size_->addItems({QStringLiteral("128 x 64"), QStringLiteral("128 x 32"), QStringLiteral("84 x 48"),
                         QStringLiteral("160 x 80")});
        layout->addWidget(size_, 0, 2);
        text_ = new QLineEdit(QStringLiteral("Zażółć gęślą jaźń"), this);
        text_->setObjectName(QStringLiteral("edPreviewText"));
        text_->setToolTip(QStringLiteral("Sample text drawn in the generated font"));
        layout->addWidget(text_, 1, 0, 1, 3);
        row = 2;
        connect(text_, &QLineEdit::textChanged, this, &DisplayPreview::drawFont);
        connect(size_, &QComboBox::currentIndexChanged, this, &DisplayPreview::drawFont);
    }
    canvas_ = new Canvas(this);
    canvas_->setObjectName(QStringLiteral("imgDisplayPreview"));
    // A 128 x 64 screen at twice its size in the "Tekst" tab; in the "Grafika" tab at its own size,
    // so the output controls below keep their room (the splitter above gives it more).
    if (withSampleText)
        canvas_->setMinimumSize(2 * 128 + 4, 2 * 64 + 4);
    else
        canvas_->setMinimumSize(128 + 4, 64 + 4);
    layout->addWidget(canvas_, row, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    // The index is clamped to the three entries. Only the colours change and the canvas repaints;
    // screenImage mixes the colours afresh at each paint, so nothing is redrawn by the library.
    connect(look_, &QComboBox::currentIndexChanged, this, [this](int index) {
        static constexpr QRgb kLit[] = {qRgb(235, 240, 255), qRgb(90, 190, 255), qRgb(34, 38, 34)};
        static constexpr QRgb kUnlit[] = {qRgb(12, 12, 16), qRgb(6, 10, 24), qRgb(168, 178, 156)};
        canvas_->lit_ = kLit[std::clamp(index, 0, 2)];
        canvas_->unlit_ = kUnlit[std::clamp(index, 0, 2)];
        canvas_->update();
    });
}

void DisplayPreview::showFont(const FontCodeInput& input) {
    // A shared copy is kept so that later changes of size or text can redraw without the caller.
    font_ = std::make_shared<const FontCodeInput>(input);
    drawFont();
}

// Nothing is drawn until showFont has given a font. On any std::exception the tooltip carries the
// message and a blank screen of the chosen size replaces the old one; a success clears the
// tooltip.
void DisplayPreview::drawFont() {
    if (!font_) return;
    const QSize size = displaySize();
    try {
        setScreen(drawFontPreview(*font_, sampleText(), size.width(), size.height()));
        canvas_->setToolTip(QString());
    } catch (const std::exception& e) {
        canvas_->setToolTip(QString::fromUtf8(e.what()));
        setScreen(PreviewScreen{size.width(), size.height(),
                                std::vector<std::uint8_t>(std::size_t(size.width()) * std::size_t(size.height()))});
    }
}

// The picture's width and height also set the screen size, clamped inside drawPicturePreview.
void DisplayPreview::showPicture(const MonoOutput& output, const MonoOutputSettings& settings, int width, int height) {
    setScreen(drawPicturePreview(output, settings, width, height));
}

void DisplayPreview::setScreen(PreviewScreen screen) {
    screen_ = std::move(screen);
    canvas_->update();
}

// Code 0 is left out because it would end the C string handed to dw_draw_text. With no font yet,
// the Windows-1250 set maps the text.
std::string DisplayPreview::sampleText() const {
    if (!text_) return {};
    // The firmware draws a string of the font's own codes: each character through the font's set; one the
    // set cannot hold (or a code beyond a byte) is left out rather than drawn as another character.
    const CharacterSet& set = font_ ? *font_->charset : cp1250Set();
    std::string codes;
    for (const char32_t c : text_->text().toStdU32String())
        if (const auto code = set.fromUnicode(c); code && *code > 0 && *code <= 0xFF) codes += char(*code);
    return codes;
}

// The size is read from the combo text: "128 x 32" splits on " x " into 128 and 32. Without the
// combo, the current screen's size is used.
QSize DisplayPreview::displaySize() const {
    if (!size_) return {screen_.width, screen_.height};
    const QStringList parts = size_->currentText().split(QStringLiteral(" x "));
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// No screen gives a null image, and the canvas then paints only its background. Each channel is
// mixed linearly by level: with unlit 12 and lit 235, level 128 gives 12 + 223 * 128 / 255 = 123.
QImage DisplayPreview::screenImage() const {
    if (screen_.width <= 0 || screen_.height <= 0) return {};
    QImage image(screen_.width, screen_.height, QImage::Format_RGB32);
    for (int y = 0; y < screen_.height; ++y)
        for (int x = 0; x < screen_.width; ++x) {
            // A level between dark and lit mixes the look's two colours.
            const int level = screen_.lit[std::size_t(y) * std::size_t(screen_.width) + std::size_t(x)];
            const auto mix = [&](int lit, int unlit) { return unlit + (lit - unlit) * level / 255; };
            const QRgb on = canvas_->lit_, off = canvas_->unlit_;
            image.setPixel(x, y, qRgb(mix(qRed(on), qRed(off)), mix(qGreen(on), qGreen(off)), mix(qBlue(on), qBlue(off))));
        }
    return image;
}

} // namespace dotwerk
