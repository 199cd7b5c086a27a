// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as the user waits for them: start-up to the main window shown, "odśwież" of range 8 at
// 72 points to the strip painted, and a 1200 x 900 picture as RGB 888 C text into its pane.
#include "core/fontgen/CharList.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"
#include "platform/TextCodec.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Utilities.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace dotwerk;

namespace {

QMessageBox::StandardButton answerOk(MessageForm, const QString&, const QString&) { return QMessageBox::Ok; }

void quietSetup() {
    QStandardPaths::setTestModeEnabled(true);
    setQuestionAsker(answerOk);
}

} // namespace

// From nothing to the main window shown and painted (the whole-run windows it makes included).
static void BM_StartUpToMainWindowShown(benchmark::State& state) {
    quietSetup();
    for (auto _ : state) {
        MainWindow window;
        window.show();
        window.repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.winId());
    }
}
BENCHMARK(BM_StartUpToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5);

// "odśwież" with the 223 characters of range 8 in DejaVu Sans 72 pt, until the strip is painted.
static void BM_RefreshRange8At72ptToStripPainted(benchmark::State& state) {
    quietSetup();
    MainWindow window;
    window.show();
    window.findChild<QComboBox*>(QStringLiteral("FontCombo"))->setCurrentText(QStringLiteral("DejaVu Sans"));
    window.findChild<QComboBox*>(QStringLiteral("cboxFontSize"))->setCurrentText(QStringLiteral("72"));
    window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(fromCp1250(rangeCharacters(8)));
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    QApplication::processEvents();
    for (auto _ : state) {
        refresh->click();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmFontEdit")) top->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshRange8At72ptToStripPainted)->Unit(benchmark::kMillisecond)->Iterations(5);

// A 1200 x 900 picture fitted to a 1200 x 900 display as RGB 888 C text, from the click to the text in its pane.
static void BM_RgbCText888_1200x900IntoPane(benchmark::State& state) {
    quietSetup();
    QTemporaryDir folder;
    QImage image(1200, 900, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    const QString path = folder.filePath(QStringLiteral("big.png"));
    image.save(path);
    appSettings().writeText("lcd_kw", "1200");
    appSettings().writeText("lcd_kh", "900");
    QWidget host;
    host.resize(1000, 700);
    auto* frame = new RgbFrame(&host);
    frame->initialise();
    host.show();
    frame->openPicture(path);
    frame->findChild<QPushButton*>(QStringLiteral("btnFit"))->click();
    frame->findChild<QCheckBox*>(QStringLiteral("chkHeaderOnly"))->click();
    frame->findChild<QComboBox*>(QStringLiteral("cbFormat"))->setCurrentIndex(0);
    auto* save = frame->findChild<QPushButton*>(QStringLiteral("btnSaveRgb"));
    QApplication::processEvents();
    for (auto _ : state) {
        save->click();
        RgbHeaderWindow::instance().repaint();
        QApplication::processEvents();
    }
    const auto* pane = RgbHeaderWindow::instance().findChild<QsciScintilla*>();
    state.counters["text_MB"] = pane ? double(pane->length()) / 1e6 : 0.0;
    RgbHeaderWindow::instance().hide();
}
BENCHMARK(BM_RgbCText888_1200x900IntoPane)->Unit(benchmark::kMillisecond)->Iterations(3);
