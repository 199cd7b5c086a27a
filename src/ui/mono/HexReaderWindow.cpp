// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/FormStorage.h"
#include "ui/mono/HexReaderWindow.h"

#include "core/mono/HexReader.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "platform/TextCodec.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/GuessPanel.h"
#include "ui/shell/Utilities.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QShortcut>
#include <QTextCursor>
#include <QUrl>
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
// The prompt fills the editor on first show and is selected, so a paste or typing replaces it.
const char* const kPrompt = "Paste here HEX data of desired picture";
}

HexReaderWindow::HexReaderWindow(GraphicsFrame* frame, const QString& widthText, const QString& heightText,
                                 ByteOrientation orientation)
    : QWidget(frame ? frame->window() : nullptr, Qt::Window), frame_(frame) {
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
    (isVertical(orientation) ? vertical_ : horizontal_)->setChecked(true);
    auto* t2b = reversed_ = new QCheckBox(QStringLiteral("T2B / B2T"), group);
    t2b->setObjectName(QStringLiteral("CheckBox1"));
    // The box is ticked for the two reversed orders, B2T and L2R. orientation() maps the controls
    // back, so the tab's orientation round-trips; R2L gives horizontal, unticked.
    t2b->setChecked(orientation == ByteOrientation::B2T || orientation == ByteOrientation::L2R);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(vertical_);
    groupLayout->addWidget(horizontal_);
    groupLayout->addWidget(t2b);

    text_ = new QPlainTextEdit(this);
    text_->setTabChangesFocus(true); // Tab and Shift+Tab leave the text as in every other field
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
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lbStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(text_, 1);
    layout->addWidget(status_);

    convertButton->setToolTip(QStringLiteral("Draw the pasted bytes into the picture"));
    t2b->setToolTip(QStringLiteral("The other bit order: vertical bytes with the top pixel in bit 7 (B2T), "
                                   "horizontal bytes with the leftmost pixel in bit 0 (L2R)"));
    connect(convertButton, &QPushButton::clicked, this, &HexReaderWindow::convert);
    closeOnEscape(this);
    // A file dropped on the text reaches the window, which loads it, instead of its path landing in the text.
    setAcceptDrops(true);
    // With drops off on the editor, a dropped file goes to this window's dropEvent instead of
    // being pasted into the text as a path.
    text_->setAcceptDrops(false);
    connect(guessButton, &QPushButton::clicked, this, &HexReaderWindow::guess);
}

void HexReaderWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The prompt only when the window first shows: showing it again must not take the user's text.
    if (showPrompt_) {
        showPrompt_ = false;
        text_->setPlainText(QString::fromLatin1(kPrompt));
        text_->selectAll();
    }
    text_->setFocus();
}

ByteOrientation HexReaderWindow::orientation() const {
    const bool reversed = reversed_->isChecked();
    if (vertical_->isChecked()) return reversed ? ByteOrientation::B2T : ByteOrientation::T2B;
    return reversed ? ByteOrientation::L2R : ByteOrientation::R2L;
}

void HexReaderWindow::convert() {
    // A width field that is not a number falls back to 128 for the plain table read below.
    const int width = parseInt32Or(width_->text().toStdString(), 128);
    // The pasted text is C source in the program's code page; a whole declaration with comments is
    // read from its braces. The text stays as the user pasted it.
    const std::string body = hexTableBody(toCp1250(text_->toPlainText()));
    // A table with our own header is read as the tab wrote it: the header gives the size.
    const HexBytes bytes = readHexBytes(body);
    // The own-header reading is tried only when the whole body parses as bytes. A table with a bad
    // value goes straight to the plain reading, which reports where it broke.
    if (!bytes.result.error) {
        // The height field, 0 when it is not a number, goes along with the orientation to the
        // header reader. A table it recognises is drawn with the header's size.
        if (const auto table = readOwnHeaderTable(bytes.bytes, orientation(), parseInt32Or(height_->text().toStdString(), 0))) {
            frame_->drawHeaderTable(*table);
            // The fields are rewritten with the header's size, so what is shown matches what was
            // drawn.
            width_->setText(QString::number(table->width));
            height_->setText(QString::number(table->height));
            status_->setText(QStringLiteral("%1 bytes read: a %2 x %3 picture with its %4header.")
                                 .arg(bytes.result.bytesRead)
                                 .arg(table->width)
                                 .arg(table->height)
                                 .arg(table->compressed ? QStringLiteral("RLE ") : QString()));
            return;
        }
    }
    // For a plain table the width field and the orientation decide the layout; the height field is
    // not used here.
    const auto result = frame_->drawHexTable(body, width, orientation());
    if (!result.error) {
        status_->setText(QStringLiteral("%1 bytes drawn.").arg(result.bytesRead));
        return;
    }
    // Offsets are in code-page bytes, one per character, so they hold in the editor's text too.
    QTextCursor cursor(text_->document());
    cursor.setPosition(int(result.errorOffset));
    // The bad token is selected, with at least one character when its length is 0, so the
    // selection is always visible.
    cursor.setPosition(int(result.errorOffset + std::max<std::size_t>(result.errorLength, 1)), QTextCursor::KeepAnchor);
    text_->setTextCursor(cursor);
    text_->setFocus();
    // bytesRead counts the good values before the failure. With 10 good bytes the message reads
    // "Value 11 is wrong", and those 10 bytes are already drawn.
    status_->setText(QStringLiteral("Value %1 is wrong: \"%2\" is not a hex number like 0x1F. The %3 bytes before it are drawn.")
                         .arg(result.bytesRead + 1)
                         .arg(fromCp1250(result.errorToken))
                         .arg(result.bytesRead));
}

// On failure the status line says why, false is returned, and the text is left as it was.
bool HexReaderWindow::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        status_->setText(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    // A C file of some megabytes is the most anyone pastes; a bigger one is not a table.
    constexpr qint64 kMaxBytes = 16 << 20;
    if (file.size() > kMaxBytes) {
        status_->setText(QStringLiteral("%1 is too big for a C table.").arg(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Each byte becomes one character through the code page, the same mapping convert reverses
    // with toCp1250.
    text_->setPlainText(fromCp1250(std::string(bytes.constData(), std::size_t(bytes.size()))));
    status_->setText(QStringLiteral("Loaded %1.").arg(QFileInfo(path).fileName()));
    return true;
}

namespace {
// Only the first dropped URL that is a local file ending in .c or .h counts, in any letter case.
// Non-local URLs give an empty path and are skipped.
QString droppedCFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls()) {
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (!path.isEmpty() && (suffix == QLatin1String("c") || suffix == QLatin1String("h"))) return path;
    }
    return {};
}
} // namespace

void HexReaderWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag with no such file is not accepted, so no drop follows.
    if (!droppedCFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void HexReaderWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedCFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    loadFile(path);
}

} // namespace dotwerk

namespace dotwerk {

void HexReaderWindow::guess() {
    std::vector<GuessCandidate> candidates;
    try {
        // Lengths with many divisors mean hundreds of layouts to score: up to a second for the largest.
        const BusyCursor busy;
        // A table that cannot be parsed throws, and the message is shown. No panel opens then.
        candidates = guessFormat(parseTableBytes(toCp1250(text_->toPlainText())), 8);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    // The panel is parented to this window and deletes itself on close. It is also deleted if this
    // window goes first.
    auto* panel = new GuessPanel(candidates, frame_, this);
    // The fields then say what was drawn, where "convert" can read that layout.
    connect(panel, &GuessPanel::drawn, this, [this](const GuessCandidate& c) {
        width_->setText(QString::number(c.width));
        height_->setText(QString::number(c.height));
        (isVertical(c.orientation) ? vertical_ : horizontal_)->setChecked(true);
        // The same reversed-order rule the constructor uses for the check box.
        reversed_->setChecked(c.orientation == ByteOrientation::B2T || c.orientation == ByteOrientation::L2R);
    });
    // Without this flag the parented dialog would still be a window. Setting it after construction
    // keeps it a separate top-level window beside the reader.
    panel->setWindowFlag(Qt::Window);
    FormStorage::placeBeside(panel, this);
    panel->show();
}

} // namespace dotwerk
