// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dotwerk::test {

TempFolder::TempFolder() {
    // QTemporaryDir creates its folder in its constructor; an invalid one means creation failed,
    // and throwing keeps a test from running against no folder.
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

std::filesystem::path TempFolder::path() const { return std::filesystem::path(dir_.path().toStdString()); }

// One string per row, top to bottom; only an exact kWhite pixel becomes '.', so any tint at all
// shows as '#'.
std::vector<std::string> pictureRows(const Picture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) row += picture.pixel(x, y) == kWhite ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

std::string readBytes(const std::filesystem::path& path) {
    // A missing or unreadable file gives an empty string rather than an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Creates or truncates the file; a failed open or write is not reported.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

Picture colourPattern(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb(x * 255 / w, (x ^ y) * 5, y * 255 / h));
    return p;
}

// DOTWERK_TEST_DATA is a compile-time macro; the name is joined after a slash without any check
// that the file exists.
std::string testDataPath(const std::string& name) { return std::string(DOTWERK_TEST_DATA) + "/" + name; }

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder) {
    QProcess process;
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    if (!workingFolder.empty()) process.setWorkingDirectory(QString::fromStdString(workingFolder));
    process.start(QString::fromStdString(program), list);
    ProcessResult result;
    // A program that does not start within 10 s gives the default result: exit code -1 and no
    // output.
    if (!process.waitForStarted(10000)) return result;
    // Closing stdin makes a program that reads input see end of file at once instead of waiting
    // for bytes that never come.
    process.closeWriteChannel();
    process.waitForFinished(240000);
    // An abnormal exit, such as a crash, reports -1, the same code as a failed start.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the wait, and are kept apart in out and err.
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

// Like runProgram, but the program is the CLI path built into the tests and it runs in the current
// folder.
ProcessResult runCli(const std::vector<std::string>& args, const std::string& input) {
    QProcess process;
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    process.start(QStringLiteral(DOTWERK_CLI_PATH), list);
    ProcessResult result;
    if (!process.waitForStarted(10000)) return result;
    // The input is written before stdin is closed, so the CLI reads exactly these bytes and then
    // end of file.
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
    // Arguments go flags, include folder, output, then extraArgs, with the sources last.
    std::vector<std::string> args = {"-std=c99", "-Wall", "-Werror", "-I", testDataPath("avr-stub"), "-o", output};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    args.insert(args.end(), sources.begin(), sources.end());
    return runProgram("gcc", args);
}

ProcessResult compileAvrC(const std::vector<std::string>& sources, const std::string& outputFolder) {
    const std::string avrGcc = findProgram("avr-gcc");
    // -2 marks a missing compiler, apart from a failed start (-1) or a compile error.
    if (avrGcc.empty()) return ProcessResult{-2, {}, "avr-gcc is not installed"};
    ProcessResult all{0, {}, {}};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Each source becomes its own object file avr<i>.o in outputFolder; the index keeps the
        // names apart even when two sources share a file name.
        const auto r = runProgram(avrGcc, {"-mmcu=atmega328p", "-Os", "-Wall", "-Werror", "-c", sources[i], "-o",
                                           outputFolder + "/avr" + std::to_string(i) + ".o"});
        all.out += r.out;
        all.err += r.err;
        // Every source is compiled even after a failure; messages of all runs are joined, and the
        // exit code kept is that of the last failing run.
        if (r.exitCode != 0) all.exitCode = r.exitCode;
    }
    return all;
}

// A two-colour animated GIF written by hand (black 0, white 1). The LZW stream sends a clear code
// before every pixel, so codes stay 3 bits wide and no dictionary is needed.
std::string animatedGif(const std::vector<BitImage>& frames) {
    // Every frame takes the first frame's size, so `frames` must not be empty and all frames
    // should match it.
    const int w = frames.front().width(), h = frames.front().height();
    std::string gif = "GIF89a";
    // Writes v as a 16-bit little-endian word, the byte order GIF uses.
    const auto word = [&](int v) { gif += char(v & 0xFF), gif += char(v >> 8 & 0xFF); };
    word(w), word(h);
    gif += char(0x91), gif += char(0), gif += char(0); // 4-colour global table
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF\x00\x00\x00\x00\x00\x00", 12);
    for (const auto& frame : frames) {
        gif += std::string("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8); // keep the frame, 0.1 s
        gif += char(0x2C), word(0), word(0), word(w), word(h), gif += char(0);
        gif += char(2); // minimum code size: clear = 4, end = 5
        std::string data;
        unsigned acc = 0;
        int bits = 0;
        const auto code = [&](unsigned c) {
            // Codes are packed least significant bit first: codes 4 then 1 leave acc = 4 | 1<<3 =
            // 12 and bits = 6; a further 4 makes acc 268 and bits 9, so byte 12 is emitted and acc
            // 1 with bits 1 remains.
            acc |= c << bits;
            bits += 3;
            while (bits >= 8) data += char(acc & 0xFF), acc >>= 8, bits -= 8;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) code(4), code(frame.pixel(x, y) ? 1 : 0);
        code(5);
        // The last partial byte is padded with zero bits.
        if (bits > 0) data += char(acc & 0xFF);
        // The data goes out in sub-blocks of at most 255 bytes, each led by its length; the zero
        // byte after the loop ends the frame's data.
        for (std::size_t i = 0; i < data.size(); i += 255) {
            const std::string block = data.substr(i, 255);
            gif += char(block.size()) + block;
        }
        gif += char(0);
    }
    gif += char(0x3B);
    return gif;
}

} // namespace dotwerk::test
