// A day of work for each kind of document: the work is made, tabs are switched, files are handed
// over (also by a second start), and the work is still there with its undo steps; quitting asks one
// question and Cancel keeps everything; a `kill -9` of a separate process during the work, then a
// new start, offers the work back and restores it exactly.

#include "core/zor/ZorFile.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/GlyphGridWidget.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/PixelGridView.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/Autosave.h"
#include "ui/shell/Documents.h"
#include "ui/shell/MainWindow.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorLauncher.h"
#include "ui/zor/ZorWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

using namespace dotwerk;

namespace {

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press, one move, release: a stroke between two points of a widget.
void stroke(QWidget* widget, QPoint from, QPoint to) {
    mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void showTab(MainWindow& main, int index) { test::child<QTabWidget>(main, "PageControl1")->setCurrentIndex(index); }

std::string pixelsOf(const Picture& picture) {
    std::string out = std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + ":";
    for (Rgb c : picture.pixels()) out += std::to_string(c) + ",";
    return out;
}

std::string rowsOf(const BitImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) out += image.pixel(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

QString picturePath(const QString& folder) {
    const QString path = folder + QStringLiteral("/handed.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.save(path);
    return path;
}

// Everything of a document's work that must survive, as one comparable text.
std::string truthOf(MainWindow& main, const std::string& kind) {
    if (kind == "mono") {
        const GraphicsFrame* frame = main.graphicsFrame();
        const auto settings = frame->outputSettings();
        return pixelsOf(frame->workingPicture().picture()) + settings.widthText + "/" + settings.tableName;
    }
    if (kind == "rgb") {
        const RgbConverter& c = main.rgbFrame()->converter();
        return pixelsOf(c.preview()) + std::to_string(c.lcdSize().width) + "x" + std::to_string(c.lcdSize().height);
    }
    if (kind == "zor") {
        const zor::ZorModel& m = currentZorWindow()->model();
        return zor::formatFontFile(m.font()) + rowsOf(m.editImage()) + std::to_string(m.editor().current) +
               (m.editor().charDirty ? "dirty" : "clean");
    }
    const PixelFontEditWindow* glyphs = main.textTab()->fontEditWindow();
    std::string out;
    for (const auto& glyph : glyphs->strip()) out += std::to_string(glyph.code) + pixelsOf(glyph.picture);
    return out + pixelsOf(glyphs->workingGlyph()) + (glyphs->hasUnsavedEdit() ? "dirty" : "clean");
}

// The work of one kind, as a user makes it.
void makeWork(MainWindow& main, const std::string& kind, const QString& folder) {
    if (kind == "mono") {
        showTab(main, 1);
        GraphicsFrame* frame = main.graphicsFrame();
        test::child<QPushButton>(*frame, "btnClear")->click();
        auto* grid = test::child<PixelGridView>(*frame, "imgGrid");
        const int p = grid->pitch();
        stroke(grid, QPoint(2 * p + 2, 2 * p + 2), QPoint(20 * p + 2, 10 * p + 2));
        stroke(grid, QPoint(5 * p + 2, 20 * p + 2), QPoint(30 * p + 2, 25 * p + 2));
    } else if (kind == "rgb") {
        showTab(main, 2);
        main.rgbFrame()->openPicture(picturePath(folder));
        test::child<QPushButton>(*main.rgbFrame(), "btnFit")->click();
    } else if (kind == "zor") {
        ZorWindow* zor = openZorWindow(&main);
        zor->newFont();
        const int g = zor->grid()->gridSize();
        stroke(zor->grid(), QPoint(5, 5), QPoint(7 * g + 5, 7 * g + 5));
        test::child<QAction>(*zor, "actWrite")->trigger();
        stroke(zor->grid(), QPoint(5, 7 * g + 5), QPoint(7 * g + 5, 5)); // drawn, not written
    } else {
        showTab(main, 0);
        test::child<QPlainTextEdit>(main, "Memo1")->setPlainText(QStringLiteral("AB"));
        test::child<QPushButton>(main, "BitBtn2")->click(); // "odśwież"
        PixelFontEditWindow* glyphs = main.textTab()->fontEditWindow();
        auto* grid = test::child<GlyphGridWidget>(*glyphs, "imgGrid");
        const int p = grid->pitch();
        stroke(grid, QPoint(2, 2), QPoint(3 * p + 2, 5 * p + 2));
        test::child<QPushButton>(*glyphs, "btnSave")->click();
        stroke(grid, QPoint(p + 2, 2), QPoint(p + 2, 6 * p + 2)); // corrected, not saved into the strip
    }
}

// A file handed over by a later start (a picture, or for the pixel-font editor a font file).
QString handedFile(const std::string& kind, const QString& folder) {
    if (kind != "zor") return picturePath(folder);
    zor::ZorModel model;
    model.newFont(65, 70, 5, 7, "Handed");
    const QString path = folder + QStringLiteral("/handed.lxf");
    zor::writeFontFile(model, toPath(path));
    return path;
}

void undo(MainWindow& main, const std::string& kind, bool back) {
    if (kind == "mono") back ? main.graphicsFrame()->undo() : main.graphicsFrame()->redo();
    else if (kind == "zor") back ? currentZorWindow()->undo() : currentZorWindow()->redo();
    else back ? main.textTab()->fontEditWindow()->undo() : main.textTab()->fontEditWindow()->redo();
}

// Every file under a folder, for a failure message.
std::string filesUnder(const QString& folder) {
    std::string out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out += it.next().toStdString() + " ";
    return out.empty() ? "nothing" : out;
}

QString stateFolder(const QString& root) { return root + QStringLiteral("/state"); }

class DayOfWork : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        test::startAfresh();
        root_ = QString::fromStdString(folder_.path().string());
        previousState_ = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder(root_)));
    }
    void TearDown() override { qputenv("XDG_STATE_HOME", previousState_); }

    // The same work in a separate process, killed with SIGKILL once the crash store holds it; its
    // truth as the process had it in memory.
    std::string workInAProcessKilledOutright() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOTWERK_DAY_KIND"), QString::fromStdString(GetParam()));
        env.insert(QStringLiteral("DOTWERK_DAY_FOLDER"), root_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DayOfWorkChild.DISABLED_MakesWorkAndWaitsToBeKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        const QString ready = root_ + QStringLiteral("/ready");
        const auto readied =
            test::waitFor("the separate process to say its work was kept", [&] { return QFile::exists(ready); }, 60000);
        child.kill(); // SIGKILL: nothing of the program's own ending runs
        EXPECT_TRUE(child.waitForFinished(10000)) << "the separate process outlived its SIGKILL";
        EXPECT_TRUE(readied);
        return test::readBytes(toPath(ready));
    }

    test::TempFolder folder_;
    QString root_;
    QByteArray previousState_;
    test::MessageRecorder recorder_;
};

} // namespace

// Run only as the separate process of a day of work (hence disabled for ctest): makes the work, waits until the crash store
// has written it, says so, and waits to be killed.
TEST(DayOfWorkChild, DISABLED_MakesWorkAndWaitsToBeKilled) {
    const std::string kind = qgetenv("DOTWERK_DAY_KIND").toStdString();
    if (kind.empty()) GTEST_SKIP() << "the separate process of a DayOfWork test";
    const QString root = QString::fromLocal8Bit(qgetenv("DOTWERK_DAY_FOLDER"));
    // The test program's start gave this process a state folder of its own: the parent's is wanted.
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder(root)));
    test::startAfresh();
    test::MessageRecorder recorder;
    MainWindow main;
    Autosave autosave;
    main.show();
    makeWork(main, kind, root);
    const QString kept = autosave.sessionFolder() + QLatin1Char('/') + QString::fromStdString(kind) + QStringLiteral(".autosave");
    ASSERT_TRUE(test::waitFor("the crash store's copy of the work", [&] { return QFile::exists(kept); }, 20000));
    test::writeBytes(toPath(root + QStringLiteral("/ready.new")), truthOf(main, kind));
    QFile::rename(root + QStringLiteral("/ready.new"), root + QStringLiteral("/ready"));
    test::waitFor("the SIGKILL of the test that started this process", [] { return false; }, 120000); // killed long before
}

TEST_P(DayOfWork, TheWorkSurvivesTheDayAndACrash) {
    const std::string kind = GetParam();
    {
        MainWindow main;
        Autosave autosave;
        main.show();
        makeWork(main, kind, root_);
        const std::string made = truthOf(main, kind);
        Document* document = Document::ofKind(kind);
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(document->unsaved());

        // Every tab once, and back.
        for (int tab : {0, 1, 2, 1, 0, 2}) showTab(main, tab);
        EXPECT_EQ(truthOf(main, kind), made);

        // A file handed over, and a second start with a file: where it would replace this work,
        // the question comes first, and No keeps the work.
        recorder_.questionAnswer = QMessageBox::No;
        const QString handed = handedFile(kind, root_);
        main.openFile(handed);
        main.takeHandOver({handed});
        EXPECT_EQ(truthOf(main, kind), made);
        EXPECT_EQ(Document::ofKind(kind), document);
        if (kind == "rgb" || kind == "zor") EXPECT_FALSE(recorder_.messages.empty()) << "no question was asked";
        for (const auto& message : recorder_.messages) EXPECT_EQ(message.form, MessageForm::Question);

        // The undo steps are still there.
        if (kind != "rgb") {
            undo(main, kind, true);
            EXPECT_NE(truthOf(main, kind), made);
            undo(main, kind, false);
            EXPECT_EQ(truthOf(main, kind), made);
        }

        // Quitting asks once, naming the work; Cancel keeps the program and the work.
        recorder_.messages.clear();
        recorder_.questionAnswer = QMessageBox::Cancel;
        EXPECT_FALSE(main.close());
        ASSERT_EQ(recorder_.messages.size(), 1u);
        EXPECT_TRUE(recorder_.messages[0].text.contains(document->title())) << recorder_.messages[0].text.toStdString();
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(truthOf(main, kind), made);

        recorder_.questionAnswer = QMessageBox::Discard;
        EXPECT_TRUE(main.close());
        autosave.finish();
    }
    EXPECT_TRUE(QDir(stateFolder(root_) + QStringLiteral("/dotwerk")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "a clean end leaves nothing behind";

    // The work in a separate process, killed outright; the next start offers it back.
    const std::string killed = workInAProcessKilledOutright();
    ASSERT_FALSE(killed.empty());
    recorder_.messages.clear();
    recorder_.questionAnswer = QMessageBox::Yes;
    MainWindow main;
    Autosave autosave;
    main.show();
    offerRestore(autosave, main);
    ASSERT_EQ(recorder_.messages.size(), 1u) << "the state folder holds: " << filesUnder(stateFolder(root_));
    EXPECT_TRUE(recorder_.messages[0].text.contains(QStringLiteral("did not end properly")));
    EXPECT_EQ(truthOf(main, kind), killed);
    ASSERT_NE(Document::ofKind(kind), nullptr);
    EXPECT_TRUE(Document::ofKind(kind)->unsaved());
    EXPECT_TRUE(autosave.leftBehind().empty()) << "offered once, then gone";
    recorder_.questionAnswer = QMessageBox::Discard;
    main.close();
    autosave.finish();
}

INSTANTIATE_TEST_SUITE_P(EachKind, DayOfWork, ::testing::Values("mono", "rgb", "zor", "glyphs"),
                         [](const auto& info) { return info.param; });
