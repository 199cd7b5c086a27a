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

#include <memory>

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

namespace {

// The main window with DejaVu Sans 72 pt and the 223 characters of range 8 in the text box; the
// "odśwież" button.
QPushButton* prepareRange8At72pt(MainWindow& window) {
    window.show();
    window.findChild<QComboBox*>(QStringLiteral("FontCombo"))->setCurrentText(QStringLiteral("DejaVu Sans"));
    window.findChild<QComboBox*>(QStringLiteral("cboxFontSize"))->setCurrentText(QStringLiteral("72"));
    window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(fromCp1250(rangeCharacters(8)));
    QApplication::processEvents();
    return window.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
}

void refreshUntilPainted(QPushButton* refresh) {
    refresh->click();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmFontEdit")) top->repaint();
    QApplication::processEvents();
}

} // namespace

// "odśwież" again, as the user presses it after changing a setting: until the strip is painted.
static void BM_RefreshRange8At72ptToStripPainted(benchmark::State& state) {
    quietSetup();
    MainWindow window;
    QPushButton* refresh = prepareRange8At72pt(window);
    refreshUntilPainted(refresh); // the first one, measured below
    for (auto _ : state) refreshUntilPainted(refresh);
}
BENCHMARK(BM_RefreshRange8At72ptToStripPainted)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first "odśwież" of a new window: the glyphs drawn by FreeType and the strip's memory fresh.
static void BM_FirstRefreshRange8At72ptToStripPainted(benchmark::State& state) {
    quietSetup();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<MainWindow>();
        QPushButton* refresh = prepareRange8At72pt(*window);
        state.ResumeTiming();
        refreshUntilPainted(refresh);
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRefreshRange8At72ptToStripPainted)->Unit(benchmark::kMillisecond)->Iterations(5);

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
