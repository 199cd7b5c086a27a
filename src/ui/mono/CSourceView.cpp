// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mono/CSourceView.h"

#include "ui/shell/CodePane.h"
#include "ui/shell/Utilities.h"
#include "ui/shell/FormStorage.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>
#include <QShortcut>
#include <QVBoxLayout>

namespace dotwerk {

CSourceView& CSourceView::instance() {
    // Lives until the program ends, like the other whole-run windows.
    static CSourceView* view = new CSourceView();
    return *view;
}

CSourceView::CSourceView(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmCview"));
    FormStorage::attach(this, objectName());
    setWindowTitle(QStringLiteral("C source view"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pane_ = createCodePane(this, QStringLiteral("SynEdit1"));
    layout->addWidget(pane_);
    // The editor keeps Escape for itself; the window takes it first.
    closeOnEscape(this);
}

void CSourceView::showText(const QString& text) {
    pane_->setText(text);
    // Wide enough for the longest line, up to the screen's width.
    int longest = 0;
    for (const auto& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, int(line.size()));
    const QFontMetrics metrics(pane_->font());
    int wanted = metrics.horizontalAdvance(QString(longest + 2, QLatin1Char('0'))) + pane_->marginWidth(0) +
                 pane_->marginWidth(1) + 40; // frame and the vertical scroll bar
    if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableGeometry().width() - 20);
    if (wanted > width()) resize(wanted, height());
    show();
    raise();
    activateWindow();
}

QString CSourceView::text() const {
    return pane_->text();
}

void CSourceView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace dotwerk
