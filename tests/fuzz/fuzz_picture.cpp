// The picture path of the mono and rgb commands: Qt's decoders (BMP, PNG, JPEG, GIF, ICO, ...) read a
// file by its content, then the picture becomes ours. Any file gives pictures or a DotwerkError.

#include "FuzzSupport.h"

#include "core/shell/Error.h"
#include "core/shell/PictureOps.h"
#include "core/shell/PngDecode.h"
#include "platform/PictureFrames.h"
#include "platform/QtPicture.h"

#include <QCoreApplication>
#include <QImageReader>

#include <optional>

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
    std::optional<Picture> general;
    try {
        general = loadPictureFile(name);
        FUZZ_CHECK(!general->isEmpty());
        FUZZ_CHECK(general->pixels().size() == std::size_t(general->width()) * std::size_t(general->height()));
    } catch (const DotwerkError&) {
    }
    // The command line's own PNG decoder: whatever it takes, it reads as the general decoder does,
    // and stretched on the way as stretchPicture does it.
    try {
        if (const auto plain = decodePlainPngFile(path)) {
            FUZZ_CHECK(general.has_value() && *plain == *general);
            Picture expected = *general;
            stretchPicture(expected, 7, 5);
            FUZZ_CHECK(decodePlainPngFile(path, std::pair{7, 5}) == expected);
        }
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
