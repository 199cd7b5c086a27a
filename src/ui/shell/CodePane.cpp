// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/CodePane.h"

#include "core/shell/Text.h"
#include "platform/TextCodec.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QKeyEvent>

namespace dotwerk {

namespace {

// One monospace font is set as the default and for all styles, then colours are set per group of
// styles. Preprocessor lines get a bold copy of the font and black.
class ColouredCppLexer : public QsciLexerCPP {
public:
    explicit ColouredCppLexer(QObject* parent) : QsciLexerCPP(parent) {
        QFont font(QStringLiteral("Courier New"), 10);
        // The style hint lets Qt pick another monospace face where Courier New is not installed.
        font.setStyleHint(QFont::Monospace);
        setDefaultFont(font);
        setFont(font);
        const QColor green(0, 128, 0), blue(0, 0, 255), purple(128, 0, 128), red(255, 0, 0);
        for (int style : {Comment, CommentLine, CommentDoc, CommentLineDoc, CommentDocKeyword}) setColor(green, style);
        setColor(blue, Identifier);
        for (int style : {Keyword, KeywordSet2, Number}) setColor(purple, style);
        for (int style : {DoubleQuotedString, SingleQuotedString, RawString, VerbatimString}) setColor(red, style);
        QFont bold = font;
        bold.setBold(true);
        setFont(bold, PreProcessor);
        setColor(QColor(0, 0, 0), PreProcessor);
    }
};

// Scintilla keeps every key: Tab would indent for ever and Escape would never reach a dialog. Here
// Tab and Shift+Tab move the focus as in every other field, Ctrl+Tab puts a tab into the text, and
// Escape goes on to the window.
class KeyboardCodePane : public QsciScintilla {
public:
    using QsciScintilla::QsciScintilla;

protected:
    // Keys are intercepted in event(), ahead of Scintilla's own handling. Only Ctrl, Alt and Meta
    // count as modifiers here, so Shift+Tab, which arrives as Backtab or as Tab with Shift, still
    // moves the focus.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && mods == Qt::NoModifier) {
                // The focus moves forward only on a plain Tab without Shift. Backtab or Shift+Tab
                // moves it back.
                QWidget::focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
            // Ctrl+Tab sends Scintilla's tab command. A read-only pane still swallows the key, so
            // the focus does not move.
            if (key->key() == Qt::Key_Tab && mods == Qt::ControlModifier) {
                if (!isReadOnly()) SendScintilla(SCI_TAB);
                return true;
            }
            // While an autocompletion list is open, Scintilla keeps Escape so it can close the
            // list. Otherwise the event is ignored and false is returned, so Qt passes the key on
            // to the parent.
            if (key->key() == Qt::Key_Escape && !isListActive()) {
                event->ignore();
                return false;
            }
        }
        return QsciScintilla::event(event);
    }
};

} // namespace

// UTF-8 mode lets Qt strings go into Scintilla whole. The lexer is parented to the pane and is
// deleted with it. New lines are entered as CR LF. Margin 0 is sized for five digits ("00000") or
// hidden, and margin 1 is always hidden.
QsciScintilla* createCodePane(QWidget* parent, const QString& objectName, bool withGutter) {
    auto* pane = new KeyboardCodePane(parent);
    pane->setObjectName(objectName);
    pane->setUtf8(true);
    pane->setLexer(new ColouredCppLexer(pane));
    pane->setEolMode(QsciScintilla::EolWindows);
    pane->setMarginsBackgroundColor(QColor(240, 240, 240));
    if (withGutter) {
        pane->setMarginType(0, QsciScintilla::NumberMargin);
        pane->setMarginWidth(0, QStringLiteral("00000"));
    } else {
        pane->setMarginWidth(0, 0);
    }
    pane->setMarginWidth(1, 0);
    pane->setWrapMode(QsciScintilla::WrapNone);
    // A horizontal scroll bar only as wide as the longest line seen.
    pane->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
    pane->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1);
    return pane;
}

// The text is converted to Windows-1250 with ok passed through, split into lines and joined again
// with CR LF. This way the bytes do not depend on the line endings the pane happens to hold.
std::string codePaneBytes(const QsciScintilla* pane, bool* ok) {
    std::vector<std::string> lines = splitLines(toCp1250(pane->text(), ok));
    return joinCrlf(lines);
}

} // namespace dotwerk
