// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/AboutWindow.h"

#include "core/shell/Version.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace dotwerk {

// A modal dialog whose size is fixed once all its widgets are laid out.
AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    auto* name = new QLabel(QStringLiteral("Dotwerk"), this);
    QFont big = name->font();
    // The product name is drawn 8 points larger than the label's font, in bold.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QString::fromStdString(versionText()), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    version->setAlignment(Qt::AlignCenter);
    auto* what = new QLabel(QStringLiteral("Fonts and pictures as C tables for small graphic displays"), this);
    what->setAlignment(Qt::AlignCenter);
    auto* contact = new QLabel(QStringLiteral("Contact: dotwerk@example.org"), this);
    contact->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setToolTip(QStringLiteral("Close this window"));
    // As the default button, Close is pressed by Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Clicks on the labels count as clicks on the window.
    for (QLabel* label : {name, version, what, contact}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(what);
    layout->addWidget(contact);
    layout->addSpacing(8);
    layout->addWidget(close, 0, Qt::AlignCenter);
    // The width is never below 340 pixels; otherwise the dialog keeps the size its layout asks
    // for.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void AboutWindow::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first; then any press that reaches the dialog closes it. This includes
    // presses on the labels, which let their clicks through to the dialog.
    QDialog::mousePressEvent(event);
    accept();
}

} // namespace dotwerk
