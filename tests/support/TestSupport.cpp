#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dotwerk::test {

TempFolder::TempFolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

std::filesystem::path TempFolder::path() const { return std::filesystem::path(dir_.path().toStdString()); }

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string testDataPath(const std::string& name) { return std::string(DOTWERK_TEST_DATA) + "/" + name; }

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
    QProcess process;
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    if (!workingFolder.empty()) process.setWorkingDirectory(QString::fromStdString(workingFolder));
    process.start(QString::fromStdString(program), list);
    ProcessResult result;
    if (!process.waitForStarted(10000)) return result;
    process.closeWriteChannel();
    process.waitForFinished(240000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

ProcessResult runCli(const std::vector<std::string>& args, const std::string& input) {
    QProcess process;
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    process.start(QStringLiteral(DOTWERK_CLI_PATH), list);
    ProcessResult result;
    if (!process.waitForStarted(10000)) return result;
    if (!input.empty()) process.write(input.data(), qint64(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(240000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

std::string findProgram(const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

ProcessResult compileHostC(const std::vector<std::string>& sources, const std::string& output,
                           const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args = {"-std=c99", "-Wall", "-Werror", "-I", testDataPath("avr-stub"), "-o", output};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.insert(args.end(), sources.begin(), sources.end());
    return runProgram("gcc", args);
}

ProcessResult compileAvrC(const std::vector<std::string>& sources, const std::string& outputFolder) {
    const std::string avrGcc = findProgram("avr-gcc");
    if (avrGcc.empty()) return ProcessResult{-2, {}, "avr-gcc is not installed"};
    ProcessResult all{0, {}, {}};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto r = runProgram(avrGcc, {"-mmcu=atmega328p", "-Os", "-Wall", "-Werror", "-c", sources[i], "-o",
                                           outputFolder + "/avr" + std::to_string(i) + ".o"});
        all.out += r.out;
        all.err += r.err;
        if (r.exitCode != 0) all.exitCode = r.exitCode;
    }
    return all;
}

} // namespace dotwerk::test
