// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's start from a shell: --help and --version answer with or without a display,
// and a start that cannot open a window says so in one line instead of aborting.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with the window-system variables as given (others of the kind removed).
Outcome startDotwerk(const QStringList& arguments, const QStringList& setVariables) {
    // Each run gets an empty temporary home, also used as TMPDIR. It is removed when the function
    // returns, which happens only after the process has ended or been killed.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every window-system variable is cleared first, so only the ones passed in setVariables
    // decide whether the program finds a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), home.path());
    // Each entry is split at its first '=': "DISPLAY=:97531" sets DISPLAY to ":97531", and a value
    // that holds another '=' stays whole. An entry without '=' sets the variable to an empty
    // value.
    for (const QString& variable : setVariables)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DOTWERK_APP_PATH), arguments);
    Outcome run;
    // A run that hangs is killed after 60 s and reported as a failure. The returned Outcome then
    // keeps exitCode -1 and empty output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "dotwerk " << arguments.join(QLatin1Char(' ')).toStdString() << " did not end within 60 s";
        return run;
    }
    // A crash also counts as -1, so it can pass neither the checks for 0 nor those for 1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

// Each argument is tried three ways: with no window-system variables, on the offscreen platform,
// and with a display where no server answers. In every case the answer must still come on stdout
// with exit code 0.
TEST(Start, HelpAndVersionAnswerOnStdoutWithOrWithoutADisplay) {
    const struct {
        const char* argument;
        const char* says;
    } cases[] = {{"--version", "dotwerk ver."}, {"--help", "Usage: dotwerk [FILE...]"}, {"-h", "--version"}};
    for (const auto& c : cases) {
        for (const QStringList& display : {QStringList{}, QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")},
                                           QStringList{QStringLiteral("DISPLAY=:97531")}}) {
            SCOPED_TRACE(std::string(c.argument) + " " + display.join(QLatin1Char(' ')).toStdString());
            const Outcome run = startDotwerk({QString::fromLatin1(c.argument)}, display);
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.says))) << run.out.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
    }
}

TEST(Start, WithoutAWindowSystemAnyOtherStartSaysSoInOneLine) {
    const struct {
        QStringList arguments;
        QStringList variables;
        const char* says;
    } cases[] = {
        {{}, {}, "no display found"},
        {{QStringLiteral("picture.png")}, {}, "no display found"},
        {{QStringLiteral("--"), QStringLiteral("--version")}, {}, "no display found"},
        {{}, {QStringLiteral("QT_QPA_PLATFORM=xcb")}, "no display found"},
        // Named, but no server answers there.
        {{}, {QStringLiteral("DISPLAY=:97531")}, "could not be reached (DISPLAY=:97531)"},
    };
    // Every case must end with code 1, print nothing on stdout, and put exactly one line on stderr
    // that names the cause and points to dotwerk-cli. The "--" case shows that "--version" after
    // "--" is not read as an option, so it still needs a display.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.arguments + c.variables).join(QLatin1Char(' ')).toStdString());
        const Outcome run = startDotwerk(c.arguments, c.variables);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("dotwerk-cli --help")));
    }
}
