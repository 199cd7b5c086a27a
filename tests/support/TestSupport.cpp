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

} // namespace dotwerk::test
