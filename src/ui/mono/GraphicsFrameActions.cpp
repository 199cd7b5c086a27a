// What the graphics tab's controls do: drawing, display modes, sizes, text stamp, copy/paste and
// the writers. The picture rules themselves live in core (WorkingPicture, packing, RLE, C text).

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/PictureOps.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "platform/TextCodec.h"
#include "ui/mono/CSourceView.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/HexReaderWindow.h"
#include "ui/mono/PixelGridView.h"
#include "ui/mono/TextStamp.h"
#include "ui/shell/Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace dotwerk {

namespace {

QColor toColor(Rgb c) {
    return QColor(red(c), green(c), blue(c));
}

void setBackdrop(QWidget* widget, Rgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toColor(colour));
    palette.setColor(QPalette::Base, toColor(colour));
    widget->setPalette(palette);
    // A scroll area paints the space around its content with its viewport.
    if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        area->viewport()->setPalette(palette);
        area->viewport()->setAutoFillBackground(true);
    }
}

// A size text as Delphi-style integer, or the conversion message.
std::optional<int> sizeValue(const QString& text, QString* error) {
    const auto value = parseInt32(text.toStdString());
    if (!value && error && error->isEmpty())
        *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
    return value;
}

} // namespace

void GraphicsFrame::redrawGrid() {
    grid_->setSource(gridShowsCommitted_ ? &picture_.committed() : &picture_.picture(), picture_.colours());
    grid_->setScale(scale_);
    grid_->rebuild();
    setBackdrop(gridArea_, picture_.colours().backdrop);
    setBackdrop(previewArea_, picture_.colours().backdrop);
    updatePreviewBox();
}

void GraphicsFrame::updatePreviewBox() {
    const QImage image = toQImage(gridShowsCommitted_ ? picture_.committed() : picture_.picture());
    previewBox_->setPixmap(QPixmap::fromImage(image));
    previewBox_->resize(image.size());
}

void GraphicsFrame::showPosition(QPoint pixel) {
    if (pixel == lastShownPixel_) return;
    lastShownPixel_ = pixel;
    xLabel_->setText(QStringLiteral("x: %1").arg(pixel.x()));
    yLabel_->setText(QStringLiteral("y: %1").arg(pixel.y()));
}

void GraphicsFrame::setPicture(const Picture& picture) {
    picture_.setPicture(picture);
    gridShowsCommitted_ = false;
    redrawGrid();
}

void GraphicsFrame::recolourPicture() {
    picture_.recolour();
    gridShowsCommitted_ = false;
    redrawGrid();
}

HexReadResult GraphicsFrame::drawHexTable(const std::string& text, int width, HexOrientation orientation) {
    const auto colours = picture_.colours();
    auto result =
        readHexTable(text, width, orientation, picture_.pictureForEditing(), colours.ink, colours.background);
    recolourPicture();
    return result;
}

void GraphicsFrame::drawBits(const BitImage& bits) {
    const auto colours = picture_.colours();
    Picture& target = picture_.pictureForEditing();
    for (int y = 0; y < std::min(bits.height(), target.height()); ++y)
        for (int x = 0; x < std::min(bits.width(), target.width()); ++x)
            target.setPixel(x, y, bits.pixel(x, y) ? colours.ink : colours.background);
    recolourPicture();
}

// ---- sizes and scale

void GraphicsFrame::sizeChanged() {
    QString error;
    const auto w = sizeValue(width_->currentText(), &error);
    const auto h = sizeValue(height_->currentText(), &error);
    if (!w || !h) {
        showError(error);
        return;
    }
    try {
        checkPictureSize(*w, *h);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    picture_.reset(*w, *h);
    gridShowsCommitted_ = false;
    redrawGrid();
    const auto store = appSettings();
    store.writeText("kw", width_->currentText().toStdString());
    store.writeText("kh", height_->currentText().toStdString());
}

void GraphicsFrame::scaleChanged(int position) {
    if (width_->currentText() == lastRebuildWidth_ && height_->currentText() == lastRebuildHeight_ &&
        position == lastRebuildPosition_)
        return;
    scale_ = position;
    scaleLabel_->setText(QStringLiteral("x %1").arg(position));
    rebuildTimer_->start();
}

void GraphicsFrame::rebuildGrid() {
    rebuildTimer_->stop();
    int w = parseInt32Or(width_->currentText().toStdString(), 128);
    int h = parseInt32Or(height_->currentText().toStdString(), 64);
    try {
        checkPictureSize(w, h);
    } catch (const DotwerkError&) {
        w = picture_.width(); // a refused size never reaches the picture
        h = picture_.height();
    }
    lastRebuildWidth_ = width_->currentText();
    lastRebuildHeight_ = height_->currentText();
    lastRebuildPosition_ = scaleSlider_->value();
    picture_.rebuild(w, h);
    gridShowsCommitted_ = false;
    redrawGrid();
}

// ---- drawing

int GraphicsFrame::brushSize() const {
    return brush_->currentIndex() + 1;
}

void GraphicsFrame::paintAt(QPoint pixel, bool ink) {
    if (gridShowsCommitted_) {
        // Drawing ends a text preview: the grid goes back to the picture.
        gridShowsCommitted_ = false;
        grid_->setSource(&picture_.picture(), picture_.colours());
        grid_->update();
    }
    grid_->updatePixels(picture_.paintSquare(pixel.x(), pixel.y(), brushSize(), ink));
}

void GraphicsFrame::gridPressed(QPoint pixel, QPoint position, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers) {
    if (button == Qt::LeftButton && (modifiers & Qt::ControlModifier)) {
        textPixel_ = pixel;
        textMouse_ = position;
        textTimer_->start();
    } else if (button == Qt::LeftButton) {
        paintAt(pixel, true);
        updatePreviewBox();
    } else if (button == Qt::RightButton) {
        paintAt(pixel, false);
        refreshTimer_->start();
    }
}

void GraphicsFrame::gridDragged(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers /*modifiers*/) {
    if (buttons & Qt::LeftButton)
        paintAt(pixel, true);
    else if (buttons & Qt::RightButton)
        paintAt(pixel, false);
    refreshTimer_->start();
}

void GraphicsFrame::refreshAfterDrawing() {
    refreshTimer_->stop();
    picture_.commit();
    if (!picture_.settings().whiteBackground) picture_.recolour();
    gridShowsCommitted_ = false;
    redrawGrid();
}

// ---- text stamp

void GraphicsFrame::previewText() {
    textTimer_->stop();
    TextStampStyle style;
    style.family = font_->currentText();
    style.styleIndex = fontStyle_->currentIndex();
    style.pointSize = parseInt32Or(fontSize_->currentText().toStdString(), 8);
    const auto& colours = picture_.colours();
    const Rgb colour = invertText_->isChecked() ? colours.background : colours.ink;
    const Picture stamp =
        renderTextStamp(text_->text(), style, colour, picture_.picture(), textPixel_.x(), textPixel_.y());
    picture_.previewOnCommitted(stamp, textPixel_.x(), textPixel_.y());
    gridShowsCommitted_ = true;
    redrawGrid();
}

void GraphicsFrame::insertText() {
    previewText();
    picture_.acceptCommitted();
    gridShowsCommitted_ = false;
    redrawGrid();
}

// ---- copy and paste

void GraphicsFrame::copyPicture() {
    copyToPictureClipboard(picture_.picture());
}

void GraphicsFrame::pastePicture() {
    const auto content = pictureClipboardContent();
    if (!content) return;
    Picture stretched;
    picture_.paste(*content, &stretched);
    if (!stretched.isEmpty()) PictureClipboard::instance().set(stretched);
    gridShowsCommitted_ = false;
    redrawGrid();
}

// ---- display settings

void GraphicsFrame::displaySettingChanged() {
    const QObject* origin = sender();
    if (origin == twoColour_) {
        picture_.setTwoColour(twoColour_->isChecked());
    } else {
        picture_.setWhiteInk(white_->isChecked());
        setCheckedSilently(twoColour_, picture_.settings().twoColour);
    }
    updateDisplayControls();
    gridShowsCommitted_ = false;
    redrawGrid();
}

void GraphicsFrame::whiteBackgroundChanged(bool on) {
    picture_.setWhiteBackground(on);
    setCheckedSilently(twoColour_, picture_.settings().twoColour);
    updateDisplayControls();
    gridShowsCommitted_ = false;
    redrawGrid();
}

void GraphicsFrame::updateDisplayControls() {
    const bool whiteBackground = whiteBackground_->isChecked();
    blue_->setEnabled(!whiteBackground);
    white_->setEnabled(!whiteBackground);
    twoColour_->setEnabled(!whiteBackground && blue_->isChecked());
}

// ---- output

MonoOutputSettings GraphicsFrame::outputSettings() const {
    MonoOutputSettings s;
    s.orientation = ByteOrientation(orientationButtons_->checkedId());
    s.inverted = inverted_->isChecked();
    s.includeHeader = includeSize_->isChecked();
    s.rle = rle_->isChecked();
    s.widthText = width_->currentText().toStdString();
    s.heightText = height_->currentText().toStdString();
    s.tableName = toCp1250(tableName_->text());
    return s;
}

void GraphicsFrame::outputFormatChanged() {
    const bool bmp = bmpFile_->isChecked();
    includeSize_->setEnabled(!bmp);
    previewButton_->setVisible(avrGcc_->isChecked());
    orientationGroup_->setVisible(!bmp);
    statistics_->setVisible(!bmp);
    rle_->setEnabled(!bmp);
    inverted_->setEnabled(!bmp);
}

void GraphicsFrame::tableNameChanged() {
    declaration_->setText(fromCp1250(tableDeclaration(toCp1250(tableName_->text()))));
}

void GraphicsFrame::showStatistics(const MonoOutput& output) {
    normalSize_->setText(QString::fromStdString(output.stats.normalSize));
    compressedSize_->setText(QString::fromStdString(output.stats.compressedSize));
    gain_->setText(QString::fromStdString(output.stats.gain));
    QPalette palette = gain_->palette();
    palette.setColor(QPalette::WindowText, output.stats.gainPositive ? QColor(0, 128, 0) : QColor(255, 0, 0));
    gain_->setPalette(palette);
    percent_->setText(QString::fromStdString(output.stats.percent));
}

std::optional<MonoOutput> GraphicsFrame::packForOutput() {
    try {
        const BitImage bits = toMonoBitmap(picture_.picture());
        auto output = buildMonoOutput(bits.view(), outputSettings());
        showStatistics(output);
        return output;
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> GraphicsFrame::buildCTableAndClipboard() {
    const auto output = packForOutput();
    if (!output) return std::nullopt;
    auto lines = cTableLines(*output, outputSettings());
    QGuiApplication::clipboard()->setText(fromCp1250(cTableClipboardText(lines)));
    return lines;
}

void GraphicsFrame::previewCSource() {
    if (!avrGcc_->isChecked()) return;
    const auto lines = buildCTableAndClipboard();
    if (lines) CSourceView::instance().showText(fromCp1250(joinCrlf(*lines)));
}

void GraphicsFrame::saveToFile() {
    const auto store = appSettings();
    const QString folder =
        QString::fromStdString(store.readText("frmGrafikaSaveDLG", startFolder().toStdString()));
    std::optional<std::vector<std::string>> lines;
    std::optional<MonoOutput> output;
    if (avrGcc_->isChecked()) {
        if (!(lines = buildCTableAndClipboard())) return;
    } else if (binFile_->isChecked()) {
        if (!(output = packForOutput())) return;
    }
    const QString path = chooseSaveFile(folder);
    if (path.isEmpty()) return;
    store.writeText("frmGrafikaSaveDLG", (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    try {
        if (lines)
            writeFileAtomically(toPath(path), joinCrlf(*lines));
        else if (output)
            writeFileAtomically(toPath(path), output->bytes);
        else
            savePictureBmp(picture_.picture(), path);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
    }
}

// ---- HEX reader

void GraphicsFrame::openHexReader() {
    delete hexReader_.data();
    hexReader_ = new HexReaderWindow(this, width_->currentText(), height_->currentText());
    hexReader_->setAttribute(Qt::WA_DeleteOnClose);
    hexReader_->show();
}

} // namespace dotwerk
