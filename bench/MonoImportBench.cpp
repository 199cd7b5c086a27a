// SPDX-License-Identifier: GPL-3.0-or-later
// The picture import: the conversion that runs on every move of the level slider, the zoom of a
// large picture, and one desktop capture (that one needs a real X server: run under xvfb-run with
// QT_QPA_PLATFORM=xcb; elsewhere it reports an error and is skipped).
#include "core/mono/PicturePreview.h"
#include "platform/QtPicture.h"
#include "ui/mono/DesktopCaptureWindow.h"
#include "ui/mono/MonoPreviewWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

using namespace dotwerk;

namespace {

Picture photoLike(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb((x * 7 + y) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF));
    return p;
}

// A window with the picture opened from a file, as the user gets it.
void openInWindow(MonoPreviewWindow& window, const Picture& picture) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.bmp"));
    toQImage(picture).save(path, "BMP");
    window.openFile(path);
}

} // namespace

// Core only: from the unconverted result to black and white, for each method of the choice.
static void BM_MonoConvert128x64(benchmark::State& state) {
    PicturePreview preview(128, 64);
    preview.load(photoLike(128, 64));
    preview.setZoom(100);
    preview.fit();
    const auto method = DitherMethod(state.range(0));
    std::uint32_t level = 0x8F8F8F;
    for (auto _ : state) {
        level ^= 0x101010; // a different level each time, as the slider gives
        preview.convert(level, method);
        benchmark::DoNotOptimize(preview.result().pixels().data());
    }
}
BENCHMARK(BM_MonoConvert128x64)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The whole slider step in the window: conversion and the result box repainted.
static void BM_MonoLevelSliderStep128x64(benchmark::State& state) {
    MonoPreviewWindow window(128, 64, nullptr);
    openInWindow(window, photoLike(128, 64));
    window.findChild<QSlider*>(QStringLiteral("TrackBar2"))->setValue(100);
    window.findChild<QPushButton*>(QStringLiteral("btnCrop"))->click();
    if (window.preview().result().width() != 128) state.SkipWithError("the result is not 128 x 64");
    auto* slider = window.findChild<QSlider*>(QStringLiteral("TrackBar1"));
    int value = slider->value();
    for (auto _ : state) {
        value = value == 0x8F8F8F ? 0x909090 : 0x8F8F8F;
        slider->setValue(value);
    }
}
BENCHMARK(BM_MonoLevelSliderStep128x64)->Unit(benchmark::kMicrosecond);

// A zoom slider move on a 1920 x 1080 picture: the scaled view and its display.
static void BM_MonoZoom1920x1080(benchmark::State& state) {
    MonoPreviewWindow window(128, 64, nullptr);
    openInWindow(window, photoLike(1920, 1080));
    auto* slider = window.findChild<QSlider*>(QStringLiteral("TrackBar2"));
    int value = int(state.range(0));
    for (auto _ : state) {
        value = value == int(state.range(0)) ? int(state.range(0)) - 1 : int(state.range(0));
        slider->setValue(value);
    }
}
BENCHMARK(BM_MonoZoom1920x1080)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// One capture of 320 x 240 from the screen.
static void BM_DesktopCapture320x240(benchmark::State& state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs a real X server (xvfb-run, QT_QPA_PLATFORM=xcb)");
        return;
    }
    DesktopCaptureWindow capture(320, 240);
    int captured = 0;
    capture.onCapture = [&](const Picture& picture) { captured += picture.width(); };
    capture.blinkMs = 1;
    capture.start();
    for (auto _ : state) capture.captureScreen();
    benchmark::DoNotOptimize(captured);
}
BENCHMARK(BM_DesktopCapture320x240)->Unit(benchmark::kMillisecond);
