// SPDX-License-Identifier: GPL-3.0-or-later
// Files handed to the program at start or by a later start, coming to the front, and the work of
// the whole program as documents: the corrected glyphs and the restore of kept work.

#include "core/shell/Error.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/Documents.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/Utilities.h"
#include "ui/zor/ZorLauncher.h"
#include "ui/zor/ZorWindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>

namespace dotwerk {

void MainWindow::openPixelFontInZor(const QString& path) {
    // An open ZOR window is closed first, with its question; a font the user keeps stays as it is.
    const QPointer<ZorWindow> before = currentZorWindow();
    ZorWindow* zor = openZorWindow(this);
    if (before) return;
    zor->openFontFile(path);
}

void MainWindow::openFile(const QString& path) {
    const QFileInfo file(path);
    if (file.suffix().compare(QLatin1String("lxf"), Qt::CaseInsensitive) == 0) {
        if (openPixelFont_) openPixelFont_(file.absoluteFilePath());
        else
            showWarning(QStringLiteral("Nie można otworzyć pliku czcionki %1: edytor Davud Ezev Azodovudo nie "
                                       "jest dostępny.")
                            .arg(file.fileName()));
        return;
    }
    // A picture goes to the RGB tab; its unsaved work there is not replaced unasked.
    RgbFrame* rgb = ensureRgbFrame();
    if (const Document* work = Document::ofKind("rgb"); work && work->unsaved() &&
        !askQuestion(QStringLiteral("The \"Konwersja RGB\" tab holds unsaved work (%1).\n\nOpen %2 there instead and "
                                    "give that work up?")
                         .arg(work->title(), file.fileName())))
        return;
    tabs_->setCurrentIndex(2);
    rgb->openPicture(file.absoluteFilePath());
}

void MainWindow::comeForward() {
    if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::takeHandOver(const QStringList& files) {
    comeForward();
    for (const QString& file : files)
        openFile(file);
}

void MainWindow::restoreDocument(const Snapshot& snapshot) {
    if (snapshot.kind == "mono") ensureGraphicsFrame();
    else if (snapshot.kind == "rgb") ensureRgbFrame();
    else if (snapshot.kind == "zor" && !currentZorWindow()) openZorWindow(this);
    Document* document = Document::ofKind(snapshot.kind);
    if (!document) throw DotwerkError("Work of an unknown kind was kept: " + snapshot.kind);
    document->restore(snapshot);
    document->touched();
}

bool MainWindow::glyphsUnsaved() const {
    return textTab_->fontEditWindow()->holdsUnsavedCorrections();
}

bool MainWindow::saveGlyphs() {
    PixelFontEditWindow* glyphs = textTab_->fontEditWindow();
    // What a user would do: "Save" the glyph being corrected, "Generuj", then save the source.
    if (glyphs->hasUnsavedEdit()) glyphs->saveWorkingGlyph();
    generate();
    saveSourcePane();
    return !glyphsUnsaved();
}

void MainWindow::buildGlyphDocument() {
    PixelFontEditWindow* glyphs = textTab_->fontEditWindow();
    Document::Hooks hooks;
    hooks.title = [glyphs] {
        const QString font = glyphs->description().section(QLatin1Char(' '), 0, 1).trimmed();
        return QStringLiteral("Pixel Font Edit: corrected glyphs") +
               (font.isEmpty() ? QString() : QStringLiteral(" of ") + font);
    };
    hooks.unsaved = [this] { return glyphsUnsaved(); };
    hooks.save = [this] { return saveGlyphs(); };
    hooks.snapshot = [glyphs] { return glyphs->snapshot(); };
    hooks.restore = [glyphs](const Snapshot& s) {
        glyphs->restore(s);
        glyphs->show();
    };
    auto* document = new Document("glyphs", std::move(hooks), this);
    connect(glyphs, &PixelFontEditWindow::corrected, document, &Document::touched);
}

} // namespace dotwerk
