// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/shell/OneInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// One real copy of the desktop program on the offscreen platform, its messages collected.
class Copy {
public:
    Copy(const QString& folder, const QStringList& arguments = {}, const QStringList& runAs = {},
         const QString& runtimeFolder = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (!runtimeFolder.isEmpty()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
        env.insert(QStringLiteral("TMPDIR"), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("dotwerk.instance.info=true"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = QStringLiteral(DOTWERK_APP_PATH);
        if (runAs.isEmpty()) {
            process_.start(program, arguments);
        } else {
            process_.start(runAs.front(), runAs.mid(1) + QStringList{program} + arguments);
        }
        process_.waitForStarted();
    }
    ~Copy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Waits until the copy has said the text; false when it has not within the time.
    bool said(const QString& text, int ms = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (!log_.contains(text)) {
            if (clock.elapsed() > ms) return false;
            process_.waitForReadyRead(100);
            log_ += QString::fromLocal8Bit(process_.readAll());
        }
        return true;
    }
    QString log() {
        log_ += QString::fromLocal8Bit(process_.readAll());
        return log_;
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QString log_;
};

const QString kReady = QStringLiteral("running copy ready");
const QString kAsked = QStringLiteral("asked to come forward");

} // namespace

TEST(SingleInstance, SecondStartHandsOverAndEndsAndACrashLeavesNoLock) {
    dotwerk::test::TempFolder folder;
    const QString root = QString::fromStdString(folder.path().string());
    QDir().mkpath(root + QStringLiteral("/home"));

    Copy first(root);
    ASSERT_TRUE(first.said(kReady)) << first.log().toStdString();

    const QString picture = root + QStringLiteral("/picture.png");
    QElapsedTimer clock;
    clock.start();
    Copy second(root, {picture});
    ASSERT_TRUE(second.process().waitForFinished(2000)) << second.log().toStdString();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(second.log().contains(kReady));
    ASSERT_TRUE(first.said(kAsked, 5000)) << first.log().toStdString();
    EXPECT_TRUE(first.log().contains(picture)) << first.log().toStdString();

    // A copy killed outright leaves its lock and socket behind; the next start runs all the same.
    first.process().kill();
    ASSERT_TRUE(first.process().waitForFinished(5000));
    Copy third(root);
    ASSERT_TRUE(third.said(kReady)) << third.log().toStdString();
    EXPECT_EQ(third.process().state(), QProcess::Running);
}

// Another user's copy is neither found nor reached, not even through a folder made to look like ours.
TEST(SingleInstance, AnotherUsersCopyIsNeverReached) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run a copy under a second user id";
    const QString setpriv = QString::fromStdString(dotwerk::test::findProgram("setpriv"));
    if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv is not installed";
    constexpr uid_t kOther = 65534; // nobody

    dotwerk::test::TempFolder folder;
    const QString root = QString::fromStdString(folder.path().string());
    QDir().mkpath(root + QStringLiteral("/home"));
    ::chmod(QFile::encodeName(root).constData(), 01777);
    ::chmod(QFile::encodeName(root + QStringLiteral("/home")).constData(), 0777);

    Copy other(root, {}, {setpriv, QStringLiteral("--reuid=%1").arg(kOther), QStringLiteral("--regid=%1").arg(kOther),
                          QStringLiteral("--clear-groups")});
    ASSERT_TRUE(other.said(kReady)) << other.log().toStdString();

    {
        Copy mine(root);
        EXPECT_TRUE(mine.said(kReady)) << mine.log().toStdString();
        EXPECT_FALSE(mine.process().waitForFinished(1000));
    }

    // A folder in our name that the other user made, with a link to the other user's socket.
    const QString fake = root + QStringLiteral("/dotwerk-%1").arg(::getuid());
    QDir(fake).removeRecursively();
    QDir().mkpath(fake);
    const QString guid = QStringLiteral("{6C1B3E52-9A47-4E0F-B8D2-3F5A71C0D94E}");
    QFile::link(root + QStringLiteral("/dotwerk-%1/").arg(kOther) + guid + QStringLiteral(".socket"),
                fake + QLatin1Char('/') + guid + QStringLiteral(".socket"));
    ASSERT_EQ(::chmod(QFile::encodeName(fake).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(fake).constData(), kOther, kOther), 0);
    {
        Copy mine(root);
        EXPECT_FALSE(mine.process().waitForFinished(2000)) << mine.log().toStdString();
    }
    EXPECT_FALSE(other.log().contains(kAsked)) << other.log().toStdString();
}

TEST(SingleInstance, AnEmptyNameIsReportedAndReplacedByANewOne) {
    dotwerk::test::MessageRecorder messages;
    dotwerk::OneInstance guard;
    guard.setInstanceName(QStringLiteral("   "));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Instance unique NAME must be set!"));
    const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(guid.match(guard.instanceName()).hasMatch()) << guard.instanceName().toStdString();
    EXPECT_NE(guard.instanceName(), dotwerk::OneInstance::programInstanceName());
    EXPECT_FALSE(guard.existedAlready());
    EXPECT_FALSE(guard.listen()); // no lock was taken, so nothing to answer with
}

// A runtime folder of 100 characters makes the socket path too long for a local socket: the guard
// moves its socket to a short private folder, and a second start still hands over and ends.
TEST(SingleInstance, ALongRuntimeFolderStillKeepsOneCopy) {
    dotwerk::test::TempFolder folder;
    const QString root = QString::fromStdString(folder.path().string());
    QDir().mkpath(root + QStringLiteral("/home"));
    QString runtime = root + QStringLiteral("/run");
    runtime += QLatin1Char('/') + QString(100 - runtime.size() - 1, QLatin1Char('r'));
    ASSERT_EQ(runtime.size(), 100);
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);

    Copy first(root, {}, {}, runtime);
    ASSERT_TRUE(first.said(kReady)) << first.log().toStdString();
    Copy second(root, {root + QStringLiteral("/a.png")}, {}, runtime);
    ASSERT_TRUE(second.process().waitForFinished(5000)) << second.log().toStdString();
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_FALSE(second.log().contains(kReady));
    EXPECT_TRUE(first.said(kAsked, 5000)) << first.log().toStdString();
}

namespace {

// A guard in a private runtime folder of the test's own, under a name no other test uses.
class GuardFolder {
public:
    GuardFolder() {
        previous_ = qgetenv("XDG_RUNTIME_DIR");
        runtime_ = QString::fromStdString(folder_.path().string());
        ::chmod(QFile::encodeName(runtime_).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_));
    }
    ~GuardFolder() {
        if (previous_.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", previous_);
    }
    QString lockFile(const QString& name) const { return dotwerk::OneInstance::runtimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock"); }

private:
    dotwerk::test::TempFolder folder_;
    QString runtime_;
    QByteArray previous_;
};

void writeOld(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Written a minute ago: no copy is still busy writing it.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(past, QFileDevice::FileModificationTime);
}

} // namespace

// A lock whose owner does not run is taken over at once, whatever it holds; a living copy's is not.
TEST(SingleInstance, ALockWithoutARunningOwnerIsTakenOver) {
    GuardFolder folder;
    const QString name = QStringLiteral("{00000000-0000-4000-8000-0000000000A1}");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"damaged", "\x01\x02 not a lock\n"},
        {"another host's", "1\ndotwerk\nsome-other-host.example\n"},
        {"a process that has ended", "2147480000\ndotwerk\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeOld(folder.lockFile(name), c.bytes);
        QElapsedTimer clock;
        clock.start();
        dotwerk::OneInstance guard;
        guard.setInstanceName(name);
        EXPECT_FALSE(guard.existedAlready());
        EXPECT_LT(clock.elapsed(), 1000);
    }

    dotwerk::OneInstance living;
    living.setInstanceName(name);
    ASSERT_FALSE(living.existedAlready());
    dotwerk::OneInstance second;
    second.setInstanceName(name);
    EXPECT_TRUE(second.existedAlready());
    EXPECT_EQ(second.ownerPid(), QCoreApplication::applicationPid());
}

// A client that asks again and again and never reads gets one answer and is cut off once it has
// sent more than any copy would: nothing piles up in the running copy.
TEST(SingleInstance, AClientThatNeverReadsGetsOneAnswerAndIsCutOff) {
    GuardFolder folder;
    dotwerk::OneInstance guard;
    guard.setInstanceName(QStringLiteral("{00000000-0000-4000-8000-0000000000A2}"));
    ASSERT_TRUE(guard.listen());

    QLocalSocket client;
    client.connectToServer(guard.socketPath());
    ASSERT_TRUE(client.waitForConnected(3000));
    const QByteArray queries = QByteArrayLiteral("LX_OneInstanceQuest\n").repeated(100000); // 2 MB
    client.write(queries);
    // The copy drops a client at the latest 10 s after it came; on a busy machine reading 2 MB may take
    // about as long, so the wait goes well beyond that.
    ASSERT_TRUE(dotwerk::test::waitFor("the running copy to drop the client", [&] { return client.state() == QLocalSocket::UnconnectedState; }, 30000))
        << "the running copy did not cut the client off";
    const QByteArray answers = client.readAll();
    EXPECT_EQ(answers.count('\n'), 1) << answers.left(200).toStdString();
}
