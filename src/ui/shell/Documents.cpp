// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/Documents.h"

#include "ui/shell/Utilities.h"

#include <QStringList>

#include <algorithm>

namespace dotwerk {

namespace {
std::vector<Document*>& living() {
    static std::vector<Document*> documents;
    return documents;
}
} // namespace

DocumentList& DocumentList::instance() {
    static DocumentList list;
    return list;
}

// Adding to the registry and emitting added from inside the constructor means the crash store
// hears of each document as soon as it exists, before the owner's window has finished building it.
Document::Document(std::string kind, Hooks hooks, QObject* owner)
    : QObject(owner), kind_(std::move(kind)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("document-") + QString::fromStdString(kind_));
    living().push_back(this);
    emit DocumentList::instance().added(this);
}

Document::~Document() {
    auto& documents = living();
    // The erase-remove pass drops every entry equal to this one; only the kind is sent afterwards,
    // because the document is being destroyed.
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
    emit DocumentList::instance().removed(kind_);
}

Snapshot Document::snapshot() const {
    // A document without a snapshot hook gives an empty Snapshot; kind and title are always set
    // here, over whatever the hook filled in.
    Snapshot s = hooks_.snapshot ? hooks_.snapshot() : Snapshot();
    s.kind = kind_;
    s.title = title().toStdString();
    return s;
}

void Document::restore(const Snapshot& snapshot) const {
    if (hooks_.restore) hooks_.restore(snapshot);
}

std::vector<Document*> Document::all() { return living(); }

// This goes through unsaved(), so documents given up with discard() are left out until their next
// touched().
std::vector<Document*> Document::unsavedOnes() {
    std::vector<Document*> out;
    for (Document* d : living())
        if (d->unsaved()) out.push_back(d);
    return out;
}

// Returns the first match in creation order, or nullptr when no living document has that kind.
Document* Document::ofKind(const std::string& kind) {
    for (Document* d : living())
        if (d->kind() == kind) return d;
    return nullptr;
}

QString quitQuestionText(const QStringList& titles) {
    QString text = QStringLiteral("This work is not saved yet:\n");
    for (const QString& title : titles)
        text += QStringLiteral("\n    \u2022 ") + title;
    text += QStringLiteral("\n\nSave all of it before Dotwerk ends?");
    return text;
}

bool confirmQuit() {
    const auto unsaved = Document::unsavedOnes();
    if (unsaved.empty()) return true;
    QStringList titles;
    for (const Document* d : unsaved) titles << d->title();
    const auto answer = messageBox(quitQuestionText(titles), questionCaption(), QMessageBox::Question,
                                   QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel);
    // After Discard, every listed document counts as saved, so a second confirmQuit() right after
    // returns true without asking.
    if (answer == QMessageBox::Discard) {
        for (Document* d : unsaved) d->discard();
        return true;
    }
    // Cancel, or any other answer that is not SaveAll, keeps the program running.
    if (answer != QMessageBox::SaveAll) return false;
    // Each with its own dialog; one that is not saved (cancelled, failed) keeps the program open.
    for (Document* d : unsaved)
        if (d->unsaved() && !d->save()) return false;
    return true;
}

} // namespace dotwerk
