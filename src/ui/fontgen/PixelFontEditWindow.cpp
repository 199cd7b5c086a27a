#include "ui/fontgen/PixelFontEditWindow.h"

#include "core/shell/PictureOps.h"
#include "platform/TextCodec.h"
#include "ui/fontgen/GlyphGridWidget.h"
#include "ui/fontgen/GlyphPictureBox.h"
#include "ui/shell/Utilities.h"
#include "ui/shell/FormStorage.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dotwerk {

PixelFontEditWindow::PixelFontEditWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFontEdit"));
    FormStorage::attach(this, objectName())->setSaveWhenHidden(true);
    setWindowTitle(QStringLiteral("Pixel Font Edit"));
    buildWidgets();
    resize(854, 385);
    setMinimumHeight(385);
}

void PixelFontEditWindow::buildWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    topBar_ = new QLabel(this);
    topBar_->setObjectName(QStringLiteral("lbFontName"));
    topBar_->setAutoFillBackground(true);
    topBar_->setStyleSheet(QStringLiteral("background: white; color: blue; padding: 4px;"));
    topBar_->setTextFormat(Qt::PlainText);
    layout->addWidget(topBar_);

    stripArea_ = new QWidget(this);
    stripArea_->setObjectName(QStringLiteral("pnlStrip"));
    stripArea_->setFixedHeight(60);
    auto* stripLayout = new QVBoxLayout(stripArea_);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripStack_ = new QStackedWidget(stripArea_);
    auto* waitLabel = new QLabel(QStringLiteral("bitmaps are beeing calculated, wait ..."), stripStack_);
    waitLabel->setObjectName(QStringLiteral("lbWait"));
    waitLabel->setAlignment(Qt::AlignCenter);
    auto* stripScroll = new QScrollArea(stripStack_);
    stripScroll->setObjectName(QStringLiteral("sbStrip"));
    stripRow_ = new QWidget(stripScroll);
    stripRow_->setObjectName(QStringLiteral("stripRow"));
    stripScroll->setWidget(stripRow_);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripStack_->addWidget(waitLabel);
    stripStack_->addWidget(stripScroll);
    stripStack_->setCurrentIndex(1);
    stripLayout->addWidget(stripStack_);
    layout->addWidget(stripArea_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(body, 1);

    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("pnlLeft"));
    left->setFixedWidth(200);
    auto* leftLayout = new QGridLayout(left);
    codeLabel_ = new QLabel(QStringLiteral("ASCII ()"), left);
    codeLabel_->setObjectName(QStringLiteral("lbAscii"));
    charLabel_ = new QLabel(QStringLiteral("?"), left);
    charLabel_->setObjectName(QStringLiteral("lbChar"));
    charLabel_->setTextFormat(Qt::PlainText);
    charLabel_->setStyleSheet(QStringLiteral("color: red;"));
    widthLabel_ = new QLabel(QStringLiteral("width = ?"), left);
    widthLabel_->setObjectName(QStringLiteral("lbWidth"));
    heightLabel_ = new QLabel(QStringLiteral("height = ?"), left);
    heightLabel_->setObjectName(QStringLiteral("lbHeight"));
    preview_ = new GlyphPictureBox(1, left);
    preview_->setObjectName(QStringLiteral("imgPreview"));
    leftLayout->addWidget(codeLabel_, 0, 0, 1, 2);
    leftLayout->addWidget(charLabel_, 0, 2);
    leftLayout->addWidget(widthLabel_, 1, 0, 1, 3);
    leftLayout->addWidget(heightLabel_, 2, 0, 1, 3);
    leftLayout->addWidget(new QLabel(QStringLiteral("preview"), left), 3, 0);
    leftLayout->addWidget(preview_, 3, 1, 1, 2, Qt::AlignLeft | Qt::AlignTop);

    auto button = [&](const char* name, const char* caption, const char* hint, int row, int column) {
        auto* b = new QPushButton(QString::fromUtf8(caption), left);
        b->setObjectName(QString::fromUtf8(name));
        if (hint) b->setToolTip(QString::fromUtf8(hint));
        leftLayout->addWidget(b, row, column);
        return b;
    };
    auto* up = button("btnUp", "Up", "Move Up", 4, 1);
    auto* leftMove = button("btnLeft", "Left", "Move Left", 5, 0);
    auto* right = button("btnRight", "Right", "Move Right", 5, 2);
    auto* down = button("btnDown", "Down", "Move Down", 6, 1);
    saveButton_ = button("btnSave", "Save", nullptr, 7, 0);
    auto* clearButton = button("btnClear", "clear", "CLEAR all", 8, 0);
    auto* setButton = button("btnSet", "set", "SET all", 8, 1);
    auto* invertButton = button("btnInvert", "invert", "INVERT all", 8, 2);
    leftLayout->setRowStretch(9, 1);
    saveButton_->hide();
    body->addWidget(left);

    gridArea_ = new QScrollArea(this);
    gridArea_->setObjectName(QStringLiteral("sbGrid"));
    gridArea_->setStyleSheet(QStringLiteral("QScrollArea { background: silver; }"));
    grid_ = new GlyphGridWidget(gridArea_);
    grid_->setObjectName(QStringLiteral("imgGrid"));
    gridArea_->setWidget(grid_);
    body->addWidget(gridArea_, 1);

    auto move = [this](GlyphMove m) { changeWorkingGlyph(moveGlyph(working_, m)); };
    connect(up, &QPushButton::clicked, this, [move] { move(GlyphMove::Up); });
    connect(down, &QPushButton::clicked, this, [move] { move(GlyphMove::Down); });
    connect(leftMove, &QPushButton::clicked, this, [move] { move(GlyphMove::Left); });
    connect(right, &QPushButton::clicked, this, [move] { move(GlyphMove::Right); });
    connect(clearButton, &QPushButton::clicked, this,
            [this] { changeWorkingGlyph(Picture(working_.width(), working_.height(), kWhite)); });
    connect(setButton, &QPushButton::clicked, this,
            [this] { changeWorkingGlyph(Picture(working_.width(), working_.height(), kBlack)); });
    connect(invertButton, &QPushButton::clicked, this, [this] {
        Picture inverted = working_;
        invertPicture(inverted);
        changeWorkingGlyph(inverted);
    });
    connect(saveButton_, &QPushButton::clicked, this, &PixelFontEditWindow::save);
    connect(grid_, &GlyphGridWidget::edited, this, &PixelFontEditWindow::gridEdited);
    connect(preview_, &GlyphPictureBox::copyRequested, this, [this] { copyFrom(-1); });
    connect(preview_, &GlyphPictureBox::pasteRequested, this, [this] { pasteOnto(-1); });
}

void PixelFontEditWindow::hideStripRow() {
    stripStack_->setCurrentIndex(0);
}
void PixelFontEditWindow::showStripRow() {
    stripStack_->setCurrentIndex(1);
}
bool PixelFontEditWindow::isStripRowShown() const {
    return stripStack_->currentIndex() == 1;
}

void PixelFontEditWindow::resetEditor() {
    saveButton_->hide();
    grid_->clear();
    working_ = Picture(working_.width(), working_.height(), kWhite);
    preview_->setPicture(working_);
}

void PixelFontEditWindow::beginStrip(int glyphHeight, const QString& description) {
    for (auto* entry : entries_)
        delete entry;
    entries_.clear();
    strip_.clear();
    nextX_ = 5;
    stripArea_->setFixedHeight(glyphHeight + 30);
    stripRow_->resize(nextX_, glyphHeight + 10);
    topBar_->setText(description);
}

void PixelFontEditWindow::addGlyph(const Picture& picture, std::uint8_t code) {
    const int index = int(strip_.size());
    strip_.push_back({picture, code});
    auto* entry = new GlyphPictureBox(0, stripRow_);
    entry->setObjectName(QStringLiteral("glyph%1").arg(index));
    entry->setCursor(Qt::PointingHandCursor);
    entry->setPicture(picture);
    entry->move(nextX_, 5);
    entry->show();
    entries_.push_back(entry);
    nextX_ += picture.width() + 5;
    stripRow_->resize(std::max(stripRow_->width(), nextX_),
                      std::max(stripRow_->height(), picture.height() + 10));
    connect(entry, &GlyphPictureBox::clicked, this, [this, index] { selectGlyph(index); });
    connect(entry, &GlyphPictureBox::copyRequested, this, [this, index] { copyFrom(index); });
    connect(entry, &GlyphPictureBox::pasteRequested, this, [this, index] { pasteOnto(index); });
}

void PixelFontEditWindow::selectGlyph(int index) {
    if (index < 0 || std::size_t(index) >= strip_.size()) return;
    const GlyphRaster& entry = strip_[std::size_t(index)];
    charLabel_->setFont(characterFont_);
    codeLabel_->setText(QStringLiteral("ASCII = (%1)").arg(int(entry.code)));
    charLabel_->setText(fromCp1250(std::string(1, char(entry.code))));
    widthLabel_->setText(QStringLiteral("width = %1").arg(entry.picture.width()));
    heightLabel_->setText(QStringLiteral("height = %1").arg(entry.picture.height()));
    showWorkingGlyph(entry.picture);
    selectedCode_ = entry.code;
}

void PixelFontEditWindow::showWorkingGlyph(const Picture& picture) {
    preview_->setPicture(picture);
    working_ = picture;
    BusyCursor busy;
    grid_->hide();
    grid_->setGlyph(working_);
    grid_->show();
}

void PixelFontEditWindow::changeWorkingGlyph(const Picture& picture) {
    showWorkingGlyph(picture);
    saveButton_->show();
}

void PixelFontEditWindow::gridEdited() {
    working_ = grid_->glyph();
    preview_->setPicture(working_);
    saveButton_->show();
}

void PixelFontEditWindow::save() {
    for (std::size_t i = 0; i < strip_.size(); ++i)
        if (strip_[i].code == selectedCode_) {
            strip_[i].picture = working_;
            entries_[i]->setPicture(working_);
            return;
        }
}

void PixelFontEditWindow::copyFrom(int entry) {
    copyToPictureClipboard(entry < 0 ? working_ : strip_[std::size_t(entry)].picture);
}

void PixelFontEditWindow::pasteOnto(int entry) {
    auto clip = pictureClipboardContent();
    if (!clip) return;
    const Picture& target = entry < 0 ? working_ : strip_[std::size_t(entry)].picture;
    // A strip entry takes a pasted picture like the preview box does (its picture plus a pixel on
    // each side), so a scaled paste keeps the entry's size and its width in the font tables.
    const int areaWidth = target.width() + 2, areaHeight = target.height() + 2;
    const bool scaled = clip->width() > areaWidth || clip->height() > areaHeight;
    const Picture result = pasteIntoArea(target, *clip, areaWidth, areaHeight);
    if (scaled) copyToPictureClipboard(*clip);
    if (entry >= 0) {
        strip_[std::size_t(entry)].picture = result;
        entries_[std::size_t(entry)]->setPicture(result);
    }
    changeWorkingGlyph(result);
}

void PixelFontEditWindow::closeEvent(QCloseEvent* event) {
    PictureClipboard::instance().clear();
    QWidget::closeEvent(event);
}

} // namespace dotwerk
