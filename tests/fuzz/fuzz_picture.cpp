// The picture path of the mono and rgb commands: Qt's decoders (BMP, PNG, JPEG, GIF, ICO, ...) read a
// file by its content, then the picture becomes ours. Any file gives pictures or a DotwerkError.

#include "FuzzSupport.h"

#include "core/shell/Error.h"
#include "platform/PictureFrames.h"
#include "platform/QtPicture.h"

#include <QCoreApplication>
#include <QImageReader>

using namespace dotwerk;
using namespace dotwerk::fuzz;

namespace {
constexpr qint64 kMaxFuzzPixels = 4 * 1024 * 1024;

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

    // A few bytes can claim a picture of a hundred million pixels, which the decoders then fill
    // (up to their 512 MB limit): seconds and a gigabyte per input under the sanitizers. The fuzzer
    // would spend its time there and learn nothing, so such headers are left to the unit tests.
    QImageReader probe(name);
    probe.setDecideFormatFromContent(true);
    const QSize declared = probe.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > kMaxFuzzPixels) return -1;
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
