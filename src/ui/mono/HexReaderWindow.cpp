#include "ui/mono/HexReaderWindow.h"

#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "platform/TextCodec.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/GuessPanel.h"
#include "ui/shell/Utilities.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dotwerk {

namespace {
const char* const kPrompt = "Paste here HEX data of desired picture";
}

HexReaderWindow::HexReaderWindow(GraphicsFrame* frame, const QString& widthText, const QString& heightText)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), frame_(frame) {
    setObjectName(QStringLiteral("frmHexfromC"));
    setWindowTitle(QStringLiteral("Read HEX from C file"));
    resize(560, 420);

    width_ = new QLineEdit(widthText, this);
    width_->setObjectName(QStringLiteral("Edit1"));
    height_ = new QLineEdit(heightText, this);
    height_->setObjectName(QStringLiteral("Edit2"));
    auto* convertButton = new QPushButton(QStringLiteral("convert"), this);
    convertButton->setObjectName(QStringLiteral("BitBtn1"));
    auto* guessButton = new QPushButton(QStringLiteral("&Guess"), this);
    guessButton->setObjectName(QStringLiteral("btnGuess"));
    guessButton->setToolTip(QStringLiteral("Find the width and byte orientation from the table alone"));

    auto* group = new QGroupBox(QStringLiteral(" byte orientation "), this);
    vertical_ = new QRadioButton(QStringLiteral("vertical"), group);
    vertical_->setObjectName(QStringLiteral("rbVerical"));
    horizontal_ = new QRadioButton(QStringLiteral("horizontal"), group);
    horizontal_->setObjectName(QStringLiteral("rbHorizontal"));
    horizontal_->setChecked(true);
    auto* t2b = new QCheckBox(QStringLiteral("T2B / B2T"), group);
    t2b->setObjectName(QStringLiteral("CheckBox1"));
    t2b->setEnabled(false);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(vertical_);
    groupLayout->addWidget(horizontal_);
    groupLayout->addWidget(t2b);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("RichEdit1"));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"), 10);
    courier.setStyleHint(QFont::Monospace);
    text_->setFont(courier);
    text_->setPlainText(QString::fromLatin1(kPrompt));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Width"), this));
    top->addWidget(width_);
    top->addWidget(new QLabel(QStringLiteral("Height"), this));
    top->addWidget(height_);
    top->addWidget(group);
    top->addWidget(convertButton);
    top->addWidget(guessButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(text_, 1);

    connect(convertButton, &QPushButton::clicked, this, &HexReaderWindow::convert);
    connect(guessButton, &QPushButton::clicked, this, &HexReaderWindow::guess);
}

void HexReaderWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    text_->setPlainText(QString::fromLatin1(kPrompt));
    text_->selectAll();
    text_->setFocus();
}

void HexReaderWindow::convert() {
    const int width = parseInt32Or(width_->text().toStdString(), 128);
    const auto orientation = vertical_->isChecked() ? HexOrientation::Vertical : HexOrientation::Horizontal;
    // The pasted text is C source: bytes of the program's code page, line breaks as typed.
    const auto result = frame_->drawHexTable(toCp1250(text_->toPlainText()), width, orientation);
    text_->setPlainText(result.error ? QStringLiteral("error") : fromCp1250(result.text));
}

} // namespace dotwerk

namespace dotwerk {

void HexReaderWindow::guess() {
    std::vector<GuessCandidate> candidates;
    try {
        // Lengths with many divisors mean hundreds of layouts to score: up to a second for the largest.
        const BusyCursor busy;
        candidates = guessFormat(parseTableBytes(toCp1250(text_->toPlainText())), 8);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    auto* panel = new GuessPanel(candidates, frame_, this);
    // The fields then say what was drawn, where "convert" can read that layout.
    connect(panel, &GuessPanel::drawn, this, [this](const GuessCandidate& c) {
        width_->setText(QString::number(c.width));
        height_->setText(QString::number(c.height));
        if (c.orientation == ByteOrientation::T2B) vertical_->setChecked(true);
        if (c.orientation == ByteOrientation::R2L) horizontal_->setChecked(true);
    });
    panel->setWindowFlag(Qt::Window);
    panel->show();
}

} // namespace dotwerk
