// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard alone: from each window's first control, Tab reaches every control and comes back to
// the first, Shift+Tab walks the same way back, and no field keeps the focus.
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/mono/CSourceView.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/HexReaderWindow.h"
#include "ui/rgb/RgbHeaderWindow.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/MainWindow.h"
#include "ui/zor/CharImportWindow.h"
#include "ui/zor/FontExportWindow.h"
#include "ui/zor/ZorWindow.h"

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>
#include <set>

using namespace dotwerk;

namespace {

// The widgets a user works with; their inner parts (a combo box's line edit, a spin box's, the
// scroll arrows of a tab bar) count as the control itself.
bool isControl(QWidget* w) {
    // Scroll bars are turned away before the QAbstractSlider test below, because QScrollBar
    // derives from QAbstractSlider and would otherwise count as a control of its own; a scrolled
    // view is reached through the view itself.
    if (qobject_cast<QScrollBar*>(w)) return false;
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QsciScintilla*>(w) || qobject_cast<QTabBar*>(w);
}

// Looks at the ancestors from the parent up to, but not including, the window, and answers true as
// soon as one of them is a control. A combo box's inner line edit or a spin box's editor is then
// dropped from the list, so only the outer control stands for it.
bool insideAnotherControl(QWidget* w, QWidget* window) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isControl(p)) return true;
    return false;
}

// What the user sees and may use: shown, enabled, in this window.
std::vector<QWidget*> controlsOf(QWidget* window) {
    // findChildren searches the whole tree, so controls inside nested containers are found too.
    // The list follows Qt's child order, not the Tab order, so its front is only a starting point.
    std::vector<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The window() test drops widgets of child dialogs parented to this window. isVisible is
        // false when any ancestor is hidden, so the controls of tab pages not shown drop out; this
        // is why the tests walk each page on its own.
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !isControl(w)) continue;
        if (insideAnotherControl(w, window)) continue;
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue; // Qt's own extension buttons
        out.push_back(w);
    }
    return out;
}

// Walks up from the focused widget to the listed control that holds it; focus in a spin box's
// inner editor, for example, maps to the spin box. With no listed ancestor the focused widget
// itself comes back, so an unlisted stop still counts as a move and is never taken for the first
// control.
QWidget* controlOf(QWidget* focus, const std::vector<QWidget*>& controls) {
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (std::find(controls.begin(), controls.end(), w) != controls.end()) return w;
    return focus;
}

// Builds a label for failure messages from the class name and object name, plus the quoted text
// for a button. A null widget gives "(none)", so a message can still name a focus that has gone.
std::string nameOf(QWidget* w) {
    if (!w) return "(none)";
    QString text = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text += QStringLiteral(" \"%1\"").arg(button->text());
    return text.toStdString();
}

// Radio buttons of one group take one Tab stop; the arrow keys move inside the group.
bool sameRadioGroup(QWidget* a, QWidget* b) {
    auto* ra = qobject_cast<QRadioButton*>(a);
    auto* rb = qobject_cast<QRadioButton*>(b);
    // Only auto-exclusive radio buttons share a Tab stop. If either one has an explicit button
    // group, both must have that same group. Otherwise they share a stop when they have the same
    // parent widget.
    if (!ra || !rb || !ra->autoExclusive() || !rb->autoExclusive()) return false;
    if (ra->group() || rb->group()) return ra->group() == rb->group();
    return ra->parentWidget() == rb->parentWidget();
}

// Presses Tab, or Shift+Tab, from the first control until the focus comes back to it, and records
// each control reached. Each press must move the focus, the cycle must close, and every listed
// control, or a radio button of its group, must have been visited. A failed ASSERT returns only
// from walk, so walkBothWays still runs the other direction.
void walk(QWidget* window, bool forward) {
    // The focus only settles in the active window; the wait below checks that it did, and only
    // then are keys sent.
    window->raise();
    window->activateWindow();
    // A page just shown lays out its new controls a moment later.
    ASSERT_TRUE(test::waitFor("controls shown", [&] { return !controlsOf(window).empty(); })) << "controls shown in " << nameOf(window);
    // The list is taken again after the wait, so it holds the controls laid out by then.
    const std::vector<QWidget*> controls = controlsOf(window);
    QWidget* first = controls.front();
    // The control that ends up with the focus may differ from the one asked for, for example a
    // focus proxy or an inner editor. For this reason, the first control is found again below from
    // the real focus.
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitFor("the window active with the focus on its first control", [&] {
        QWidget* focus = QApplication::focusWidget();
        return QApplication::activeWindow() == window && focus && focus->window() == window;
    })) << "the focus in " << nameOf(window);
    // From here on, "first" is the listed control that really holds the focus, so the end of the
    // cycle is judged by what Tab will come back to.
    first = controlOf(QApplication::focusWidget(), controls);

    std::vector<QWidget*> visited = {first};
    QWidget* at = first;
    // Each control gets two presses plus ten more; with 8 controls that is 26 presses. That is
    // enough for a full cycle, and a chain that never returns ends instead of looping forever.
    const std::size_t limit = controls.size() * 2 + 10;
    for (std::size_t press = 0; press < limit; ++press) {
        // Keys go to whatever widget holds the focus now, an inner editor included, because a real
        // key press would land there.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (forward)
            QTest::keyClick(focus, Qt::Key_Tab);
        else
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* next = controlOf(QApplication::focusWidget(), controls);
        // If DOTWERK_WALK_TRACE is set to any value, each stop is printed to stderr, which shows
        // the order when a walk fails.
        if (std::getenv("DOTWERK_WALK_TRACE")) std::fprintf(stderr, "  -> %s\n", nameOf(next).c_str());
        // A press that leaves the focus on the same control means that control swallowed the key.
        // A window with a single control is exempt, because Tab wraps around to that same control.
        ASSERT_TRUE(next != at || controls.size() == 1) << nameOf(at) << " keeps the focus in " << nameOf(window);
        // The first control is not appended again, so "visited" holds each stop once.
        if (next == first) break;
        visited.push_back(next);
        at = next;
    }
    // If the presses ran out, the focus is not on "first", and the failure names the last control
    // reached.
    ASSERT_EQ(controlOf(QApplication::focusWidget(), controls), first)
        << "Tab does not come back to the first control of " << nameOf(window) << "; it ends at " << nameOf(at);
    for (QWidget* control : controls) {
        const bool reached = std::any_of(visited.begin(), visited.end(), [control](QWidget* v) {
            return v == control || sameRadioGroup(v, control);
        });
        EXPECT_TRUE(reached) << nameOf(control) << " in " << nameOf(window) << " is never reached";
    }
}

// SCOPED_TRACE adds the window's name to every failure inside both walks.
void walkBothWays(QWidget* window) {
    SCOPED_TRACE(nameOf(window));
    walk(window, true);
    walk(window, false);
}

// Each test begins from test::startAfresh. recorder_.questionAnswer is set to Yes before a
// ZorWindow closes, so its question is answered.
class KeyboardWalkTest : public ::testing::Test {
protected:
    void SetUp() override { test::startAfresh(); }
    test::MessageRecorder recorder_;
};

} // namespace

// Each tab page is made current and walked on its own, since controlsOf leaves out hidden pages.
// Tab 0 is restored before the settings dialog, the about window and the font edit window are each
// shown, walked and closed.
TEST_F(KeyboardWalkTest, MainWindowTabsAndTheirDialogs) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* tabs = test::child<QTabWidget>(window, "PageControl1");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        SCOPED_TRACE(tab);
        tabs->setCurrentIndex(tab);
        walkBothWays(&window);
    }
    tabs->setCurrentIndex(0);

    window.openSettings();
    walkBothWays(window.profileDialog());
    window.profileDialog()->reject();

    window.aboutWindow()->show();
    walkBothWays(window.aboutWindow());
    window.aboutWindow()->hide();

    PixelFontEditWindow* fontEdit = window.textTab()->fontEditWindow();
    fontEdit->show();
    walkBothWays(fontEdit);
    fontEdit->hide();
}

// Tab 1 is shown first, because the graphics frame is only made when its tab is first shown;
// graphicsFrame() is null before that.
TEST_F(KeyboardWalkTest, GraphicsToolWindows) {
    MainWindow window;
    window.show();
    test::child<QTabWidget>(window, "PageControl1")->setCurrentIndex(1);
    GraphicsFrame* frame = window.graphicsFrame();
    ASSERT_NE(frame, nullptr);
    // Clicking btnHex opens the hex reader, which is checked and walked next.
    frame->findChild<QAbstractButton*>(QStringLiteral("btnHex"))->click();
    ASSERT_NE(frame->hexReader(), nullptr);
    walkBothWays(frame->hexReader());
    frame->hexReader()->close();

    // showText with a one-line C array gives the source view some content and shows it.
    CSourceView::instance().showText(QStringLiteral("const uint8_t picture[] PROGMEM = { 0x00, };"));
    walkBothWays(&CSourceView::instance());
    CSourceView::instance().hide();
    RgbHeaderWindow::instance().show();
    walkBothWays(&RgbHeaderWindow::instance());
    RgbHeaderWindow::instance().hide();
}

TEST_F(KeyboardWalkTest, ZorWindowsWithAFont) {
    QWidget mainStandIn;
    mainStandIn.setObjectName(QStringLiteral("Form1"));
    mainStandIn.show();
    auto* zor = new ZorWindow(&mainStandIn);
    zor->setWaitSignMs(0);
    zor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(zor));
    // actNewFont gives the window a font before the walk, then actT2B opens the export window and
    // actImport opens the import window.
    zor->findChild<QAction*>(QStringLiteral("actNewFont"))->trigger();
    walkBothWays(zor);

    zor->findChild<QAction*>(QStringLiteral("actT2B"))->trigger();
    auto* exportWindow = zor->findChild<FontExportWindow*>();
    ASSERT_NE(exportWindow, nullptr);
    walkBothWays(exportWindow);
    auto* pages = exportWindow->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    // The export window's second page is walked apart from the first, because controls on a hidden
    // page are not listed.
    pages->setCurrentIndex(1);
    walkBothWays(exportWindow);

    zor->findChild<QAction*>(QStringLiteral("actImport"))->trigger();
    auto* import = zor->findChild<CharImportWindow*>();
    ASSERT_NE(import, nullptr);
    walkBothWays(import);

    // With Yes as the answer, the close goes ahead. zor is then deleted before mainStandIn leaves
    // scope; Qt takes a deleted child out of its parent, so it is not deleted twice.
    recorder_.questionAnswer = QMessageBox::Yes;
    zor->close();
    delete zor;
}

// The source pane once kept every Tab as a tab character: now Tab and Shift+Tab leave it untouched,
// and Ctrl+Tab is how a tab gets in.
TEST_F(KeyboardWalkTest, CodePanesAreLeftWithTabAndTakeATabWithCtrlTab) {
    MainWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* pane = test::child<QsciScintilla>(window, "SynEdit1");
    const QString before = pane->text();
    // Shift+Tab is sent as Key_Backtab with Shift held, the way Qt delivers a real Shift+Tab.
    // After each key the pane must have lost the focus and kept its text.
    for (const auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        pane->setFocus();
        ASSERT_TRUE(test::waitFor("the focus in the pane", [pane] { return pane->hasFocus(); }));
        QTest::keyClick(pane, modifier == Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifier);
        EXPECT_FALSE(pane->hasFocus());
        EXPECT_EQ(pane->text(), before);
    }
    pane->setFocus();
    ASSERT_TRUE(test::waitFor("the focus in the pane", [pane] { return pane->hasFocus(); }));
    pane->setCursorPosition(0, 0);
    QTest::keyClick(pane, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(pane->hasFocus());
    EXPECT_EQ(pane->text(), QLatin1Char('\t') + before);
}

// A 1024 x 768 screen holds every window with its title bar (about 40 pixels of frame): no minimum
// size, of the window or of its layout, is larger.
TEST_F(KeyboardWalkTest, EveryWindowFitsA1024x768Screen) {
    // No window needs to be laid out on screen; only minimum sizes are compared.
    MainWindow window;
    QWidget mainStandIn;
    mainStandIn.setObjectName(QStringLiteral("Form1"));
    auto* zor = new ZorWindow(&mainStandIn);
    zor->setWaitSignMs(0);
    zor->show();
    zor->findChild<QAction*>(QStringLiteral("actNewFont"))->trigger();
    zor->findChild<QAction*>(QStringLiteral("actT2B"))->trigger();
    const QWidget* windows[] = {&window, window.profileDialog(), window.aboutWindow(), window.textTab()->fontEditWindow(),
                                zor, zor->findChild<FontExportWindow*>(), &CSourceView::instance(),
                                &RgbHeaderWindow::instance()};
    for (const QWidget* w : windows) {
        ASSERT_NE(w, nullptr);
        // The larger of the window's own minimum and its layout's minimum counts. A window with no
        // minimum whose layout needs 900 x 600, for example, counts as 900 x 600 and fits. The
        // height limit is 768 - 40 = 728.
        QSize least = w->minimumSize().expandedTo(w->layout() ? w->layout()->minimumSize() : QSize());
        EXPECT_LE(least.width(), 1024) << nameOf(const_cast<QWidget*>(w));
        EXPECT_LE(least.height(), 768 - 40) << nameOf(const_cast<QWidget*>(w));
    }
    recorder_.questionAnswer = QMessageBox::Yes;
    zor->close();
    delete zor;
}
