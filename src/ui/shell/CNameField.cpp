// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/CNameField.h"

#include "core/shell/CName.h"
#include "core/shell/Cp1250.h"
#include "platform/TextCodec.h"

#include <QLineEdit>
#include <QStyle>
#include <QToolTip>
#include <QValidator>

namespace dotwerk {

namespace {

// Name of the dynamic property on the line edit where the validator leaves its last refusal
// message; lastRefusal reads it back, and an edit that never refused anything has no such
// property, so it reads as empty.
const char* const kRefusal = "dotwerkRefusal";
// Name of the property that keeps the tooltip the field had before any problem was shown, so
// showProblem can put it back.
const char* const kUsualTip = "dotwerkUsualTip";

// Every C-name byte passes for every kind. Beyond that, TypeName adds only the space, and
// Declaration adds space, tab and "[](),{}". For example '(' passes for Declaration but is refused
// for Name and TypeName.
bool allowed(CTextKind kind, char c) {
    if (isCNameByte(c)) return true;
    switch (kind) {
    case CTextKind::Name: return false;
    case CTextKind::TypeName: return c == ' ';
    case CTextKind::Declaration: return c == ' ' || c == '\t' || QByteArray("[](),{}").contains(c);
    }
    return false;
}

// Refuses a change that brings a character that cannot stand, and says which. Characters that were
// there already (a name read from a file) stay editable, so that the user can mend them.
class RefusingValidator : public QValidator {
public:
    // accepted_ starts as the text the edit holds when the validator is installed, so characters
    // that were loaded with it count as already there.
    RefusingValidator(CTextKind kind, QLineEdit* edit) : QValidator(edit), kind_(kind), edit_(edit), accepted_(edit->text()) {
        // The line edit holds the new text already while it asks: what it held before is kept here.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
    }

    // Each character is mapped to its Windows-1250 code. It is refused only when it is not allowed
    // and the input holds more of it than the accepted text. With "a-b" accepted, typing a second
    // '-' gives 2 > 1 and is refused, while an edit elsewhere keeps 1 <= 1 and passes. Without a
    // code the character becomes '?' only for the check.
    State validate(QString& input, int&) const override {
        const QString& before = accepted_;
        for (const QChar ch : input) {
            const int byte = unicodeToCp1250(ch.unicode());
            const char c = byte < 0 ? '?' : char(byte);
            if (byte >= 0 && allowed(kind_, c)) continue;
            if (input.count(ch) <= before.count(ch)) continue;
            const QString message =
                byte < 0 ? QStringLiteral("%1 cannot stand in C text (no Windows-1250 character)").arg(ch)
                         : QString::fromStdString(kind_ == CTextKind::Name ? cNameCharacterMessage(c)
                                                                            : "C text here cannot hold " + shownCharacter(c));
            // The message is stored before the tooltip is shown, so lastRefusal gives it whether
            // or not the tooltip is seen. The tooltip appears under the field's bottom-left
            // corner.
            edit_->setProperty(kRefusal, message);
            QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), message, edit_);
            // An Invalid result makes QLineEdit reject the whole change, so the text stays as it
            // was.
            return Invalid;
        }
        return Acceptable;
    }

private:
    CTextKind kind_;
    QLineEdit* edit_;
    QString accepted_;
};

// Only the first call records the usual tooltip, because after that the property is valid. With no
// callback, or no reason, the text colour returns to the style's standard and the usual tooltip
// comes back.
void showProblem(QLineEdit* edit, const CTextProblem& problem) {
    if (!edit->property(kUsualTip).isValid()) edit->setProperty(kUsualTip, edit->toolTip());
    const auto reason = problem ? problem(toCp1250(edit->text())) : std::nullopt;
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, reason ? QColor(0xC0, 0, 0) : edit->style()->standardPalette().color(QPalette::Text));
    edit->setPalette(palette);
    edit->setToolTip(reason ? QString::fromStdString(*reason) : edit->property(kUsualTip).toString());
}

} // namespace

// The validator is parented to the edit and goes with it. The final showProblem call shows the
// state of the text the field already holds, before any change.
void checkCTextField(QLineEdit* edit, CTextKind kind, CTextProblem problem) {
    edit->setValidator(new RefusingValidator(kind, edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, problem] { showProblem(edit, problem); });
    showProblem(edit, problem);
}

QString lastRefusal(const QLineEdit* edit) { return edit->property(kRefusal).toString(); }

} // namespace dotwerk
