// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace dotwerk {

Q_DECLARE_LOGGING_CATEGORY(lcInstance)

// Keeps the program to one running copy per instance name and user. The first copy holds a lock
// file and answers on a local socket; a later start finds the lock taken, asks on the socket, and
// when the running copy answers with the same name it sends the request to come forward (with the
// files it was given) and ends. Both live in a folder of the user's own (mode 0700), and the
// running copy answers nobody but its own user, so another user's copy is never found or reached.
// A lock whose owner does not run (left by a crash, empty, damaged, or written on another host) is
// taken over. Where the user's runtime folder is too deep for a socket path, the socket lives in a
// short private folder of its own. Each client gets one answer and a bounded share of the copy's time.
class OneInstance : public QObject {
    Q_OBJECT
public:
    // The name every copy of Dotwerk shares.
    static QString programInstanceName();

    explicit OneInstance(QObject* parent = nullptr);
    ~OneInstance() override;

    QString instanceName() const { return name_; }
    // An empty name says so and takes a newly made one, which no other copy shares. Any other name
    // takes the lock of that name; whether it was held by a running copy tells existedAlready().
    void setInstanceName(const QString& name);
    bool existedAlready() const { return existed_; }
    // Whether the lock is held (by this copy, or by the running one this copy found): false when
    // no private folder could be had and later starts cannot be kept to one copy.
    bool guarding() const { return bool(lock_); }
    // The process that holds the lock this copy found taken; 0 when not known.
    qint64 ownerPid() const;

    // In a copy that found the lock taken: asks the running copy to come forward, handing it the
    // files. True when a copy of the same name took the request: this copy should then end.
    bool askRunningCopy(const QStringList& files = {}, int timeoutMs = 3000);
    // In the first copy: starts answering later starts.
    bool listen();

    // The private folder of the lock and the socket; empty when no safe folder can be had.
    static QString runtimeFolder();
    // Where the running copy answers: in the runtime folder, or, when that path would be too long for
    // a local socket, in a short private folder; empty when none can be had.
    QString socketPath() const;

signals:
    // A later start asked this copy to come forward (OnCanShow), with the files it was given.
    void canShow(const QStringList& files);
    // A running copy answered this starting copy with its name (OnExist).
    void exist(const QString& name);

private:
    void connectionArrived();
    // The lock found taken belongs to no running copy of the program.
    bool lockOwnerGone() const;

    QString name_;
    bool existed_ = false;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace dotwerk
