// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rgb/RgbHeaderWindow.h"

#include "platform/TextCodec.h"
#include "ui/shell/CodePane.h"
#include "ui/shell/Utilities.h"
#include "ui/shell/FormStorage.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace dotwerk {

RgbHeaderWindow& RgbHeaderWindow::instance() {
    static QPointer<RgbHeaderWindow> window;
    if (!window) window = new RgbHeaderWindow();
    return *window;
}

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
    connect(editor_, &QWidget::customContextMenuRequested, this, &RgbHeaderWindow::showMenu);
    closeOnEscape(this);
}

void RgbHeaderWindow::showLines(const std::vector<std::string>& lines) {
    QString text;
    for (const auto& line : lines) {
        text += fromCp1250(line);
        text += QLatin1String("\r\n");
    }
    editor_->clear();
    editor_->setText(text);
    show();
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
    editor_->setText(QApplication::clipboard()->text());
}

void RgbHeaderWindow::showMenu(const QPoint& at) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    menu.addAction(QStringLiteral("Select All"), this, &RgbHeaderWindow::selectAll);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Copy"), this, &RgbHeaderWindow::copy);
    menu.addAction(QStringLiteral("Paste"), this, &RgbHeaderWindow::paste);
    menu.exec(editor_->mapToGlobal(at));
}

} // namespace dotwerk
