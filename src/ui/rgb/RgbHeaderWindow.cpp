// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rgb/RgbHeaderWindow.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/shell/CodePane.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Utilities.h"
#include "ui/shell/FormStorage.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace dotwerk {

// QPointer turns null when the window is destroyed, so the next call builds a fresh window instead
// of returning a dangling reference. The window has no parent and is a top-level window of its
// own.
RgbHeaderWindow& RgbHeaderWindow::instance() {
    static QPointer<RgbHeaderWindow> window;
    if (!window) window = new RgbHeaderWindow();
    return *window;
}

// The Qt::Window flag makes the widget a separate window even when a parent is given.
RgbHeaderWindow::RgbHeaderWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmRgbHeader"));
    FormStorage::attach(this, objectName());
    setWindowTitle(QStringLiteral("RGB header file"));
    // A tool window: it must not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    editor_ = createCodePane(this, QStringLiteral("SynEdit1"));
    layout->addWidget(editor_);
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu position arrives in the editor's own coordinates; showMenu maps it to the screen.
    connect(editor_, &QWidget::customContextMenuRequested, this, &RgbHeaderWindow::showMenu);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 2, 4, 4);
    auto* save = new QPushButton(QStringLiteral("Save as..."), this);
    save->setObjectName(QStringLiteral("btnSaveAs"));
    save->setToolTip(QStringLiteral("Write this text to a file (Ctrl+S)"));
    // The shortcut works while this window is active.
    save->setShortcut(QKeySequence::Save);
    buttons->addStretch(1);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &RgbHeaderWindow::saveAs);
    closeOnEscape(this);
}

// Each line is decoded from Windows-1250 and followed by CR LF, the last line included. Example:
// {"a", "b"} becomes "a\r\nb\r\n", and an empty vector leaves the pane empty. The name is kept for
// saveAs, which proposes "picture.h" when the name is empty.
void RgbHeaderWindow::showLines(const std::vector<std::string>& lines, const QString& proposedName) {
    proposedName_ = proposedName;
    QString text;
    for (const auto& line : lines) {
        text += fromCp1250(line);
        text += QLatin1String("\r\n");
    }
    editor_->clear();
    editor_->setText(text);
    show();
    // The window is shown and brought to the front without becoming modal.
    raise();
}

void RgbHeaderWindow::selectAll() {
    editor_->selectAll(true);
}

void RgbHeaderWindow::copy() {
    // With nothing selected the clipboard gets an empty text, as the menu promises.
    QApplication::clipboard()->setText(editor_->selectedText());
}

void RgbHeaderWindow::paste() {
    // Replaces the whole text of the pane rather than inserting at the cursor.
    editor_->setText(QApplication::clipboard()->text());
}

QString RgbHeaderWindow::saveAs() {
    FileRequest request;
    request.caption = QStringLiteral("Save the C text");
    // The folder is remembered under "frmRGBsvH"; when nothing is stored, the dialog starts in
    // startFolder.
    const std::string folder = appSettings().readText("frmRGBsvH", "");
    request.folder = folder.empty() ? startFolder() : QString::fromStdString(folder);
    request.filters = {QStringLiteral("C header (*.h)"), QStringLiteral("C source (*.c)"), QStringLiteral("All files (*)")};
    request.proposedName = proposedName_.isEmpty() ? QStringLiteral("picture.h") : proposedName_;
    const QString path = chooseFile(this, request);
    // An empty path means the dialog was cancelled; the stored folder stays unchanged.
    if (path.isEmpty()) return {};
    // The folder is stored before writing, so it is remembered even when the write then fails.
    appSettings().writeText("frmRGBsvH", QFileInfo(path).absolutePath().toStdString());
    try {
        // The pane holds the text with CR LF line ends, as the program writes its C files.
        writeFileAtomically(toPath(path), toCp1250(editor_->text()));
    } catch (const DotwerkError& e) {
        // A failed write is reported and gives the same empty result as a cancel.
        showError(QString::fromStdString(e.what()));
        return {};
    }
    return path;
}

void RgbHeaderWindow::showMenu(const QPoint& at) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    menu.addAction(QStringLiteral("Select All"), this, &RgbHeaderWindow::selectAll);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Copy"), this, &RgbHeaderWindow::copy);
    menu.addAction(QStringLiteral("Paste"), this, &RgbHeaderWindow::paste);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Save as..."), this, &RgbHeaderWindow::saveAs);
    // exec blocks until an action is chosen or the menu is dismissed; the path that saveAs returns
    // is dropped here.
    menu.exec(editor_->mapToGlobal(at));
}

} // namespace dotwerk
