// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the windows: a font on the text tab, a C file on the HEX reader.

#include "ui/UiTestSupport.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/HexReaderWindow.h"
#include "ui/shell/MainWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

using namespace dotwerk;

namespace {

// Drags the file onto the widget and drops it there, as the window system delivers it.
bool dropFile(QWidget* target, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

TEST(Drops, FontFileOnTheTextBecomesTheChosenFont) {
    test::startAfresh();
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString font = folder.filePath(QStringLiteral("Mine.ttf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"), font));
    MainWindow window;
    auto* memo = test::child<QPlainTextEdit>(window, "Memo1");
    memo->setPlainText(QStringLiteral("AB"));
    EXPECT_TRUE(dropFile(memo->viewport(), font));
    EXPECT_EQ(test::child<QComboBox>(window, "FontCombo")->currentText(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("AB")); // not the path as text
    EXPECT_TRUE(recorder.messages.empty());

    // A file named like a font that holds none is reported; the choice stays.
    const QString fake = folder.filePath(QStringLiteral("fake.otf"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    file.close();
    EXPECT_TRUE(dropFile(memo->viewport(), fake));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(test::child<QComboBox>(window, "FontCombo")->currentText(), QStringLiteral("Liberation Mono"));
    // Other files are not taken.
    EXPECT_FALSE(dropFile(test::child<QWidget>(window, "tsTekst"), folder.filePath(QStringLiteral("x.png"))));
}

TEST(Drops, CFileOnTheHexReaderLoadsItsText) {
    test::startAfresh();
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("logo.h"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("const uint8_t logo[] PROGMEM = { 0xFF, 0x81 };\r\n");
    file.close();
    MainWindow window;
    window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    window.graphicsFrame()->findChild<QPushButton*>(QStringLiteral("btnHex"))->click();
    HexReaderWindow* reader = window.graphicsFrame()->hexReader();
    ASSERT_NE(reader, nullptr);
    auto* text = reader->findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
    EXPECT_TRUE(dropFile(reader, source));
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("const uint8_t logo[]")));
    EXPECT_FALSE(dropFile(reader, folder.filePath(QStringLiteral("logo.txt"))));
}
