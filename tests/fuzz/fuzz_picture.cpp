// The picture path of the mono and rgb commands: Qt's decoders (BMP, PNG, JPEG, GIF, ICO, ...) read a
// file by its content, then the picture becomes ours. Any file gives pictures or a DotwerkError.

#include "FuzzSupport.h"

#include "core/shell/Error.h"
#include "platform/PictureFrames.h"
#include "platform/QtPicture.h"

#include <QCoreApplication>

using namespace dotwerk;
using namespace dotwerk::fuzz;

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The commands that read pictures run on the core application, as here.
    qInstallMessageHandler(quiet);
    static int qtArgc = 1;
    static QCoreApplication app(qtArgc, *argv);
    (void)argc;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& path = scratchFile("picture");
    writeScratch(path, data, size);
    const QString name = QString::fromStdString(path.string());
    try {
        const Picture picture = loadPictureFile(name);
        FUZZ_CHECK(!picture.isEmpty());
        FUZZ_CHECK(picture.pixels().size() == std::size_t(picture.width()) * std::size_t(picture.height()));
    } catch (const DotwerkError&) {
    }
    try {
        const auto frames = loadPictureFrames(name, 16);
        FUZZ_CHECK(!frames.empty() && frames.size() <= 16);
        for (const auto& frame : frames) FUZZ_CHECK(!frame.isEmpty());
    } catch (const DotwerkError&) {
    }
    return 0;
}
