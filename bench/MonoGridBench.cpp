// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics tab's grid: a full rebuild at the largest list size and scale, and one brush step of
// a mouse stroke (which must repaint only the cells it touched).
#include "core/mono/WorkingPicture.h"
#include "platform/Paths.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/PixelGridView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace dotwerk;

namespace {

Picture checkerPicture(int w, int h) {
    const auto colours = displayColours(DisplaySettings{});
    Picture p(w, h, colours.background);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 3 + y / 5) % 2) p.setPixel(x, y, colours.inkForRow(y));
    return p;
}

} // namespace

// Rebuild after a scale change: the picture re-read through the grid, the grid resized and every
// cell painted (the whole 2,689 x 2,689 grid, more than any screen shows at once).
static void BM_MonoGridRebuild128x128Scale20(benchmark::State& state) {
    WorkingPicture picture;
    picture.reset(128, 128);
    picture.load(checkerPicture(128, 128));
    PixelGridView grid;
    grid.setScale(20);
    QImage target(128 * 21 + 1, 128 * 21 + 1, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.rebuild(128, 128);
        grid.setSource(&picture.picture(), picture.colours());
        grid.rebuild();
        QPainter painter(&target);
        grid.render(&painter);
    }
}
BENCHMARK(BM_MonoGridRebuild128x128Scale20)->Unit(benchmark::kMillisecond);

// One mouse move with the left button held on a shown frame (128 x 64, scale 5, brush x1), up to the
// repainted cells on the screen.
static void BM_MonoMouseMovePaint(benchmark::State& state) {
    appSettings().writeText("kw", "128");
    appSettings().writeText("kh", "64");
    QWidget page;
    page.resize(1200, 760);
    auto* layout = new QVBoxLayout(&page);
    auto* frame = new GraphicsFrame(&page);
    layout->addWidget(frame);
    frame->initialise();
    page.show();
    QApplication::processEvents();
    auto* grid = frame->findChild<PixelGridView*>(QStringLiteral("imgGrid"));
    int step = 0;
    for (auto _ : state) {
        const int x = step % 128, y = (step / 128) % 64;
        ++step;
        const QPointF at(grid->gap() + x * grid->pitch() + 2, grid->gap() + y * grid->pitch() + 2);
        QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MonoMouseMovePaint)->Unit(benchmark::kMicrosecond);
