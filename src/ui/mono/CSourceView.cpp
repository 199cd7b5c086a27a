#include "ui/mono/CSourceView.h"

#include "ui/shell/CodePane.h"
#include "ui/shell/FormStorage.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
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
    // The editor keeps Escape for itself, so the window listens for it as a shortcut as well.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
}

void CSourceView::showText(const QString& text) {
    pane_->setText(text);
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
