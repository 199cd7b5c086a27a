// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Snapshot.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace dotwerk {

// One piece of the user's work that lives as long as the program: the graphics tab's picture, the
// RGB tab's preview, a pixel font, the corrected glyphs. The window that shows it creates it with
// hooks into itself; quitting, the crash store and the restore at the next start deal with it
// here, whatever window holds it.
class Document : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<QString()> title;       // how questions name it: "Grafika: picture 64 x 32"
        std::function<bool()> unsaved;        // holds work that no file keeps yet
        std::function<bool()> save;           // the document's own save, with its dialog; false: not saved
        std::function<Snapshot()> snapshot;   // all the work, for the crash store
        std::function<void(const Snapshot&)> restore; // puts a snapshot back; throws DotwerkError
        std::function<void()> discard;        // the user gave the unsaved work up (quitting)
    };

    // `kind` names the document in the crash store ("mono", "rgb", "zor", "glyphs"); at most one
    // document of a kind lives at a time. Registers itself until it is destroyed with its owner.
    Document(std::string kind, Hooks hooks, QObject* owner);
    ~Document() override;

    const std::string& kind() const { return kind_; }
    QString title() const { return hooks_.title ? hooks_.title() : QString::fromStdString(kind_); }
    // Given up (the user chose "Discard" when quitting) counts as saved until the next change.
    bool unsaved() const { return !discarded_ && hooks_.unsaved && hooks_.unsaved(); }
    bool save() { return hooks_.save && hooks_.save(); }
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot) const;
    void discard() {
        discarded_ = true;
        if (hooks_.discard) hooks_.discard();
    }

    // The owner calls this after every step of the work (an undo step, a save): the crash store
    // keeps the new state.
    void touched() {
        discarded_ = false;
        emit changed();
    }

    // The living documents, in the order they were made.
    static std::vector<Document*> all();
    static std::vector<Document*> unsavedOnes();
    static Document* ofKind(const std::string& kind);

  signals:
    void changed();

  private:
    std::string kind_;
    Hooks hooks_;
    bool discarded_ = false;
};

// The program's documents appeared or went: for the crash store.
class DocumentList : public QObject {
    Q_OBJECT
  public:
    static DocumentList& instance();
  signals:
    void added(Document* document);
    void removed(const std::string& kind);
};

// Quitting (menu, Ctrl+Q, the main window's close box, the session's end) with unsaved work asks one
// question that lists every unsaved document, with "Save All", "Discard" and "Cancel". True when the
// program may end: nothing was unsaved, everything was saved, or the user gave it up.
bool confirmQuit();

// The question's text for these titles.
QString quitQuestionText(const QStringList& titles);

} // namespace dotwerk
