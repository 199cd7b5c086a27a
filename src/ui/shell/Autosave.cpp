// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/Autosave.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "platform/Paths.h"
#include "ui/shell/Documents.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Utilities.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace dotwerk {

namespace {

constexpr const char* kSuffix = ".autosave";
constexpr std::uintmax_t kMaxSnapshotBytes = 512u * 1024u * 1024u;

// Written whole under a temporary name and renamed: a crash in the middle leaves the last copy.
// Not flushed: this runs after every step of the work and must cost next to nothing.
bool writeQuickly(const QString& path, const std::string& bytes) {
    const QString temporary = path + QStringLiteral(".new");
    {
        std::ofstream out(QFile::encodeName(temporary).toStdString(), std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace

QString Autosave::defaultFolder() {
    QString state = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/dotwerk");
}

Autosave::Autosave(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {
    QDir().mkpath(folder_);
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // One folder a session, held by a lock while the program runs: another copy (a second one the
    // user chose to run) never takes it for left-behind work, nor writes into it.
    session_ = folder_ + QStringLiteral("/session-%1").arg(QCoreApplication::applicationPid());
    QDir(session_).removeRecursively(); // an earlier process of the same number is long gone
    QDir().mkpath(session_);
    lock_ = std::make_unique<QLockFile>(session_ + QStringLiteral("/lock"));
    lock_->setStaleLockTime(0);
    lock_->tryLock(0);

    flushTimer_ = new QTimer(this);
    flushTimer_->setInterval(3000);
    connect(flushTimer_, &QTimer::timeout, this, &Autosave::flush);
    flushTimer_->start();

    for (Document* document : Document::all()) watch(document);
    connect(&DocumentList::instance(), &DocumentList::added, this, &Autosave::watch);
    connect(&DocumentList::instance(), &DocumentList::removed, this, [this](const std::string& kind) {
        // A document that went (a closed pixel-font editor) has no work left to keep.
        if (!finished_ && !Document::ofKind(kind)) QFile::remove(fileOf(kind));
    });
}

Autosave::~Autosave() = default;

int Autosave::flushIntervalMs() const { return flushTimer_->interval(); }
void Autosave::setFlushIntervalMs(int ms) { flushTimer_->setInterval(ms); }

QString Autosave::fileOf(const std::string& kind) const {
    return session_ + QLatin1Char('/') + QString::fromStdString(kind) + QLatin1String(kSuffix);
}

void Autosave::watch(Document* document) {
    connect(document, &Document::changed, this, [this, document] {
        if (finished_) return;
        pending_.insert(document);
        // Once the step that changed it is complete: one write for a burst of signals.
        QTimer::singleShot(0, this, [this, document] {
            if (pending_.erase(document)) write(document, false);
        });
    });
    connect(document, &QObject::destroyed, this, [this, document] {
        pending_.erase(document);
        unflushed_.erase(document);
    });
    if (document->unsaved()) {
        pending_.insert(document);
        QTimer::singleShot(0, this, [this, document] {
            if (pending_.erase(document)) write(document, false);
        });
    }
}

void Autosave::write(Document* document, bool durable) {
    if (finished_) return;
    const QString file = fileOf(document->kind());
    if (!document->unsaved()) {
        QFile::remove(file);
        unflushed_.erase(document);
        return;
    }
    const std::string bytes = document->snapshot().serialize();
    if (durable) {
        try {
            writeFileAtomically(toPath(file), bytes);
            unflushed_.erase(document);
        } catch (const DotwerkError&) {
        }
    } else if (writeQuickly(file, bytes)) {
        unflushed_.insert(document);
    }
}

void Autosave::flush() {
    std::set<Document*> due;
    due.swap(pending_);
    for (Document* d : unflushed_) due.insert(d);
    unflushed_.clear();
    for (Document* d : due) write(d, true);
}

void Autosave::finish() {
    finished_ = true;
    flushTimer_->stop();
    pending_.clear();
    unflushed_.clear();
    if (lock_) lock_->unlock();
    QDir(session_).removeRecursively();
}

std::vector<Autosave::LeftBehind> Autosave::leftBehind() const {
    std::vector<LeftBehind> found;
    const QDir root(folder_);
    for (const QFileInfo& sessionInfo : root.entryInfoList({QStringLiteral("session-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString session = sessionInfo.absoluteFilePath();
        if (session == session_) continue;
        // A session whose program still runs (a second copy) keeps its work to itself.
        QLockFile lock(session + QStringLiteral("/lock"));
        lock.setStaleLockTime(0);
        if (QFileInfo::exists(session + QStringLiteral("/lock")) && !lock.tryLock(0)) continue;
        lock.unlock();
        for (const QFileInfo& file :
             QDir(session).entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files)) {
            LeftBehind left;
            left.file = file.absoluteFilePath();
            left.savedAtMs = file.lastModified().toMSecsSinceEpoch();
            try {
                const auto bytes = readFileText(toPath(left.file), kMaxSnapshotBytes);
                if (!bytes) throw DotwerkError("The saved work cannot be read");
                left.snapshot = Snapshot::parse(*bytes);
            } catch (const DotwerkError& e) {
                left.error = QString::fromStdString(e.what());
            }
            found.push_back(std::move(left));
        }
        // Nothing worth offering: the session folder is only in the way.
        if (QDir(session).entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files).isEmpty())
            QDir(session).removeRecursively();
    }
    std::sort(found.begin(), found.end(), [](const LeftBehind& a, const LeftBehind& b) { return a.savedAtMs < b.savedAtMs; });
    return found;
}

void Autosave::forget(const QString& file) {
    QFile::remove(file);
    const QDir session = QFileInfo(file).dir();
    if (session.entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files).isEmpty())
        QDir(session.absolutePath()).removeRecursively();
}

void offerRestore(Autosave& autosave, MainWindow& window) {
    for (const auto& left : autosave.leftBehind()) {
        if (!left.error.isEmpty()) {
            // Kept where it is under another name, so that nothing is thrown away unasked.
            QFile::rename(left.file, left.file + QStringLiteral(".damaged"));
            showError(QStringLiteral("Work left behind by Dotwerk could not be read back: %1\n\n%2")
                          .arg(left.error, left.file + QStringLiteral(".damaged")));
            continue;
        }
        const QString when = QDateTime::fromMSecsSinceEpoch(left.savedAtMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString question =
            QStringLiteral("Dotwerk did not end properly last time. Unsaved work was kept:\n\n    %1\n    (as it was at %2)\n\n"
                           "Restore it?")
                .arg(QString::fromStdString(left.snapshot.title), when);
        if (askQuestion(question)) {
            try {
                window.restoreDocument(left.snapshot);
            } catch (const DotwerkError& e) {
                showError(QString::fromStdString(e.what()));
                QFile::rename(left.file, left.file + QStringLiteral(".damaged"));
                continue;
            }
        }
        autosave.forget(left.file);
    }
}

} // namespace dotwerk
