// SPDX-License-Identifier: GPL-3.0-or-later
// The ZOR window at work: a mouse stroke on a 32 x 32 character, "Try import all" and opening a big file.
#include "core/zor/ZorFile.h"
#include "platform/Paths.h"
#include "ui/shell/Utilities.h"
#include "ui/zor/CharImportWindow.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace dotwerk;

namespace {

QMessageBox::StandardButton answerYes(MessageForm, const QString&, const QString&) {
    return QMessageBox::Yes;
}

// Questions answered, settings kept away from the user's own.
void quietSetup() {
    QStandardPaths::setTestModeEnabled(true);
    setQuestionAsker(answerYes);
}

void setField(ZorWindow& window, const char* name, int value) {
    window.findChild<QSpinBox*>(QString::fromLatin1(name))->setValue(value);
}

void newFont(ZorWindow& window, int from, int to, int width, int height) {
    setField(window, "seFrom", from);
    setField(window, "seTo", to);
    setField(window, "seWidth", width);
    setField(window, "seHeight", height);
    window.newFont();
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// One mouse move with a button held over a 32 x 32 character at grid size 25, up to the repainted cell.
static void BM_ZorMouseMovePaint32x32Grid25(benchmark::State& state) {
    quietSetup();
    ZorWindow window(nullptr);
    window.show();
    newFont(window, 33, 128, 32, 32);
    QApplication::processEvents();
    ZorGridWidget* grid = window.grid();
    sendMouse(grid, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int cell = step % 1024;
        // Alternate passes paint and clear, so every move changes a cell.
        const Qt::MouseButton held = (step / 1024) % 2 ? Qt::RightButton : Qt::LeftButton;
        ++step;
        const QPointF at((cell % 32) * 25 + 12, (cell / 32) * 25 + 12);
        sendMouse(grid, QEvent::MouseMove, at, Qt::NoButton, held);
        QApplication::processEvents();
    }
    setQuestionAsker({});
}
BENCHMARK(BM_ZorMouseMovePaint32x32Grid25)->Unit(benchmark::kMicrosecond);

// "Try import all" for the 224 characters 32..255, DejaVu Sans 10 pt into 10 x 14 cells, list included.
static void BM_ZorTryImportAll224(benchmark::State& state) {
    quietSetup();
    appSettings().writeText("importfont", "DejaVu Sans");
    appSettings().writeInt("fontimportsize", 10);
    ZorWindow window(nullptr);
    window.show();
    newFont(window, 32, 255, 10, 14);
    window.importChar();
    QApplication::processEvents();
    for (auto _ : state) {
        window.importAll();
        QApplication::processEvents();
    }
    window.importWindow()->close();
    setQuestionAsker({});
}
BENCHMARK(BM_ZorTryImportAll224)->Unit(benchmark::kMillisecond);

// Opening a file of 255 characters of 32 x 32 with the list filled, without the wait sign's pause.
static void BM_ZorOpenFont255x32x32(benchmark::State& state) {
    quietSetup();
    zor::ZorModel model;
    model.newFont(1, 255, 32, 32, "Big");
    for (int i = 0; i < 255; ++i) {
        model.loadCharIntoEditor(i);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x * 5 + y * 3 + i) % 7 < 3) model.setPixel(x, y, true);
        model.write();
    }
    const auto file = std::filesystem::temp_directory_path() / "dotwerk_zor_window_bench.lxf";
    zor::writeFontFile(model, file);
    ZorWindow window(nullptr);
    window.setWaitSignMs(0);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.openFontFile(fromPath(file));
        QApplication::processEvents();
    }
    std::filesystem::remove(file);
    setQuestionAsker({});
}
BENCHMARK(BM_ZorOpenFont255x32x32)->Unit(benchmark::kMillisecond);
