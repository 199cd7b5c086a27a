// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/Snapshot.h"

#include <QObject>
#include <QString>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QLockFile;
class QTimer;

namespace dotwerk {

class Document;

// The crash store. While the program runs, every unsaved document is kept in a session folder of
// its own under the per-user state folder ($XDG_STATE_HOME/dotwerk, ~/.local/state/dotwerk by
// default): written at once after each step of the work (a rename, no flush), and flushed to the
// disk every few seconds. A saved document's copy goes; a clean end takes the whole folder away.
// A session folder whose program no longer runs (a crash, kill -9, a power loss) is what the next
// start offers to restore.
class Autosave : public QObject {
    Q_OBJECT
  public:
    // The per-user state folder of Dotwerk.
    static QString defaultFolder();

    explicit Autosave(const QString& folder = defaultFolder(), QObject* parent = nullptr);
    ~Autosave() override;

    // Work left by sessions that ended without cleaning up, oldest first.
    struct LeftBehind {
        QString file;
        Snapshot snapshot;      // empty kind when the file could not be read
        QString error;          // why not
        qint64 savedAtMs = 0;   // when it was last written
    };
    std::vector<LeftBehind> leftBehind() const;
    // Removes a left-behind copy, and its session folder once nothing is left in it.
    void forget(const QString& file);

    // Writes every changed document at once and flushes them (the periodic write).
    void flush();
    // The clean end: this session's copies go.
    void finish();

    QString sessionFolder() const { return session_; }
    int flushIntervalMs() const;
    void setFlushIntervalMs(int ms);

  private:
    void watch(Document* document);
    void write(Document* document, bool durable);
    QString fileOf(const std::string& kind) const;

    QString folder_;
    QString session_;
    std::unique_ptr<QLockFile> lock_;
    std::set<Document*> pending_;   // changed since the last write
    std::set<Document*> unflushed_; // written, not yet flushed
    QTimer* flushTimer_ = nullptr;
    bool finished_ = false;
};

// At start: offers each piece of work a crashed session left behind, one question each; the
// answer Yes puts it back through `restore`, No gives it up. Either way the copy goes.
class MainWindow;
void offerRestore(Autosave& autosave, MainWindow& window);

} // namespace dotwerk
