// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics tab's widgets and their wiring; what the controls do is in GraphicsFrameActions.cpp.

#include "ui/mono/GraphicsFrame.h"
#include "ui/shell/CNameField.h"
#include "ui/shell/DisplayPreview.h"

#include "core/shell/StoredValue.h"
#include "platform/Paths.h"
#include "ui/mono/DemoPicture.h"
#include "ui/mono/DisplayPresetBox.h"
#include "ui/mono/HexReaderWindow.h"
#include "ui/mono/PixelGridView.h"
#include "ui/shell/Utilities.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace dotwerk {

namespace {

// The stamp starts in `wanted`; where that family is not installed, a named installed one stands
// in, and the field says so, instead of a name that quietly draws in another font.
void chooseStampFont(QFontComboBox* box, const QString& wanted) {
    QString family = wanted;
    if (!QFontDatabase::hasFamily(wanted)) {
        // QFontInfo reports the family the font system actually matched for the wanted name. If
        // that family is not installed either, the first installed family is taken.
        family = QFontInfo(QFont(wanted)).family();
        if (!QFontDatabase::hasFamily(family)) family = QFontDatabase::families().value(0);
        box->setToolTip(QStringLiteral("%1 is not installed; %2 stands in for it").arg(wanted, family));
    }
    box->setCurrentFont(QFont(family));
    // The editable field is also set, so it shows exactly the chosen family's name.
    box->setEditText(family);
}

QLabel* smallCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    // 80% of the widget's default font size; every caption in the tab is made here.
    font.setPointSizeF(font.pointSizeF() * 0.8);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* toolButton(const QString& name, const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

// A small caption above a control, as the top bar shows its tools.
QWidget* captioned(const QString& caption, QWidget* control, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(smallCaption(caption, box));
    layout->addWidget(control);
    return box;
}

// These timers are single-shot, so restarting one before it fires delays it. A run of edits then
// ends in one call of the connected slot.
QTimer* oneShot(int ms, QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

} // namespace

GraphicsFrame::GraphicsFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frameGrafika"));
    // Pictures dropped on the tab are accepted, as the Open button's tooltip tells the user.
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("Panel1"));
    buildTopBar(topBar);
    layout->addWidget(topBar);

    mainSplitter_ = new QSplitter(Qt::Horizontal, this);
    mainSplitter_->setObjectName(QStringLiteral("Splitter1"));
    auto* mainArea = new QWidget(mainSplitter_);
    auto* mainLayout = new QVBoxLayout(mainArea);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(buildTextBar());
    gridArea_ = new QScrollArea(mainArea);
    gridArea_->setObjectName(QStringLiteral("ScrollBox1"));
    // The grid is created without a parent; setWidget hands it to the scroll area, which then owns
    // it.
    grid_ = new PixelGridView;
    grid_->setObjectName(QStringLiteral("imgGrid"));
    gridArea_->setWidget(grid_);
    // Not resizable: the grid keeps its own size and the area scrolls around it.
    gridArea_->setWidgetResizable(false);
    gridArea_->setAutoFillBackground(true);
    mainLayout->addWidget(gridArea_, 1);
    mainSplitter_->addWidget(mainArea);

    rightPanel_ = new QWidget(mainSplitter_);
    rightPanel_->setObjectName(QStringLiteral("Panel2"));
    auto* rightLayout = new QVBoxLayout(rightPanel_);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightSplitter_ = new QSplitter(Qt::Vertical, rightPanel_);
    rightSplitter_->setObjectName(QStringLiteral("Splitter2"));
    picturePanel_ = new QWidget(rightSplitter_);
    picturePanel_->setObjectName(QStringLiteral("Panel3"));
    auto* pictureLayout = new QVBoxLayout(picturePanel_);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(smallCaption(QStringLiteral("preview"), picturePanel_));
    previewArea_ = new QScrollArea(picturePanel_);
    previewArea_->setObjectName(QStringLiteral("ScrollBox2"));
    previewArea_->setAutoFillBackground(true);
    // With the actions context menu policy, the copy and paste actions added in connectControls
    // make up the box's right-click menu.
    previewBox_ = new QLabel;
    previewBox_->setObjectName(QStringLiteral("imgPreview"));
    previewBox_->setContextMenuPolicy(Qt::ActionsContextMenu);
    previewArea_->setWidget(previewBox_);
    pictureLayout->addWidget(previewArea_, 1);
    // The packed bytes as the firmware draws them: the firmware library is compiled in.
    displayPreview_ = new DisplayPreview(false, picturePanel_);
    pictureLayout->addWidget(displayPreview_);
    rightSplitter_->addWidget(picturePanel_);
    // The lower panel scrolls, so the picture box can take any height the user gives it.
    lowerArea_ = new QScrollArea(rightSplitter_);
    lowerArea_->setObjectName(QStringLiteral("ScrollBox3"));
    lowerArea_->setWidgetResizable(true);
    lowerArea_->setFrameShape(QFrame::NoFrame);
    lowerArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lowerArea_->setWidget(buildLowerPanel());
    // Scrolling is up and down only: the panel is never narrower than its controls and the scroll
    // bar beside them, so no button is cut off at its right edge.
    lowerArea_->setMinimumWidth(lowerArea_->widget()->minimumSizeHint().width() +
                                lowerArea_->verticalScrollBar()->sizeHint().width());
    // Another orientation, inversion, header or compression: the display preview decodes afresh.
    connect(orientationButtons_, &QButtonGroup::idToggled, this, [this] { updateDisplayPreview(); });
    for (QCheckBox* box : {rle_, inverted_, includeSize_})
        connect(box, &QCheckBox::toggled, this, [this] { updateDisplayPreview(); });
    rightSplitter_->addWidget(lowerArea_);
    rightLayout->addWidget(rightSplitter_);
    mainSplitter_->addWidget(rightPanel_);
    // A wider tab gives all the extra width to the grid; the right panel keeps its width.
    mainSplitter_->setStretchFactor(0, 1);
    mainSplitter_->setStretchFactor(1, 0);
    layout->addWidget(mainSplitter_, 1);

    // Intervals in ms: redraw after drawing 50, grid rebuild 100, text preview 50, typed size 400.
    // Their slots are connected in connectControls.
    refreshTimer_ = oneShot(50, this);
    rebuildTimer_ = oneShot(100, this);
    textTimer_ = oneShot(50, this);
    sizeTimer_ = oneShot(400, this);
    // connectControls needs every control built, so it comes after all the build steps. The three
    // calls after it run once with the controls at their defaults.
    connectControls();
    outputFormatChanged();
    updateDisplayControls();
    buildDocument();
}

GraphicsFrame::~GraphicsFrame() {
    // The HEX reader is a window of its own without a parent; it goes with the tab.
    delete hexReader_.data();
}

void GraphicsFrame::buildTopBar(QWidget* bar) {
    auto* layout = new QHBoxLayout(bar);
    layout->setSpacing(4);
    layout->setContentsMargins(2, 2, 2, 2);
    openButton_ = toolButton(QStringLiteral("btnOpen"), QStringLiteral("Open"), QString(), bar);
    openButton_->setToolTip(QStringLiteral("Open a picture or drop one on the tab"));
    layout->addWidget(openButton_);

    QStringList sizes;
    // Sixteen entries, 8, 16, … up to 128.
    for (int s = 8; s <= 128; s += 8)
        sizes << QString::number(s);
    width_ = new QComboBox(bar);
    width_->setObjectName(QStringLiteral("ComboBox1"));
    height_ = new QComboBox(bar);
    height_->setObjectName(QStringLiteral("ComboBox2"));
    for (auto* box : {width_, height_}) {
        box->setEditable(true);
        // With NoInsert, typed sizes are applied but never added to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(sizes);
        box->setMinimumContentsLength(4);
    }
    layout->addWidget(new QLabel(QStringLiteral("Width (X):"), bar));
    layout->addWidget(width_);
    layout->addWidget(new QLabel(QStringLiteral("Height (Y):"), bar));
    layout->addWidget(height_);

    scaleSlider_ = new QSlider(Qt::Horizontal, bar);
    scaleSlider_->setObjectName(QStringLiteral("TrackBar3"));
    scaleSlider_->setRange(1, 20);
    scaleSlider_->setValue(4); // the scale starts at 5; the first change takes the slider's position
    scaleSlider_->setMinimumWidth(80);
    scaleSlider_->setToolTip(QStringLiteral("Size of one picture pixel on the screen"));
    scaleLabel_ = new QLabel(QStringLiteral("x 5"), bar);
    scaleLabel_->setObjectName(QStringLiteral("Label14"));
    layout->addWidget(new QLabel(QStringLiteral("pixel"), bar));
    layout->addWidget(scaleSlider_);
    layout->addWidget(new QLabel(QStringLiteral("scale"), bar));
    layout->addWidget(scaleLabel_);

    brush_ = new QComboBox(bar);
    brush_->setObjectName(QStringLiteral("cbMnoznik"));
    brush_->addItems({QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3"), QStringLiteral("x4"),
                      QStringLiteral("x5"), QStringLiteral("x6"), QStringLiteral("x7"), QStringLiteral("x8"),
                      QStringLiteral("x10"), QStringLiteral("x15"), QStringLiteral("x20"),
                      QStringLiteral("x30")});
    auto* brushBox = new QWidget(bar);
    auto* brushLayout = new QVBoxLayout(brushBox);
    brushLayout->setContentsMargins(0, 0, 0, 0);
    brushLayout->setSpacing(1);
    brushLayout->addWidget(smallCaption(QStringLiteral("rozmiar"), brushBox));
    brushLayout->addWidget(brush_);
    brush_->setToolTip(QStringLiteral("Brush size in pixels"));
    brushLayout->addWidget(smallCaption(QStringLiteral("narzędzia"), brushBox));
    layout->addWidget(brushBox);

    auto* clear =
        toolButton(QStringLiteral("btnClear"), QStringLiteral("□"), QStringLiteral("CLEAR all"), bar);
    auto* set = toolButton(QStringLiteral("btnSet"), QStringLiteral("■"), QStringLiteral("SET all"), bar);
    auto* invert =
        toolButton(QStringLiteral("btnInvert"), QStringLiteral("◧"), QStringLiteral("INVERT all"), bar);
    for (auto* button : {clear, set, invert})
        button->setMaximumWidth(48);
    layout->addWidget(captioned(QStringLiteral("clear"), clear, bar));
    layout->addWidget(captioned(QStringLiteral("set"), set, bar));
    layout->addWidget(captioned(QStringLiteral("invert"), invert, bar));
    undoButton_ = toolButton(QStringLiteral("btnUndo"), QStringLiteral("↶"), QStringLiteral("Undo (Ctrl+Z)"), bar);
    redoButton_ = toolButton(QStringLiteral("btnRedo"), QStringLiteral("↷"), QStringLiteral("Redo (Ctrl+Y)"), bar);
    for (auto* button : {undoButton_, redoButton_}) {
        button->setMaximumWidth(40);
        // Undo and redo start disabled. initialise calls updateUndoButtons once the history has
        // started.
        button->setEnabled(false);
    }
    layout->addWidget(captioned(QStringLiteral("undo"), undoButton_, bar));
    layout->addWidget(captioned(QStringLiteral("redo"), redoButton_, bar));
    connect(undoButton_, &QPushButton::clicked, this, &GraphicsFrame::undo);
    connect(redoButton_, &QPushButton::clicked, this, &GraphicsFrame::redo);
    layout->addStretch(1);
    // Each whole-picture tool changes picture_ and ends with finishAction, the same finishing step
    // the move buttons use.
    connect(clear, &QPushButton::clicked, this, [this] {
        picture_.clearAll();
        finishAction();
    });
    connect(set, &QPushButton::clicked, this, [this] {
        picture_.setAll();
        finishAction();
    });
    connect(invert, &QPushButton::clicked, this, [this] {
        picture_.invertAll();
        finishAction();
    });
}

QWidget* GraphicsFrame::buildTextBar() {
    auto* bar = new QWidget(this);
    // Two rows, so that the grid keeps most of the width beside the right-hand panel.
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setSpacing(2);
    auto* layout = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(layout);
    rows->addLayout(second);
    layout->addWidget(new QLabel(QStringLiteral("text:"), bar));
    text_ = new QLineEdit(QStringLiteral("Sample text"), bar);
    text_->setObjectName(QStringLiteral("edText"));
    text_->setMinimumWidth(100);
    layout->addWidget(text_, 1);
    invertText_ = new QCheckBox(QStringLiteral("invert text"), bar);
    invertText_->setObjectName(QStringLiteral("cbxInvertText"));
    layout->addWidget(invertText_);
    font_ = new QFontComboBox(bar);
    font_->setObjectName(QStringLiteral("FontCombo"));
    // If Tahoma is missing, the field's tooltip names the family standing in for it.
    chooseStampFont(font_, QStringLiteral("Tahoma"));
    font_->setMinimumWidth(120);
    second->addWidget(font_, 1);
    fontStyle_ = new QComboBox(bar);
    fontStyle_->setObjectName(QStringLiteral("cboxFontStyle"));
    fontStyle_->addItems({QStringLiteral("brak"), QStringLiteral("pogrubienie"), QStringLiteral("kursywa"),
                          QStringLiteral("kursywa+pogrubienie")});
    second->addWidget(fontStyle_);
    fontSize_ = new QComboBox(bar);
    fontSize_->setObjectName(QStringLiteral("cboxFontSize"));
    fontSize_->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        fontSize_->addItem(QString::number(size));
    // The size starts at 8, which is also the list's first entry.
    fontSize_->setEditText(QStringLiteral("8"));
    second->addWidget(fontSize_);
    auto* insert = toolButton(QStringLiteral("btnWstaw"), QStringLiteral("Wstaw"),
                              QStringLiteral("Wstaw tekst do obrazka (Ctrl + lewy przycisk wybiera miejsce)"), bar);
    layout->addWidget(insert);
    connect(insert, &QPushButton::clicked, this, &GraphicsFrame::insertText);
    auto* hints = new QWidget(bar);
    auto* hintLayout = new QVBoxLayout(hints);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(0);
    hintLayout->addWidget(smallCaption(QStringLiteral("CTRL + Left Mouse"), hints));
    hintLayout->addWidget(smallCaption(QStringLiteral("preview text at pos"), hints));
    layout->addWidget(hints);
    xLabel_ = new QLabel(QStringLiteral("x:"), bar);
    xLabel_->setObjectName(QStringLiteral("lbX"));
    yLabel_ = new QLabel(QStringLiteral("y:"), bar);
    yLabel_->setObjectName(QStringLiteral("lbY"));
    xLabel_->setMinimumWidth(45);
    yLabel_->setMinimumWidth(45);
    second->addWidget(xLabel_);
    second->addWidget(yLabel_);
    return bar;
}

QWidget* GraphicsFrame::buildLowerPanel() {
    auto* panel = new QWidget(rightSplitter_);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // Compact groups: at the window's start size every output control shows without scrolling.
    const auto tight = [](QLayout* l) {
        l->setContentsMargins(6, 2, 6, 2);
        l->setSpacing(1);
    };

    auto* tools = new QHBoxLayout;
    auto* hex = toolButton(QStringLiteral("btnHex"), QStringLiteral("HEX Load"),
                           QStringLiteral("Load HEX from *.c table/file"), panel);
    tools->addWidget(hex);
    connect(hex, &QPushButton::clicked, this, &GraphicsFrame::openHexReader);
    connect(openButton_, &QPushButton::clicked, this, [this] { openPicturePreview(); });
    // Each row ties a button to a WorkingPicture member function. The lambda calls it through the
    // pointer to member.
    const struct {
        const char* name;
        const char* text;
        const char* hint;
        void (WorkingPicture::*move)();
    } moves[] = {{"btnMoveUp", "↑", "Move Up", &WorkingPicture::moveUp},
                 {"btnMoveDown", "↓", "Move Down", &WorkingPicture::moveDown},
                 {"btnMoveLeft", "←", "Move Left", &WorkingPicture::moveLeft},
                 {"btnMoveRight", "→", "Move Right", &WorkingPicture::moveRight}};
    for (const auto& m : moves) {
        auto* button = toolButton(QString::fromLatin1(m.name), QString::fromUtf8(m.text),
                                  QString::fromLatin1(m.hint), panel);
        button->setMaximumWidth(32);
        tools->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, move = m.move] {
            (picture_.*move)();
            // A shift moves every pixel, so the grid is marked as no longer showing the committed
            // picture before finishAction runs.
            gridShowsCommitted_ = false;
            finishAction();
        });
    }
    tools->addStretch(1);
    layout->addLayout(tools);

    auto* settings = new QGroupBox(QStringLiteral(" settings "), panel);
    auto* settingsLayout = new QGridLayout(settings);
    tight(settingsLayout);
    twoColour_ = new QCheckBox(QStringLiteral("two color display"), settings);
    twoColour_->setObjectName(QStringLiteral("CheckBox1"));
    twoColour_->setChecked(true);
    whiteBackground_ = new QCheckBox(QStringLiteral("mono - white background"), settings);
    whiteBackground_->setObjectName(QStringLiteral("CheckBox2"));
    blue_ = new QRadioButton(QStringLiteral("blue"), settings);
    blue_->setObjectName(QStringLiteral("RadioButton1"));
    blue_->setChecked(true);
    white_ = new QRadioButton(QStringLiteral("white"), settings);
    white_->setObjectName(QStringLiteral("RadioButton2"));
    settingsLayout->addWidget(twoColour_, 0, 0);
    settingsLayout->addWidget(blue_, 0, 1);
    settingsLayout->addWidget(whiteBackground_, 1, 0);
    settingsLayout->addWidget(white_, 1, 1);
    layout->addWidget(settings);

    orientationGroup_ = new QGroupBox(QStringLiteral(" byte / bits orientation "), panel);
    auto* orientationLayout = new QGridLayout(orientationGroup_);
    tight(orientationLayout);
    orientationLayout->addWidget(new QLabel(QStringLiteral("vertical"), orientationGroup_), 0, 0, 1, 2);
    orientationLayout->addWidget(new QLabel(QStringLiteral("horizontal"), orientationGroup_), 0, 2, 1, 2);
    // Button ids are ByteOrientation values, so checkedId() and button(int(value)) convert
    // straight to and from the enum. DisplayPresetBox relies on this.
    orientationButtons_ = new QButtonGroup(this);
    const struct {
        const char* text;
        ByteOrientation value;
        int row, column;
    } orientations[] = {{"T2B", ByteOrientation::T2B, 1, 0},
                        {"B2T", ByteOrientation::B2T, 1, 1},
                        {"L2R", ByteOrientation::L2R, 1, 2},
                        {"R2L", ByteOrientation::R2L, 1, 3}};
    // The hints are matched to orientations[] by position, so both arrays must keep the same
    // order.
    const char* const orientationHints[] = {
        "Top to bottom: a byte is a column of 8 rows, top row in bit 0",
        "Bottom to top: a byte is a column of 8 rows, top row in bit 7",
        "Left to right: a byte is 8 pixels of a row, leftmost pixel in bit 0",
        "Right to left: a byte is 8 pixels of a row, leftmost pixel in bit 7"};
    int hint = 0;
    for (const auto& o : orientations) {
        auto* button = new QRadioButton(QString::fromLatin1(o.text), orientationGroup_);
        button->setToolTip(QString::fromLatin1(orientationHints[hint++]));
        button->setObjectName(QStringLiteral("rb") + QString::fromLatin1(o.text));
        orientationButtons_->addButton(button, int(o.value));
        orientationLayout->addWidget(button, o.row, o.column);
    }
    // T2B is the orientation the tab starts with.
    orientationButtons_->button(int(ByteOrientation::T2B))->setChecked(true);
    layout->addWidget(orientationGroup_);

    auto* format = new QGroupBox(QStringLiteral(" output format "), panel);
    auto* formatLayout = new QGridLayout(format);
    tight(formatLayout);
    avrGcc_ = new QRadioButton(QStringLiteral("AVR GCC file"), format);
    avrGcc_->setObjectName(QStringLiteral("rbAvrGCC"));
    avrGcc_->setChecked(true);
    binFile_ = new QRadioButton(QStringLiteral("binary file"), format);
    binFile_->setObjectName(QStringLiteral("rbBinFile"));
    bmpFile_ = new QRadioButton(QStringLiteral("BMP file"), format);
    bmpFile_->setObjectName(QStringLiteral("rbBMPfile"));
    saveButton_ = toolButton(QStringLiteral("btnSave"), QStringLiteral("Save"),
                             QStringLiteral(" Save to file "), format);
    previewButton_ = toolButton(QStringLiteral("btnPrev"), QStringLiteral("Preview"),
                                QStringLiteral(" C Source Preview "), format);
    formatLayout->addWidget(avrGcc_, 0, 0);
    formatLayout->addWidget(binFile_, 1, 0);
    formatLayout->addWidget(bmpFile_, 2, 0);
    formatLayout->addWidget(saveButton_, 0, 1);
    formatLayout->addWidget(previewButton_, 1, 1);
    copyCommandButton_ = toolButton(QStringLiteral("btnCopyCommand"), QStringLiteral("Copy command line"),
                                    QStringLiteral("Put the dotwerk-cli command that writes these bytes on the "
                                                   "clipboard (a drawing is saved as a picture first)"),
                                    format);
    addToManifestButton_ = toolButton(QStringLiteral("btnAddToManifest"), QStringLiteral("Add to dotwerk.ini"),
                                      QStringLiteral("Add these settings to a firmware project's manifest as "
                                                     "[mono:NAME], for dotwerk-cli build"),
                                      format);
    // Beside Save and Preview rather than in a row of their own: the picture box above keeps its room.
    formatLayout->addWidget(copyCommandButton_, 0, 2);
    formatLayout->addWidget(addToManifestButton_, 1, 2);
    layout->addWidget(format);

    rle_ = new QCheckBox(QStringLiteral("RLE Compress"), panel);
    rle_->setObjectName(QStringLiteral("cbxRLEcompress"));
    inverted_ = new QCheckBox(QStringLiteral("Inverted"), panel);
    inverted_->setObjectName(QStringLiteral("cbxInverted"));
    includeSize_ = new QCheckBox(QStringLiteral("Include header size"), panel);
    includeSize_->setObjectName(QStringLiteral("cbxIncludeSize"));
    includeSize_->setChecked(true);
    auto* checks = new QGridLayout;
    checks->setVerticalSpacing(0);
    checks->addWidget(rle_, 0, 0);
    checks->addWidget(inverted_, 0, 1);
    checks->addWidget(includeSize_, 1, 0, 1, 2);
    layout->addLayout(checks);
    // The preset box gets the size fields, the orientation group, the Inverted and header boxes
    // and the working picture. When a preset changes the size, it applies it through applySize.
    presetBox_ = new DisplayPresetBox(
        {width_, height_, orientationButtons_, inverted_, includeSize_, &picture_, [this] { applySize(); }}, panel);
    // indexOf works because the orientation group was already added. Inserting at its index puts
    // the drop-down directly above the orientation group it sets.
    layout->insertWidget(layout->indexOf(orientationGroup_), presetBox_);

    statistics_ = new QWidget(panel);
    auto* statsLayout = new QGridLayout(statistics_);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    statsLayout->setVerticalSpacing(0);
    // The statistics labels show placeholders until the first output figures are written into
    // them.
    normalSize_ = new QLabel(QStringLiteral("---"), statistics_);
    normalSize_->setObjectName(QStringLiteral("lbRleIN"));
    compressedSize_ = new QLabel(QStringLiteral("---"), statistics_);
    compressedSize_->setObjectName(QStringLiteral("lbRleOUT"));
    gain_ = new QLabel(QStringLiteral("---"), statistics_);
    gain_->setObjectName(QStringLiteral("lbGain"));
    QFont bold = gain_->font();
    bold.setBold(true);
    gain_->setFont(bold);
    percent_ = new QLabel(QStringLiteral("--%"), statistics_);
    percent_->setObjectName(QStringLiteral("lbRlePercent"));
    statsLayout->addWidget(new QLabel(QStringLiteral("Normal size:"), statistics_), 0, 0);
    statsLayout->addWidget(normalSize_, 0, 1);
    statsLayout->addWidget(new QLabel(QStringLiteral("Compressed size:"), statistics_), 1, 0);
    statsLayout->addWidget(compressedSize_, 1, 1);
    statsLayout->addWidget(new QLabel(QStringLiteral("You can save bytes:"), statistics_), 2, 0);
    statsLayout->addWidget(gain_, 2, 1);
    statsLayout->addWidget(percent_, 2, 2);
    layout->addWidget(statistics_);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("table name:"), panel));
    tableName_ = new QLineEdit(QStringLiteral("picture"), panel);
    tableName_->setObjectName(QStringLiteral("Edit2"));
    // The field is checked as a C name; tableNameProblem supplies the message for a name it
    // refuses.
    checkCTextField(tableName_, CTextKind::Name, [](const std::string& name) { return tableNameProblem(name); });
    nameRow->addWidget(tableName_, 1);
    layout->addLayout(nameRow);
    declaration_ = new QLabel(QStringLiteral("const uint8_t picture[] PROGMEM ="), panel);
    declaration_->setObjectName(QStringLiteral("lbDeclaration"));
    layout->addWidget(declaration_);
    layout->addStretch(1);
    return panel;
}

void GraphicsFrame::connectControls() {
    for (auto* box : {width_, height_}) {
        // Typing goes to sizeEdited. Picking an entry, pressing Return or the 400 ms sizeTimer_
        // applies the size through applySize.
        connect(box, &QComboBox::editTextChanged, this, &GraphicsFrame::sizeEdited);
        connect(box, &QComboBox::activated, this, &GraphicsFrame::applySize);
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &GraphicsFrame::applySize);
    }
    connect(sizeTimer_, &QTimer::timeout, this, &GraphicsFrame::applySize);
    // Undo and redo anywhere in the tab; a text field keeps these keys for its own text.
    const struct {
        QKeySequence keys;
        void (GraphicsFrame::*slot)();
    } history[] = {{QKeySequence::Undo, &GraphicsFrame::undo},
                   {QKeySequence(Qt::CTRL | Qt::Key_Y), &GraphicsFrame::redo},
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &GraphicsFrame::redo}};
    for (const auto& h : history) {
        auto* action = new QAction(this);
        action->setShortcut(h.keys);
        // The shortcuts fire only while focus is in this frame or one of its children, so other
        // tabs keep their own keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, h.slot);
    }
    connect(scaleSlider_, &QSlider::valueChanged, this, &GraphicsFrame::scaleChanged);
    connect(grid_, &PixelGridView::pressed, this, &GraphicsFrame::gridPressed);
    connect(grid_, &PixelGridView::dragged, this, &GraphicsFrame::gridDragged);
    connect(grid_, &PixelGridView::released, this, &GraphicsFrame::gridReleased);
    connect(grid_, &PixelGridView::hovered, this, &GraphicsFrame::showPosition);
    connect(refreshTimer_, &QTimer::timeout, this, &GraphicsFrame::refreshAfterDrawing);
    connect(rebuildTimer_, &QTimer::timeout, this, &GraphicsFrame::rebuildGrid);
    connect(textTimer_, &QTimer::timeout, this, &GraphicsFrame::previewText);
    // The state, not the click: a key, a click and a screen reader's toggle all end here. "white"
    // toggles whenever the pair switches, so it alone stands for both.
    connect(twoColour_, &QCheckBox::toggled, this, &GraphicsFrame::displaySettingChanged);
    connect(white_, &QRadioButton::toggled, this, &GraphicsFrame::displaySettingChanged);
    connect(whiteBackground_, &QCheckBox::toggled, this, &GraphicsFrame::whiteBackgroundChanged);
    // All three buttons are connected, so one switch calls outputFormatChanged twice: once as the
    // old button turns off and once as the new one turns on.
    for (auto* button : {avrGcc_, binFile_, bmpFile_})
        connect(button, &QRadioButton::toggled, this, &GraphicsFrame::outputFormatChanged);
    connect(tableName_, &QLineEdit::textChanged, this, &GraphicsFrame::tableNameChanged);
    connect(previewButton_, &QPushButton::clicked, this, &GraphicsFrame::previewCSource);
    connect(saveButton_, &QPushButton::clicked, this, &GraphicsFrame::saveToFile);
    connect(copyCommandButton_, &QPushButton::clicked, this, &GraphicsFrame::copyCommandLine);
    connect(addToManifestButton_, &QPushButton::clicked, this, &GraphicsFrame::addToManifest);
    // The picture box's menu: its actions are the box's own, so the menu is built by Qt on demand.
    auto* copy = new QAction(QStringLiteral("copy"), previewBox_);
    copy->setObjectName(QStringLiteral("miCopy"));
    auto* paste = new QAction(QStringLiteral("paste"), previewBox_);
    paste->setObjectName(QStringLiteral("miPaste"));
    previewBox_->addAction(copy);
    previewBox_->addAction(paste);
    connect(copy, &QAction::triggered, this, &GraphicsFrame::copyPicture);
    connect(paste, &QAction::triggered, this, &GraphicsFrame::pastePicture);
}

void GraphicsFrame::initialise() {
    const auto store = appSettings();
    // The stored size is read as text and put into the fields as it is. Signals are blocked so no
    // size handling starts before the picture exists.
    const QString kw = QString::fromStdString(store.readText("kw", "64"));
    const QString kh = QString::fromStdString(store.readText("kh", "32"));
    {
        const QSignalBlocker blockWidth(width_), blockHeight(height_);
        width_->setEditText(kw);
        height_->setEditText(kh);
    }
    bool okW = false, okH = false;
    // Each field falls back on its own. For example, a stored "abc" by "32" gives 128 x 32,
    // provided checkPictureSize accepts that size.
    int w = kw.trimmed().toInt(&okW), h = kh.trimmed().toInt(&okH);
    if (!okW) w = 128;
    if (!okH) h = 64;
    try {
        checkPictureSize(w, h);
    } catch (const std::exception&) {
        w = 128; // a stored size the packing cannot take starts like an unreadable one
        h = 64;
    }
    picture_.reset(w, h);
    // Only the exact size 128 x 64 loads the demo picture; every other size starts from reset's
    // blank picture.
    if (w == 128 && h == 64) picture_.load(demoPicture());
    // The history starts after the load, so it begins with the loaded picture.
    picture_.startHistory();
    shownSize_ = QSize(w, h);
    // Only the low 24 bits of the stored level are kept, e.g. 0x12ABCDEF becomes 0xABCDEF.
    importSettings_.level = std::uint32_t(store.readInt("frmGRlevel", std::int32_t(kDefaultLevelBgr))) & 0xFFFFFFu;
    const int dither = store.readInt("frmGRdither", 0);
    // Stored values 0 to 3 map straight onto DitherMethod; any other value falls back to Level.
    importSettings_.dither = dither >= 0 && dither <= 3 ? DitherMethod(dither) : DitherMethod::Level;
    redrawGrid();
    updateUndoButtons();

    // Negative pending sizes mean "nothing to apply": stored ones start at 0.
    const QSize screen = screenExtent();
    // The defaults are 300 and 177. storedSize bounds each value between 0 and the screen's
    // extent.
    pendingPanelWidth_ = storedSize(store.readInt("frGRpnl2", 300), 0, screen.width());
    pendingPictureHeight_ = storedSize(store.readInt("frGRpnl3", 177), 0, screen.height());
    // A frame that is already visible gets no new showEvent, so the apply is queued here instead.
    if (isVisible()) QTimer::singleShot(0, this, &GraphicsFrame::applyPanelSizes);
}

void GraphicsFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The stored panel sizes need the splitters' real sizes, which exist once the shown frame has
    // been laid out: right after the show has been handled.
    if (pendingPanelWidth_ >= 0) QTimer::singleShot(0, this, &GraphicsFrame::applyPanelSizes);
}

void GraphicsFrame::applyPanelSizes() {
    if (pendingPanelWidth_ < 0) return;
    const int total = mainSplitter_->width();
    // For example, a 900 px splitter and a stored width of 300 give sizes {600, 300}. A stored 850
    // is held to at most 800, leaving the grid 100 px.
    const int panelWidth = storedSize(pendingPanelWidth_, 0, total - 100); // the picture keeps a strip
    mainSplitter_->setSizes({std::max(0, total - panelWidth), panelWidth});
    const int rightHeight = rightSplitter_->height();
    int pictureHeight = pendingPictureHeight_;
    // A stored height that would leave less than 10 px below gives way to half the height.
    if (pictureHeight > rightHeight - 10) pictureHeight = rightHeight / 2;
    // The output controls come first: the picture box gives up height (down to a small box) so
    // that they all show without scrolling.
    const int controlsHeight = lowerArea_->widget()->sizeHint().height() + rightSplitter_->handleWidth();
    // Example with a right height of 600 and controls needing 450: a stored 177 becomes max(150,
    // 60) = 150. With controls needing 580, it becomes max(20, 60) = 60. The result never exceeds
    // the stored height itself: a stored 40 gives max(min(40, 20), min(40, 60)) = 40.
    pictureHeight = std::max(std::min(pictureHeight, rightHeight - controlsHeight), std::min(pictureHeight, 60));
    rightSplitter_->setSizes({pictureHeight, std::max(0, rightHeight - pictureHeight)});
    // Both values go back to -1, so later shows do not apply the stored sizes again.
    pendingPanelWidth_ = pendingPictureHeight_ = -1;
}

HexReaderWindow* GraphicsFrame::hexReader() const {
    // Null when there is no reader window, since the QPointer clears itself once the window is
    // deleted.
    return hexReader_.data();
}
int GraphicsFrame::rightPanelWidth() const {
    return rightPanel_->width();
}
int GraphicsFrame::picturePanelHeight() const {
    return picturePanel_->height();
}

} // namespace dotwerk
