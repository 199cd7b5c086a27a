// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/Utilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

namespace dotwerk {

namespace {
// Translates the icon into the form the question asker takes; every icon other than Critical and
// Question, Information and NoIcon included, becomes Warning.
MessageForm formOf(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Critical: return MessageForm::Error;
    case QMessageBox::Question: return MessageForm::Question;
    default: return MessageForm::Warning;
    }
}
} // namespace

QString errorCaption() { return QStringLiteral(" BŁĄD !"); }
QString warningCaption() { return QStringLiteral(" OSTRZEŻENIE"); }
QString questionCaption() { return QStringLiteral("Confirmation"); }

// toRawText keeps characters that the plain-text view would replace; the loop then turns the
// Unicode paragraph and line separators the document uses into '\n'.
QString exactText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    return text;
}

QMessageBox::StandardButton messageBox(const QString& text, const QString& caption, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons) {
    // With an asker installed no box is shown; the asker gets only the form, caption and text, not
    // the buttons, so whatever button it gives back is the result.
    if (const auto& ask = questionAsker()) return ask(formOf(icon), caption, text);
    // Owned by the active window, which is null when no window of the program is active.
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton messageBox(const QString& text, MessageForm form) {
    switch (form) {
    case MessageForm::Error: return messageBox(text, errorCaption(), QMessageBox::Critical, QMessageBox::Ok);
    case MessageForm::Warning: return messageBox(text, warningCaption(), QMessageBox::Warning, QMessageBox::Ok);
    case MessageForm::Question:
        return messageBox(text, questionCaption(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    }
    // Reached only for a value outside the three forms, and then no button counts as pressed.
    return QMessageBox::NoButton;
}

void showError(const QString& text) { messageBox(text, MessageForm::Error); }
void showWarning(const QString& text) { messageBox(text, MessageForm::Warning); }
// Any answer but Yes, including closing the box, counts as false.
bool askQuestion(const QString& text) { return messageBox(text, MessageForm::Question) == QMessageBox::Yes; }

void setCheckedSilently(QCheckBox* box, bool checked) {
    if (!box) return;
    // The blocker stops every signal of the box, toggled and clicked included, until the function
    // returns, then restores the previous blocking state.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void setChildrenEnabled(QWidget* container, bool enabled) {
    if (!container) return;
    // A group box of any kind is accepted, but a frame or widget only when it is exactly QFrame or
    // QWidget: a subclass such as a label or a scroll area is left alone. Only direct child
    // widgets are switched.
    if (!qobject_cast<QGroupBox*>(container) && container->metaObject() != &QFrame::staticMetaObject &&
        container->metaObject() != &QWidget::staticMetaObject)
        return;
    for (QObject* child : container->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isWidgetType()) widget->setEnabled(enabled);
}

void waitPumping(int ms) {
    QElapsedTimer timer;
    timer.start();
    // Events are handled at least once, also when the process got the processor back only after
    // the time was up.
    do {
        QEventLoop loop;
        // Each pass waits only for the time left: with ms = 100 and 30 already gone the timer runs
        // 70 ms; once the time is up the floor of 1 ms still lets one pass handle pending events,
        // also for ms of zero or less.
        QTimer::singleShot(std::max<qint64>(1, ms - timer.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    } while (timer.elapsed() < ms);
}

QSize screenExtent() {
    QSize extent;
    // Width and height are taken as maxima separately, so one tall and one wide screen give a size
    // larger than either.
    for (const QScreen* screen : QGuiApplication::screens()) extent = extent.expandedTo(screen->virtualSize());
    // With no screens the size stays invalid, which counts as empty, so the fallback is used.
    return extent.isEmpty() ? QSize(4096, 4096) : extent;
}

// Override cursors stack, so nested BusyCursors each push one cursor and pop it again.
BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

} // namespace dotwerk

namespace dotwerk {

namespace {

// An event filter owned by the window, so it is deleted along with it; it closes the window on a
// bare Escape from the window or any watched child.
class EscapeCloser : public QObject {
  public:
    explicit EscapeCloser(QWidget* window) : QObject(window), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // ShortcutOverride comes before the key press and before shortcuts and editors see the
        // key, which lets Escape be claimed even in a widget that would keep it.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // A watched widget that now sits in another window is passed over, so only this window is
        // closed.
        if (!widget || widget->window() != window_) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Claimed here so that no shortcut of another window takes it; the key press follows.
            event->accept();
            return true;
        }
        // close() sends a close event, so the window's own close handling still runs and may
        // refuse it.
        window_->close();
        return true;
    }

  private:
    QWidget* window_;
};

} // namespace

// Only widgets present at the time of the call are watched; children added later let Escape
// through.
void closeOnEscape(QWidget* window) {
    auto* closer = new EscapeCloser(window);
    window->installEventFilter(closer);
    for (auto* child : window->findChildren<QWidget*>())
        child->installEventFilter(closer);
}

} // namespace dotwerk
