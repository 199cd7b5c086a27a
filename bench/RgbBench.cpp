// SPDX-License-Identifier: GPL-3.0-or-later
// The RGB converter's road for a photo on a small TFT: decode a 1920 x 1080 JPEG, fit it to 320 x 240,
// encode it as RGB 565; and reading a data file back.
#include "core/rgb/RgbFormat.h"
#include "core/shell/PictureOps.h"
#include "platform/QtPicture.h"
#include "platform/rgb/RgbSource.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using namespace dotwerk;

// A busy 1920 x 1080 picture saved as JPEG once per run, so decoding works as on a photo.
const QString& photoPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7) ^ y, (y * 3) + x / 5, (x * y) >> 6);
        }
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        image.save(file, "JPG", 90);
        return file;
    }();
    return path;
}

void BM_RgbDecodeJpeg1080p(benchmark::State& state) {
    const QString path = photoPath(); // made outside the timed loop
    for (auto _ : state)
        benchmark::DoNotOptimize(loadRgbSource(path));
}
BENCHMARK(BM_RgbDecodeJpeg1080p)->Unit(benchmark::kMillisecond);

void BM_RgbFit1080pTo320x240(benchmark::State& state) {
    const RgbPicture source = loadRgbSource(photoPath()).picture;
    for (auto _ : state) {
        RgbPicture picture = source;
        stretchPicture(picture, 320, 240);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_RgbFit1080pTo320x240)->Unit(benchmark::kMicrosecond);

void BM_RgbEncode565_320x240(benchmark::State& state) {
    RgbPicture picture = loadRgbSource(photoPath()).picture;
    stretchPicture(picture, 320, 240);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            encodeRgbFile(picture, RgbFormat::Rgb565, RgbByteOrder::LittleEndian, "photo"));
}
BENCHMARK(BM_RgbEncode565_320x240)->Unit(benchmark::kMicrosecond);

void BM_RgbCText565_320x240(benchmark::State& state) {
    RgbPicture picture = loadRgbSource(photoPath()).picture;
    stretchPicture(picture, 320, 240);
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRgbHeaderText(picture, RgbFormat::Rgb565, RgbByteOrder::LittleEndian,
                                                    "photo", true, "empty"));
}
BENCHMARK(BM_RgbCText565_320x240)->Unit(benchmark::kMicrosecond);

void BM_RgbReadFile1080p888(benchmark::State& state) {
    QTemporaryDir dir;
    const auto path = writeRgbFile(dir.filePath(QStringLiteral("photo")).toStdString(),
                                   loadRgbSource(photoPath()).picture, RgbFormat::Rgb888, {}, "photo");
    for (auto _ : state)
        benchmark::DoNotOptimize(readRgbFile(path));
}
BENCHMARK(BM_RgbReadFile1080p888)->Unit(benchmark::kMillisecond);

} // namespace
