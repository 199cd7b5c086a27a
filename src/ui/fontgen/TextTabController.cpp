// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/TextTabController.h"

#include "core/fontgen/CharList.h"
#include "core/fontgen/FontNames.h"
#include "core/fontgen/FontSource.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "core/fontgen/GenerationTime.h"
#include "core/shell/Cp1250.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/shell/FormStorage.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace dotwerk {

namespace {

// Windows-1250 bytes in two adjacent literals that the compiler joins; generatorErrorText decodes
// them with fromCp1250.
const char* const kGeneratorError = "Wyst\xB9pi\xB3 b\xB3\xB9"
                                    "d! procedura GenerujKodC.\r\n\r\n";

QString generatorErrorText(const std::string& what) {
    // The exception text follows the fixed prefix, decoded as UTF-8 by fromStdString.
    return fromCp1250(kGeneratorError) + QString::fromStdString(what);
}

// What the window system shows for an error nobody else reports.
void showStandardError(const std::string& what) {
    // Critical icon with an OK button only, titled with the application name.
    messageBox(QString::fromStdString(what), QCoreApplication::applicationName(), QMessageBox::Critical,
               QMessageBox::Ok);
}

int wholeNumber(const QString& text) {
    // The text is first turned into Windows-1250; any text parseInt32 rejects, the empty box
    // included, throws a DotwerkError that quotes it.
    const auto value = parseInt32(toCp1250(text));
    if (!value) throw DotwerkError("'" + text.toStdString() + "' is not a valid integer value");
    return *value;
}

// Each line is decoded from Windows-1250 and the lines are joined with bare '\n' breaks. A null
// pane is skipped, so callers need not check which panes exist.
void setPaneLines(QsciScintilla* pane, const std::vector<std::string>& lines) {
    if (!pane) return;
    QStringList text;
    for (const auto& line : lines)
        text << fromCp1250(line);
    pane->setText(text.join(QLatin1Char('\n')));
}

void scrollToLastLine(QsciScintilla* pane) {
    if (!pane) return;
    // Clamped at 0 so a pane that reports no lines still gets a valid cursor position.
    const int last = std::max(0, pane->lines() - 1);
    pane->setCursorPosition(last, 0);
    pane->ensureLineVisible(last);
}

} // namespace

// The font and size are kept both as the Windows-1250 text of the boxes, which file and symbol
// names are built from, and as the parsed choice the renderer takes.
struct TextTabController::FontInputs {
    std::string fontName;
    std::string sizeText;
    FontStyle style = FontStyle::Regular;
    FontChoice choice;
};

TextTabController::TextTabController(const TextTabWidgets& widgets, OutputProfile& activeProfile,
                                     QObject* parent)
    : QObject(parent), w_(widgets), profile_(activeProfile),
      fontEdit_(std::make_unique<PixelFontEditWindow>()), renderer_(std::make_unique<FreeTypeRenderer>()) {
    // The glyphs are corrected beside the characters they come from, not over them.
    if (auto* storage = FormStorage::of(fontEdit_.get())) storage->setField(w_.memo);
    // Each trigger below restarts this 5 ms single-shot timer, so a burst of changes, such as
    // typing in the memo, gives a single updateFlashCost once the changes stop.
    flashTimer_ = new QTimer(this);
    flashTimer_->setSingleShot(true);
    flashTimer_->setInterval(5);
    connect(flashTimer_, &QTimer::timeout, this, &TextTabController::updateFlashCost);
    const auto ask = [this] { flashTimer_->start(); };
    if (w_.fontCombo) connect(w_.fontCombo, &QComboBox::currentTextChanged, this, ask);
    if (w_.fontSize) connect(w_.fontSize, &QComboBox::currentTextChanged, this, ask);
    if (w_.fontStyle) connect(w_.fontStyle, &QComboBox::currentIndexChanged, this, ask);
    if (w_.widthMode) connect(w_.widthMode, &QComboBox::currentIndexChanged, this, ask);
    if (w_.bitsPerPixel) connect(w_.bitsPerPixel, &QComboBox::currentIndexChanged, this, ask);
    if (w_.memo) connect(w_.memo, &QPlainTextEdit::textChanged, this, ask);
    if (w_.charset)
        connect(w_.charset, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Index -1, seen while the drop-down is cleared, is ignored. Each item's data is the
            // set's name, which setCharacterSet resolves again.
            if (index >= 0) setCharacterSet(w_.charset->itemData(index).toString().toStdString());
        });
    if (w_.horizontal) connect(w_.horizontal, &QRadioButton::toggled, this, ask);
    if (w_.binaryVersion) connect(w_.binaryVersion, &QCheckBox::toggled, this, ask);
}

TextTabController::~TextTabController() = default;

void TextTabController::fillRangeList() {
    if (!w_.rangeCombo) return;
    w_.rangeCombo->clear();
    for (const auto& caption : rangeCaptions())
        w_.rangeCombo->addItem(fromCp1250(caption));
    // The first caption is chosen after every refill.
    w_.rangeCombo->setCurrentIndex(0);
}

void TextTabController::fillCharsetList() {
    if (!w_.charset) return;
    // Without the blocker, clear, addItem and setCurrentIndex would each fire currentIndexChanged
    // and run setCharacterSet on passing entries.
    const QSignalBlocker blocker(w_.charset);
    w_.charset->clear();
    for (const CharacterSet& set : characterSets())
        w_.charset->addItem(QString::fromStdString(set.title() + " (" + set.name() + ")"),
                            QString::fromStdString(set.name()));
    w_.charset->setCurrentIndex(0);
}

void TextTabController::setCharacterSet(const std::string& name) {
    const CharacterSet* set = findCharacterSet(name);
    // An unknown name falls back to cp1250Set().
    if (!set) set = &cp1250Set();
    if (w_.charset) {
        const QSignalBlocker blocker(w_.charset);
        // Blocked so that syncing the drop-down does not call back into this method; a findData
        // miss (-1) is clamped to the first entry.
        w_.charset->setCurrentIndex(std::max(0, w_.charset->findData(QString::fromStdString(set->name()))));
    }
    // The flash estimate is asked for again only when the set really changes.
    if (set == charset_) return;
    charset_ = set;
    flashTimer_->start();
}

void TextTabController::readNationalCharacters() {
    // Runs only when the "national_chars" setting is on; otherwise the range list stays as filled.
    if (!w_.rangeCombo || !appSettings().readBool("national_chars", false)) return;
    std::vector<std::string> entries;
    for (int i = 0; i < w_.rangeCombo->count(); ++i)
        entries.push_back(toCp1250(w_.rangeCombo->itemText(i)));
    try {
        // The list is loaded from the current entries before anything is cleared, so a failed load
        // shows the error and leaves the range list as it was.
        const auto lines = loadNationalList(toPath(appFolder()) / kNationalCharsFile, entries);
        w_.rangeCombo->clear();
        for (const auto& line : lines)
            w_.rangeCombo->addItem(fromCp1250(line));
        // After the swap no entry is chosen.
        w_.rangeCombo->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        showStandardError(e.what());
    }
}

std::string TextTabController::memoText() const {
    // Empty when there is no memo; otherwise the text in Windows-1250 with its breaks turned into
    // CR LF.
    return w_.memo ? withCrlfBreaks(toCp1250(exactText(w_.memo))) : std::string();
}

std::u32string TextTabController::memoCharacters() const {
    if (!w_.memo) return {};
    // UCS-4 so a character above U+FFFF is one code point here rather than a surrogate pair.
    const QList<uint> ucs4 = exactText(w_.memo).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

CodeList TextTabController::memoCodes(const std::u32string& text) const {
    std::u32string missing;
    // textCodes collects the characters the set has no code for; a single such character fails the
    // whole text with a message naming them.
    CodeList codes = textCodes(text, *charset_, &missing);
    if (!missing.empty()) throw DotwerkError(cannotRepresentMessage(*charset_, missing));
    return codes;
}

namespace {

bool isBlank(std::u32string_view text) {
    // Empty text, or text made only of code points up to 32 (controls and space), counts as blank:
    // "\r\n  " is blank, " a" is not.
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c <= 32; });
}

} // namespace

TextTabController::FontInputs TextTabController::readFontInputs() const {
    FontInputs in;
    in.fontName = toCp1250(w_.fontCombo->currentText());
    in.sizeText = toCp1250(w_.fontSize->currentText());
    in.style = fontStyleFromIndex(w_.fontStyle->currentIndex());
    // The size goes through wholeNumber, so a size box holding no whole number throws here before
    // any rendering.
    in.choice = {in.fontName, wholeNumber(w_.fontSize->currentText()), in.style};
    in.choice.bitsPerPixel = bitsPerPixel();
    return in;
}

int TextTabController::bitsPerPixel() const {
    // A missing drop-down, or a value isBitsPerPixel rejects (toInt gives 0 for text that is not a
    // number), falls back to 1.
    const int bits = w_.bitsPerPixel ? w_.bitsPerPixel->currentText().toInt() : 1;
    return isBitsPerPixel(bits) ? bits : 1;
}

void TextTabController::updateFlashCost() {
    // Stopped first so a direct call also cancels a request still pending.
    flashTimer_->stop();
    if (!w_.flashCost) return;
    const std::u32string text = memoCharacters();
    // Blank text has no cost and shows "-" with no tooltip.
    if (isBlank(text)) {
        w_.flashCost->setText(QStringLiteral("Flash: -"));
        w_.flashCost->setToolTip(QString());
        return;
    }
    try {
        const FontInputs in = readFontInputs();
        renderer_->setFont(in.choice);
        const CodeList list = memoCodes(text);
        const RasterOptions options = rasterOptions();
        const Band band = dotwerk::measureBand(*renderer_, list, options);
        std::vector<std::pair<int, int>> sizes;
        // Each glyph's size is its own measured width paired with the band's one height.
        for (const int width : measureGlyphWidths(*renderer_, text, list, options))
            sizes.emplace_back(width, band.glyphHeight());
        // Vertical packing is used only for 1-bit glyphs; grey glyphs are always costed as
        // horizontal.
        const bool vertical = w_.vertical && w_.vertical->isChecked() && in.choice.bitsPerPixel == 1;
        const FontFlashCost cost =
            fontFlashCost(sizes, list, vertical ? GlyphPacking::Vertical : GlyphPacking::Horizontal,
                          in.choice.bitsPerPixel, profile_, w_.binaryVersion && w_.binaryVersion->isChecked());
        w_.flashCost->setText(QStringLiteral("Flash: %1 B").arg(cost.total()));
        w_.flashCost->setToolTip(QString::fromStdString(flashCostText(cost)));
    } catch (const std::exception& e) {
        // Any failure, such as a size that is no number or a character the set lacks, shows "?"
        // with the reason in the tooltip.
        w_.flashCost->setText(QStringLiteral("Flash: ?"));
        w_.flashCost->setToolTip(QString::fromLocal8Bit(e.what()));
    }
}

RasterOptions TextTabController::rasterOptions() const {
    RasterOptions options;
    // The width mode comes from the profile in use, not from the width-mode drop-down.
    options.widthMode = profile_.widthMode;
    options.charset = charset_;
    // While "import to:" is ticked the cell comes from the Davud Ezev Azodovudo's "X:" and "Y:".
    if (w_.importTo && w_.importTo->isChecked())
        options.importCell = ImportCell{w_.charSizeX ? parseInt32Or(toCp1250(w_.charSizeX->text()), 0) : 0,
                                        w_.charSizeY ? parseInt32Or(toCp1250(w_.charSizeY->text()), 0) : 0};
    return options;
}

void TextTabController::addRange() {
    std::vector<std::string> entries;
    // Every current entry of the range list, in Windows-1250, for addRangeText.
    for (int i = 0; i < w_.rangeCombo->count(); ++i)
        entries.push_back(toCp1250(w_.rangeCombo->itemText(i)));
    const bool national = appSettings().readBool("national_chars", false);
    // Two paths. Without national characters and with a set other than cp1250, the range's
    // characters in that set are appended at the memo's end; otherwise addRangeText rebuilds the
    // whole memo text in Windows-1250.
    if (!national && *charset_ != cp1250Set()) {
        // A range of codes gives the characters of those codes in the chosen set.
        const std::u32string range = rangeCharacters(w_.rangeCombo->currentIndex(), *charset_);
        if (!range.empty()) {
            w_.memo->moveCursor(QTextCursor::End);
            w_.memo->insertPlainText(QString::fromUcs4(range.data(), qsizetype(range.size())));
        }
        // While "import to:" is ticked nothing is rasterised; only the memo changes.
        if (!(w_.importTo && w_.importTo->isChecked())) rasterise();
        w_.memo->setFocus();
        return;
    }
    const std::string text =
        addRangeText(toCp1250(exactText(w_.memo)), w_.rangeCombo->currentIndex(), entries, national);
    w_.memo->setPlainText(fromCp1250(text));
    if (!(w_.importTo && w_.importTo->isChecked())) rasterise();
    w_.memo->setFocus();
}

namespace {

// The text box shows its characters in the chosen font; only the generator's pixels come from the
// font renderer.
QFont memoFont(const FontChoice& choice) {
    QFont font(fromCp1250(choice.name));
    // The size is set in pixels from pixelSizeOf, and antialiasing is turned off to keep the
    // shapes hard-edged like the generated pixels.
    font.setPixelSize(pixelSizeOf(choice));
    font.setBold(choice.style == FontStyle::Bold || choice.style == FontStyle::BoldItalic);
    font.setItalic(choice.style == FontStyle::Italic || choice.style == FontStyle::BoldItalic);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

bool TextTabController::measureBandOrThrow() {
    const FontInputs in = readFontInputs();
    // The memo font follows the choice even when the text turns out blank, so an invalid size
    // throws before anything else.
    w_.memo->setFont(memoFont(in.choice));
    const std::u32string text = memoCharacters();
    if (isBlank(text)) return false;
    {
        BusyCursor busy;
        renderer_->setFont(in.choice);
        band_ = dotwerk::measureBand(*renderer_, memoCodes(text), rasterOptions());
        if (w_.heightLabel) w_.heightLabel->setText(QStringLiteral("%1 px").arg(band_.glyphHeight()));
        // Inside the busy scope, so the new height label can paint while the cursor still shows
        // busy.
        QCoreApplication::processEvents();
    }
    return true;
}

void TextTabController::measureBand() {
    try {
        // Errors, such as a size that is no number, go to a standard error box, and band_ keeps
        // its last value.
        measureBandOrThrow();
    } catch (const std::exception& e) {
        showStandardError(e.what());
    }
}

void TextTabController::rasterise() {
    // A second run started while one runs (events are handled once during a run) is ignored.
    if (rasterising_ || isBlank(memoCharacters())) return;
    // New glyphs replace the strip: corrections that no saved source holds are not dropped unasked.
    if (fontEdit_->holdsUnsavedCorrections() &&
        !askQuestion(QStringLiteral("\"Pixel Font Edit\" holds corrected glyphs that no saved source file has yet.\n\n"
                                    "Draw the glyphs anew and give the corrections up?")))
        return;
    // Set only after both early returns, and cleared at the end on every path, since every
    // std::exception is caught below and only shown after the flag is cleared.
    rasterising_ = true;
    std::string error;
    // The strip row stays hidden while it is rebuilt and is shown again only if the window is
    // visible.
    fontEdit_->hideStripRow();
    // Stays default-constructed if reading the inputs throws; the label font is still built from
    // it below.
    FontChoice labelFont;
    try {
        measureBandOrThrow();
        QCoreApplication::processEvents();
        fontEdit_->resetEditor();
        // Kept so generation packs the glyphs at the depth they were drawn with, even if the
        // drop-down has changed since.
        stripBits_ = bitsPerPixel();
        fontEdit_->setInkLevels(maxInkLevel(stripBits_));
        const FontInputs in = readFontInputs();
        labelFont = in.choice;
        const FontNameParts names = makeNameParts(in.fontName, in.sizeText, in.style);
        BusyCursor busy;
        const std::u32string text = memoCharacters();
        const RasterOptions options = rasterOptions();
        renderer_->setFont(in.choice);
        GlyphStrip strip = rasteriseGlyphs(*renderer_, text, memoCodes(text), band_, options);
        fontEdit_->setCharacterSet(*charset_);
        if (!strip.empty()) {
            // For example, font "Arial", size text "12", width mode 0, a first glyph 8 px wide and
            // a band 14 px high give "Arial 12pt" plus the style suffix, then "       width=8px
            // height=14px". Any other width mode writes "width=proportional".
            const std::string head = in.fontName + " " + names.fontSizeText + "pt" + names.styleSuffix;
            const std::string widths =
                options.widthMode == 0
                    ? "       width=" + std::to_string(strip.front().picture.width()) + "px"
                    : std::string("       width=proportional");
            fontEdit_->beginStrip(
                band_.glyphHeight(),
                fromCp1250(head + widths + "      height=" + std::to_string(band_.glyphHeight()) + "px"));
        }
        // Handed over, not copied: a large font's glyphs are megabytes of fresh memory.
        for (auto& glyph : strip)
            fontEdit_->addGlyph(std::move(glyph.picture), glyph.code);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The window is opened only when "show bitmap" is ticked; a window already open stays open
    // either way.
    if (w_.showBitmap && w_.showBitmap->isChecked() && fontEdit_->isHidden()) fontEdit_->show();
    if (fontEdit_->isVisible()) fontEdit_->showStripRow();
    QFont characterFont(fromCp1250(labelFont.name));
    characterFont.setPointSize(12);
    characterFont.setBold(labelFont.style == FontStyle::Bold || labelFont.style == FontStyle::BoldItalic);
    characterFont.setItalic(labelFont.style == FontStyle::Italic || labelFont.style == FontStyle::BoldItalic);
    fontEdit_->setCharacterFont(characterFont);
    fontEdit_->selectGlyph(0);
    rasterising_ = false;
    // The error is shown last, after the editor and the flag are back in order.
    if (!error.empty()) showError(generatorErrorText(error));
}

void TextTabController::importToClicked() {
    const bool on = w_.importTo && w_.importTo->isChecked();
    // The cell size boxes and the import controls are usable only while "import to:" is ticked,
    // and the font choice and refresh button only while it is not.
    for (QWidget* widget : {static_cast<QWidget*>(w_.charSizeX), static_cast<QWidget*>(w_.charSizeY)})
        if (widget) widget->setEnabled(on);
    for (QWidget* widget : w_.importControls)
        if (widget) widget->setEnabled(on);
    for (QWidget* widget : {static_cast<QWidget*>(w_.fontCombo), static_cast<QWidget*>(w_.fontStyle),
                            static_cast<QWidget*>(w_.fontSize), static_cast<QWidget*>(w_.refresh)})
        if (widget) widget->setEnabled(!on);
}

void TextTabController::zorGo() {
    // Without "import to:" the hand-over keeps its defaults: empty texts, zero cell and codes, no
    // extended range.
    ZorHandOver hand;
    if (w_.importTo && w_.importTo->isChecked()) {
        const std::string text = toCp1250(exactText(w_.memo));
        const std::string list = normaliseChars(text);
        if (list.empty()) {
            if (w_.window) {
                w_.window->raise();
                w_.window->activateWindow();
            }
            showWarning(QStringLiteral("Nothing to export, please put any text below to export to ZOR "));
            return;
        }
        // Cast through uint8_t so Windows-1250 characters above 127, which are negative in a
        // signed char, give codes 128 to 255.
        hand.firstCode = std::uint8_t(list.front());
        hand.lastCode = std::uint8_t(list.back());
        hand.extRange = true;
        // The unsorted text keeps the memo's characters in order with every CR and LF dropped.
        for (char c : text)
            if (c != '\r' && c != '\n') hand.unsortedText += c;
        hand.sortedText = list;
        try {
            // A cell size that is no whole number stops the hand-over after an error box; nothing
            // is passed on.
            hand.cellHeight = wholeNumber(w_.charSizeY->text());
            hand.cellWidth = wholeNumber(w_.charSizeX->text());
        } catch (const std::exception& e) {
            showStandardError(e.what());
            return;
        }
    }
    // Without an opener the button does nothing; any exception from the opener is swallowed.
    if (openZor_) {
        try {
            openZor_(hand);
        } catch (...) {
            // The hand-over reports nothing.
        }
    }
}

bool TextTabController::generate() {
    // Nothing rasterised means nothing to generate, and the panes are left untouched.
    if (fontEdit_->strip().empty()) return false;
    w_.memo->setFocus();
    for (QsciScintilla* pane : {w_.sourcePane, w_.headerPane})
        if (pane) pane->setText(QStringLiteral(" \n       czekaj..."));
    BusyCursor busy;
    // Repaints of the source pane are held back during the run and turned on again after it,
    // whether or not it threw a std::exception.
    if (w_.sourcePane) w_.sourcePane->setUpdatesEnabled(false);
    bool done = false;
    try {
        done = runGenerator();
    } catch (const std::exception& e) {
        showError(generatorErrorText(e.what()));
    }
    if (w_.sourcePane) w_.sourcePane->setUpdatesEnabled(true);
    // The source now holds the strip's corrections.
    if (done) fontEdit_->markGenerated();
    return done;
}

bool TextTabController::runGenerator() {
    const std::u32string text = memoCharacters();
    // Blank text returns false with the panes still showing the placeholder.
    if (isBlank(text)) return false;

    const std::string fontName = toCp1250(w_.fontCombo->currentText());
    const std::string sizeText = toCp1250(w_.fontSize->currentText());
    const FontStyle style = fontStyleFromIndex(w_.fontStyle->currentIndex());
    FontCodeInput input;
    input.names = makeNameParts(fontName, sizeText, style);
    input.binFileName = binFileName(fontName, sizeText, style);

    QString binaryPath;
    if (w_.binaryVersion && w_.binaryVersion->isChecked()) {
        const auto settings = appSettings();
        // The last binary folder is stored under "FontDir", starting at the start folder; it is
        // updated only when a file is chosen.
        const QString folder = fromPath(settings.readText("FontDir", toPath(startFolder()).string()));
        // A save dialog without a filter.
        FileRequest request;
        request.folder = folder;
        request.proposedName = fromCp1250(input.binFileName);
        binaryPath = chooseFile(w_.window, request);
        if (!binaryPath.isEmpty())
            settings.writeText("FontDir",
                               toPath(QDir::cleanPath(QFileInfo(binaryPath).absolutePath())).string());
    }
    // Cancelling the file dialog turns binary mode off, so only the text output is made.
    input.binaryMode = !binaryPath.isEmpty();
    // The companion's table names the file that is written, whatever name the user chose.
    if (input.binaryMode) input.binFileName = toCp1250(QFileInfo(binaryPath).fileName());

    BusyCursor busy;
    FontInputs in = readFontInputs();
    // The renderer takes the strip's bits, not the drop-down's, so the widths match the glyphs
    // being packed.
    in.choice.bitsPerPixel = stripBits_; // the widths of the glyphs the strip holds
    renderer_->setFont(in.choice);
    if (w_.sourceFontName) w_.sourceFontName->setText(fromCp1250(input.names.fontId + ".c"));

    input.codes = memoCodes(text);
    input.charset = charset_;
    input.widths = measureGlyphWidths(*renderer_, text, input.codes, rasterOptions());
    input.strip = &fontEdit_->strip();
    input.glyphHeight = band_.glyphHeight();
    // With no field for it the generator gets "1".
    input.downSpaceText = w_.downSpace ? toCp1250(w_.downSpace->text()) : std::string("1");
    input.profile = profile_;
    input.bitsPerPixel = stripBits_;
    // Grey glyphs are packed in rows.
    input.packing = (w_.vertical && w_.vertical->isChecked() && stripBits_ == 1) ? GlyphPacking::Vertical
                                                                                : GlyphPacking::Horizontal;
    input.sdPointer = w_.sdPointer && w_.sdPointer->isChecked();
    input.timestamp = generationTimestamp();

    const FontCodeOutput out = GenerujKodC(input);
    setPaneLines(w_.sourcePane, out.source);
    setPaneLines(w_.headerPane, out.header);
    scrollToLastLine(w_.headerPane);
    if (input.binaryMode) {
        // The companion pane is filled only in binary mode and cleared otherwise; its area's
        // visibility follows the mode.
        setPaneLines(w_.companionPane, out.companion);
        scrollToLastLine(w_.companionPane);
    } else if (w_.companionPane) {
        w_.companionPane->clear();
    }
    if (w_.companionArea) w_.companionArea->setVisible(input.binaryMode);
    // The binary file is written only after the panes are filled; a write failure propagates to
    // generate, which reports it and returns false.
    if (input.binaryMode) writeFileAtomically(toPath(binaryPath), out.binaryFile);
    // The handler hears of a generation only once every step above has succeeded.
    if (generated_) generated_(input);
    return true;
}

void showFontInstalled(QComboBox* fontCombo) {
    QLineEdit* edit = fontCombo ? fontCombo->lineEdit() : nullptr;
    if (!edit) return;
    const char* kUsualTip = "dotwerkUsualToolTip";
    // The tooltip from before the first call is kept in a dynamic property, so a family that is
    // found again gets its usual tooltip back.
    if (!fontCombo->property(kUsualTip).isValid()) fontCombo->setProperty(kUsualTip, fontCombo->toolTip());
    const std::string family = toCp1250(fontCombo->currentText().trimmed());
    std::vector<std::string> installed;
    // The installed names come as UTF-8 and are turned into Windows-1250 so they compare with the
    // box's text.
    for (const std::string& name : installedFontFamilies()) installed.push_back(utf8ToCp1250(name));
    // An empty box counts as known and keeps the usual colour and tooltip.
    const bool known = family.empty() || isFamilyAmong(family, installed);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, known ? fontCombo->palette().color(QPalette::Text) : QColor(0xC0, 0, 0));
    edit->setPalette(palette);
    if (known) {
        fontCombo->setToolTip(fontCombo->property(kUsualTip).toString());
        return;
    }
    // The substitute named in the tooltip is the face matchFontFace returns for the family in
    // regular style at size 12; with no match the name is left empty.
    const auto face = matchFontFace({family, 12, FontStyle::Regular}, 16);
    const QString substitute = face ? QString::fromStdString(face->family) : QString();
    fontCombo->setToolTip(fromCp1250(unknownFamilyMessage(family, nearestFamilies(family, installed))) +
                          QStringLiteral(".\nGenerating draws %1 in its place.").arg(substitute));
}

} // namespace dotwerk
