// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/OneInstance.h"

#include "ui/shell/Utilities.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dotwerk {

Q_LOGGING_CATEGORY(lcInstance, "dotwerk.instance", QtWarningMsg)

namespace {

const QByteArray kQuery = QByteArrayLiteral("LX_OneInstanceQuest");
const QByteArray kStop = QByteArrayLiteral("LX_OneInstanceStop");
const QByteArray kFile = QByteArrayLiteral("file ");
// A request is a few lines; anything longer is not from a copy of ours.
constexpr qint64 kMaxRequest = 256 * 1024;
// What one client may send in all, how long it may stay and how many may be there at once: a client
// that never reads or never ends costs the running copy nothing lasting.
constexpr qint64 kMaxReceived = 4 * kMaxRequest;
constexpr int kClientMs = 10000;
constexpr int kMaxClients = 16;
// A lock file that a starting copy may be writing at this moment.
constexpr qint64 kFreshLockMs = 2000;

// A folder that is ours alone: a real folder (no link), owned by this user, closed to others.
bool privateFolder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool ensurePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    return privateFolder(native);
}

bool peerIsThisUser(const QLocalSocket* socket) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
           cred.uid == ::getuid();
}

// Reads one line of at most kMaxRequest bytes within the time left; empty on failure.
QByteArray readLine(QLocalSocket& socket, const QElapsedTimer& clock, int timeoutMs) {
    while (!socket.canReadLine()) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || socket.bytesAvailable() > kMaxRequest || !socket.waitForReadyRead(left)) return {};
    }
    return socket.readLine(kMaxRequest).trimmed();
}

} // namespace

QString OneInstance::programInstanceName() { return QStringLiteral("{6C1B3E52-9A47-4E0F-B8D2-3F5A71C0D94E}"); }

QString OneInstance::runtimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolder(runtime)) {
        const QString folder = QFile::decodeName(runtime) + QStringLiteral("/dotwerk");
        if (ensurePrivateFolder(folder)) return folder;
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/dotwerk-%1").arg(::getuid());
    return ensurePrivateFolder(folder) ? folder : QString();
}

OneInstance::OneInstance(QObject* parent) : QObject(parent) {}

OneInstance::~OneInstance() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

QString OneInstance::socketPath() const {
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) return {};
    const QString path = folder + QLatin1Char('/') + name_ + QStringLiteral(".socket");
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path))) return path;
    // Too long for a socket address: a short private folder named after the runtime folder, so that
    // every copy that shares that folder finds the same socket.
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(folder + QLatin1Char('/') + name_),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        const QString shortFolder = base + QStringLiteral("/dotwerk-%1-").arg(::getuid()) + QString::fromLatin1(key);
        const QString shortPath = shortFolder + QStringLiteral("/socket");
        if (QFile::encodeName(shortPath).size() < qsizetype(sizeof(sockaddr_un::sun_path)) &&
            ensurePrivateFolder(shortFolder))
            return shortPath;
    }
    return {};
}

qint64 OneInstance::ownerPid() const {
    qint64 pid = 0;
    QString host, app;
    if (!lock_ || !existed_ || !lock_->getLockInfo(&pid, &host, &app)) return 0;
    return pid;
}

bool OneInstance::lockOwnerGone() const {
    qint64 pid = 0;
    QString host, app;
    const QString file = runtimeFolder() + QLatin1Char('/') + name_ + QStringLiteral(".lock");
    if (!lock_->getLockInfo(&pid, &host, &app)) {
        // Empty or damaged: a copy may be writing it at this moment; older than that, nobody will.
        const QFileInfo info(file);
        return info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > kFreshLockMs;
    }
    // The folder is this user's on this machine: a copy on another host never uses it.
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true;
    if (pid <= 0) return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return true;
    // A living process under a number a dead copy had: only a copy of this program counts.
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    const QString running = QFileInfo(exe).fileName();
    const QString mine = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return !exe.isEmpty() && !mine.isEmpty() && running != mine && running.compare(app, Qt::CaseInsensitive) != 0;
}

void OneInstance::setInstanceName(const QString& name) {
    if (name == name_) return;
    if (name.trimmed().isEmpty()) {
        showError(QStringLiteral("Instance unique NAME must be set!"));
        name_ = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        return;
    }
    name_ = name;
    existed_ = false;
    if (server_) server_->close();
    lock_.reset();
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        qCWarning(lcInstance) << "no private runtime folder; running without the single-copy guard";
        return;
    }
    lock_ = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name_ + QStringLiteral(".lock"));
    // A lock whose owner has died is taken over at once; a living owner's lock is never stale.
    lock_->setStaleLockTime(0);
    existed_ = !lock_->tryLock(0);
    // Qt takes over only a lock that names a dead process of this host; an empty or damaged lock,
    // or one from another host, would keep every later start from ever being the first. A lock
    // that is still being written gets a moment to be finished.
    QElapsedTimer waited;
    waited.start();
    while (existed_ && waited.elapsed() <= kFreshLockMs + 500) {
        if (lockOwnerGone()) {
            qCInfo(lcInstance) << "taking over a lock whose owner does not run";
            lock_->removeStaleLockFile();
            existed_ = !lock_->tryLock(0);
            if (!existed_) break;
        }
        qint64 pid = 0;
        QString host, app;
        if (lock_->getLockInfo(&pid, &host, &app)) break; // a readable lock of a living copy
        QThread::msleep(100);
        existed_ = !lock_->tryLock(0);
    }
}

bool OneInstance::askRunningCopy(const QStringList& files, int timeoutMs) {
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    QElapsedTimer clock;
    clock.start();
    // The running copy may be starting up and not listen yet: keep trying for a while.
    QLocalSocket socket;
    for (;;) {
        struct stat st {};
        const QByteArray native = QFile::encodeName(path);
        if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid()) {
            socket.connectToServer(path);
            if (socket.waitForConnected(std::max(1, timeoutMs - int(clock.elapsed())))) break;
        }
        if (clock.elapsed() >= timeoutMs) return false;
        QThread::msleep(50);
    }
    socket.write(kQuery + '\n');
    socket.flush();
    const QByteArray answer = readLine(socket, clock, timeoutMs);
    if (answer.isEmpty()) return false;
    emit exist(QString::fromUtf8(answer));
    if (QString::fromUtf8(answer) != name_) return false;
    QByteArray request = kStop + '\n';
    for (const QString& file : files)
        request += kFile + QUrl::toPercentEncoding(file) + '\n';
    socket.write(request);
    socket.flush();
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
    return true;
}

bool OneInstance::listen() {
    if (!lock_ || existed_) return false;
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    // We hold the lock, so a socket left there belongs to a copy that is gone.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &OneInstance::connectionArrived);
    if (!server_->listen(path)) {
        qCWarning(lcInstance) << "cannot answer later starts:" << server_->errorString();
        return false;
    }
    qCInfo(lcInstance) << "running copy ready";
    return true;
}

void OneInstance::connectionArrived() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket) || server_->findChildren<QLocalSocket*>().size() > kMaxClients) {
            socket->abort();
            continue;
        }
        QTimer::singleShot(kClientMs, socket, [socket] { socket->abort(); });
        auto stop = std::make_shared<bool>(false);
        auto answered = std::make_shared<bool>(false);
        auto received = std::make_shared<qint64>(0);
        auto files = std::make_shared<QStringList>();
        auto process = [this, socket, stop, answered, received, files] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(kMaxRequest);
                *received += line.size();
                if (*received > kMaxReceived) break;
                const QByteArray request = line.trimmed();
                if (request == kQuery && !*answered) {
                    // One answer a client: one that asks again and again without reading gets no
                    // more, so nothing piles up for it.
                    *answered = true;
                    socket->write(name_.toUtf8() + '\n');
                    socket->flush();
                } else if (request == kStop) {
                    *stop = true;
                } else if (*stop && request.startsWith(kFile)) {
                    files->append(QUrl::fromPercentEncoding(request.mid(kFile.size())));
                }
            }
            if (*received > kMaxReceived || socket->bytesAvailable() > kMaxRequest) {
                *stop = false;
                socket->abort();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, process);
        connect(socket, &QLocalSocket::disconnected, this, [this, process, stop, files] {
            process();
            if (!*stop) return;
            qCInfo(lcInstance) << "asked to come forward" << *files;
            emit canShow(*files);
        });
        process();
    }
}

} // namespace dotwerk
