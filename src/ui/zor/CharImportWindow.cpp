// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zor/CharImportWindow.h"

#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/shell/FormStorage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace dotwerk {

namespace {

// An editable font list that fills itself anew with the installed fonts each time it opens.
class InstalledFontList : public QComboBox {
  public:
    // Editable, so a font name that is not in the list can be typed.
    explicit InstalledFontList(QWidget* parent) : QComboBox(parent) { setEditable(true); }
    void refill() {
        // The text shown is kept across the refill, so opening the list never changes the chosen
        // font.
        const QString text = currentText();
        // With signals blocked, clearing, refilling and restoring the text emit no
        // currentTextChanged, so fontChosen neither writes the setting nor asks for a rendering.
        const QSignalBlocker block(this);
        clear();
        addItems(QFontDatabase::families());
        setEditText(text);
    }
    // Refilled at each opening, so fonts installed while the window is open show up.
    void showPopup() override {
        refill();
        QComboBox::showPopup();
    }
};

} // namespace

// Builds the controls, then loads the stored font and size into them and into the shared state
// before the change handlers are connected, so loading them asks for no rendering. The state is
// held by reference and must outlive this window, which deletes itself when closed.
CharImportWindow::CharImportWindow(zor::ZorImportState& state, QWidget* zorWindow)
    : QWidget(zorWindow, Qt::Window), state_(state) {
    setObjectName(QStringLiteral("CharImport"));
    FormStorage::attach(this, objectName());
    setWindowTitle(QStringLiteral("Char import TOOL"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(280, 200);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setVerticalSpacing(4);
    layout->addWidget(new QLabel(QStringLiteral("Choose font:"), this), 0, 0, 1, 2);
    auto* fonts = new InstalledFontList(this);
    fontList_ = fonts;
    fontList_->setObjectName(QStringLiteral("cbImportFont"));
    // Filled once here as well, so the list holds the fonts before it is first opened.
    fonts->refill();
    layout->addWidget(fontList_, 1, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Size:"), this), 2, 0);
    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("seImportSize"));
    size_->setRange(zor::kMinImportSize, zor::kMaxImportSize);
    layout->addWidget(size_, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("move"), this), 3, 0);
    const struct {
        const char* caption;
        const char* hint;
        const char* name;
        int dx, dy;
    } shifts[] = {{"\u2192", "Shift right", "btnImpShiftRight", 1, 0},
                  {"\u2190", "Shift left", "btnImpShiftLeft", -1, 0},
                  {"\u2193", "Shift down", "btnImpShiftDown", 0, 1},
                  {"\u2191", "Shift up", "btnImpShiftUp", 0, -1}};
    auto* shiftRow = new QHBoxLayout;
    for (const auto& s : shifts) {
        auto* button = new QPushButton(QString::fromUtf8(s.caption), this);
        button->setObjectName(QString::fromLatin1(s.name));
        button->setToolTip(QString::fromLatin1(s.hint));
        button->setFixedSize(30, 24);
        const int dx = s.dx, dy = s.dy;
        // dx and dy are copied into the handler; right and down add 1 to offsetX or offsetY, left
        // and up subtract 1.
        connect(button, &QPushButton::clicked, this, [this, dx, dy] { shift(dx, dy); });
        shiftRow->addWidget(button);
    }
    shiftRow->addStretch(1);
    layout->addLayout(shiftRow, 3, 1, 1, 3);
    auto* all = new QPushButton(QStringLiteral("Try import all\ncharacters"), this);
    all->setObjectName(QStringLiteral("btnImportAll"));
    all->setMinimumHeight(40);
    connect(all, &QPushButton::clicked, this, &CharImportWindow::importAllRequested);
    layout->addWidget(all, 4, 0, 1, 4);
    // Off: every character to the top left of its cell, as it always was; on: where the font puts it.
    keepBaseline_ = new QCheckBox(QStringLiteral("Keep the font's baseline"), this);
    keepBaseline_->setObjectName(QStringLiteral("cbKeepBaseline"));
    keepBaseline_->setChecked(state_.keepBaseline);
    // The box only writes the state; no rendering is asked for until something else asks.
    connect(keepBaseline_, &QCheckBox::toggled, this, [this](bool on) { state_.keepBaseline = on; });
    layout->addWidget(keepBaseline_, 5, 0, 1, 4);
    layout->setRowStretch(6, 1);

    // The stored choices, without rendering.
    const SettingsStore settings = appSettings();
    // Font names are stored as CP1250 text and converted each way; "Arial" when nothing is stored.
    fontList_->setEditText(fromCp1250(settings.readText("importfont", "Arial")));
    // A stored size outside the import range is clamped into it, and the clamped value is written
    // back so the setting holds a valid size from now on.
    size_->setValue(std::clamp(settings.readInt("fontimportsize", 8), zor::kMinImportSize, zor::kMaxImportSize));
    settings.writeInt("fontimportsize", size_->value());
    // The state is taken from the controls after loading, so it matches what they show, with a
    // clamped size already in place.
    state_.fontName = toCp1250(fontList_->currentText());
    state_.pointSize = size_->value();

    // Connected last, so the values set above do not reach these handlers.
    connect(fontList_, &QComboBox::currentTextChanged, this, &CharImportWindow::fontChosen);
    connect(size_, &QSpinBox::valueChanged, this, &CharImportWindow::sizeChanged);
}

void CharImportWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // shown_ is set at the first showing and never cleared, so hiding the window later does not
    // stop renderings.
    shown_ = true;
}

void CharImportWindow::closeEvent(QCloseEvent* event) {
    // The size is stored once more on closing.
    appSettings().writeInt("fontimportsize", size_->value());
    QWidget::closeEvent(event);
}

// The setting and the state follow every change, even before the window is shown; autoPlace and
// the rendering come only once it has been shown.
void CharImportWindow::fontChosen(const QString& name) {
    appSettings().writeText("importfont", toCp1250(name));
    state_.fontName = toCp1250(name);
    if (!shown_) return;
    // Only font and size changes set autoPlace; shift leaves it as it is.
    state_.autoPlace = true;
    emit renderRequested();
}

void CharImportWindow::sizeChanged(int size) {
    appSettings().writeInt("fontimportsize", size);
    state_.pointSize = size;
    if (!shown_) return;
    state_.autoPlace = true;
    emit renderRequested();
}

// Offsets add up over repeated clicks; font and size are reread from the controls so the rendering
// uses what they show, and it is asked for without waiting for shown_.
void CharImportWindow::shift(int dx, int dy) {
    state_.offsetX += dx;
    state_.offsetY += dy;
    state_.fontName = toCp1250(fontList_->currentText());
    state_.pointSize = size_->value();
    emit renderRequested();
}

} // namespace dotwerk
