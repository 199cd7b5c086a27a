// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window does: its creation and closing steps, tab switching, saving the panes,
// the generate sequence and the settings dialog.

#include "ui/shell/MainWindow.h"
#include "core/shell/StoredValue.h"
#include "ui/zor/ZorLauncher.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/fontgen/PixelFontEditWindow.h"
#include "ui/fontgen/ProfileStore.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/CodePane.h"
#include "ui/shell/Documents.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Utilities.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>

namespace dotwerk {

namespace {

// Background given to the text box when "Generuj" is pressed with no text, to point the user at
// it.
const QColor kEmptyTextColour(255, 223, 223);

// Each pane starts with its own first line followed by the same two-line banner, so the source and
// header panes differ only in that first line.
QString startText(const char* first) {
    return QString::fromLatin1(first) +
           QStringLiteral("\n/* Dotwerk: fonts and pictures for small displays */\n/* made for AVR GCC firmware */");
}

// Tries the exact "Arial" entry first, then the family Qt resolves for Arial, for systems that map
// it to another font. The result is -1 when neither is listed, which leaves the list with no
// selection.
int arialPosition(const QComboBox* fonts) {
    int at = fonts->findText(QStringLiteral("Arial"));
    if (at < 0) at = fonts->findText(QFontInfo(QFont(QStringLiteral("Arial"))).family());
    return at;
}

// The bar and its label get the same palette, so the label's text colour follows the tab just like
// the bar's background.
void setHeaderColours(QFrame* bar, QLabel* label, const QString& text, QColor background, QColor foreground) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, foreground);
    bar->setPalette(palette);
    label->setPalette(palette);
    label->setText(text);
}

} // namespace

GraphicsFrame* MainWindow::graphicsFrame() const { return graphicsFrame_.data(); }
RgbFrame* MainWindow::rgbFrame() const { return rgbFrame_.data(); }

// The blocker keeps clearing and refilling the list from firing the list's change handlers, which
// would otherwise react to a font that is only passing through.
void MainWindow::fillFontList() {
    const QSignalBlocker blocker(w_.fontCombo);
    w_.fontCombo->clear();
    w_.fontCombo->addItems(QFontDatabase::families());
}

// Defaults are set first and the stored settings are applied afterwards, so any key missing from
// the settings leaves the default in place.
void MainWindow::creationStep() {
    setWindowTitle(mainWindowCaption());
    w_.sourcePane->setText(startText("/* source file */"));
    w_.headerPane->setText(startText("/* header file */"));
    fillFontList();
    w_.fontCombo->setCurrentIndex(arialPosition(w_.fontCombo));
    w_.fontSize->setCurrentIndex(4);
    tabs_->setCurrentIndex(0);
    textTab_->fillRangeList();
    textTab_->fillCharsetList();

    // The profile folder, created on the first start.
    if (!QDir(profileFolder()).exists()) {
        // The application folder is made before the profile folder inside it. A failure is only
        // reported, and the start goes on without profiles.
        if (!QDir().mkpath(appFolder()) || !QDir().mkpath(profileFolder()))
            showError(QStringLiteral("Cannot create the folder ") + profileFolder());
    }

    const SettingsStore settings = appSettings();
    refillProfileList();
    // With an empty profile folder no profile is loaded, and the active profile keeps the values
    // it was built with.
    if (profileList_->count() > 0) {
        const int stored = storedIndex(settings.readInt("ProfilNr", 0), profileList_->count(), 0);
        // A negative index loads an empty name, which gives every profile field its missing-key
        // value.
        loadProfileByName(stored >= 0 ? profileList_->itemText(stored) : QString());
    }

    fillFontList();
    const int arial = arialPosition(w_.fontCombo);
    w_.fontCombo->setCurrentIndex(storedIndex(settings.readInt("fontname", arial), w_.fontCombo->count(), arial));
    w_.fontStyle->setCurrentIndex(storedIndex(settings.readInt("fontstyle", 0), w_.fontStyle->count(), 0));
    // The size is stored as text, so a size typed into the list, not only one chosen from it,
    // comes back.
    w_.fontSize->setCurrentText(QString::fromStdString(settings.readText("fontsize", "12")));
    textTab_->setCharacterSet(settings.readText("charset", "cp1250"));
    setCheckedSilently(w_.showBitmap, settings.readBool("ShowBitMap", true));
    // The lower area never takes the upper pane's last 100 pixels, whatever height was stored.
    const int total = std::max(500, paneSplitter_->height());
    // Example: with a splitter 400 pixels high, total becomes 500. A stored 272 gives sizes {228,
    // 272}, and the upper pane never gets less than 100.
    const int lower = storedSize(settings.readInt("Spliter1", 272), 40, std::min(total, screenExtent().height()) - 100);
    paneSplitter_->setSizes({std::max(100, total - lower), lower});
    // The quick-settings group starts disabled, and only ticking its box enables it again.
    setChildrenEnabled(quickGroup_, false);
    textTab_->readNationalCharacters();
}

void MainWindow::refillProfileList() { profiles_->refresh(); }

void MainWindow::loadProfileByName(const QString& name) { profiles_->useFile(name); }

void MainWindow::chooseProfile(const QString& name) {
    // On refusal the list had already moved to the new name. It is set back to the profile still
    // in use, so the list never names a profile that was not loaded.
    if (profiles_->activeEdited() &&
        !askQuestion(QStringLiteral("Ustawienia profilu w użyciu nie są zapisane w pliku.\nWczytać %1 i porzucić je?")
                         .arg(name))) {
        showProfileInUse();
        return;
    }
    loadProfileByName(name);
}

void MainWindow::showProfileInUse() {
    const QString& name = profiles_->activeName();
    // A name missing from the list makes findText return -1, which shows no selection rather than
    // a wrong one.
    profileList_->setCurrentIndex(name.isEmpty() ? -1 : profileList_->findText(name));
}

void MainWindow::showProfileValues() {
    // The quick settings show the values now in use (loaded or applied), so that ticking them never
    // brings back older ones.
    w_.interspace->setText(QString::number(profile_.interspacePixels));
    w_.space->setText(QString::number(profile_.spacePixels));
    w_.widthMode->setCurrentIndex(profile_.widthMode); // loading keeps it 0 or 1
}

// The keys written here are the ones creationStep reads, so each value comes back on the next
// start.
void MainWindow::storeSettings() {
    const SettingsStore settings = appSettings();
    settings.writeInt("fontname", w_.fontCombo->currentIndex());
    settings.writeInt("fontstyle", w_.fontStyle->currentIndex());
    settings.writeText("fontsize", w_.fontSize->currentText().toStdString());
    settings.writeText("charset", textTab_->characterSet().name());
    // 272 is used when the splitter reports fewer than two sizes, the same default creationStep
    // uses.
    settings.writeInt("Spliter1", paneSplitter_->sizes().value(1, 272));
    // An empty list would store -1. Skipping the write keeps the last valid choice for a later
    // start.
    if (profileList_->count() > 0) settings.writeInt("ProfilNr", profileList_->currentIndex());
    // The tab frames exist only once their tab was opened, so their panel sizes are stored only
    // then.
    if (rgbFrame_) {
        settings.writeInt("frkRGBpnl2", rgbFrame_->rightPanelWidth());
        settings.writeInt("frkRGBpnl1", rgbFrame_->previewPanelHeight());
    }
    if (graphicsFrame_) {
        settings.writeInt("frGRpnl2", graphicsFrame_->rightPanelWidth());
        settings.writeInt("frGRpnl3", graphicsFrame_->picturePanelHeight());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ending the program must not drop unsaved work: one question for all of it; Cancel, or a save
    // that did not happen, keeps the program and the work as they are.
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    // The ZOR window asks about its own work. If it refuses to close, the main window stays open
    // too.
    if (ZorWindow* zor = currentZorWindow(); zor && !zor->close()) {
        event->ignore();
        return;
    }
    // Settings are written only after both questions have passed. closed() is emitted after the
    // base handler has accepted the event.
    storeSettings();
    QMainWindow::closeEvent(event);
    emit closed();
}

GraphicsFrame* MainWindow::ensureGraphicsFrame() {
    if (!graphicsFrame_) {
        // The QPointer turns null if the frame is destroyed, so the next call makes a new one.
        // initialise runs after the frame is in the page's layout.
        graphicsFrame_ = new GraphicsFrame(graphicsPage_);
        graphicsPage_->layout()->addWidget(graphicsFrame_);
        graphicsFrame_->initialise();
    }
    return graphicsFrame_;
}

RgbFrame* MainWindow::ensureRgbFrame() {
    if (!rgbFrame_) {
        rgbFrame_ = new RgbFrame(rgbPage_);
        rgbPage_->layout()->addWidget(rgbFrame_);
        rgbFrame_->initialise();
    }
    return rgbFrame_;
}

// A tab's content is made when the tab is first shown and then kept: leaving a tab must not throw
// away the picture, its undo steps and its settings.
void MainWindow::tabChanged(int index) {
    // The graphics and RGB tabs fill the whole window: their content covers the output panel.
    outputPanel_->setVisible(index == 0);
    // The label is cleared before the new header text is set.
    inputHeaderLabel_->setText(QString());
    // Handle 1 separates the input panel from the output panel. It is hidden while the output
    // panel is hidden, so it cannot be dragged.
    auto* handle = mainSplitter_->handle(1);
    switch (index) {
    case 1:
        setHeaderColours(inputHeader_, inputHeaderLabel_, QStringLiteral("Grafika rastrowa monochromatyczna"),
                         QColor(128, 255, 0), QColor(0, 128, 0));
        if (handle) handle->setVisible(false);
        ensureGraphicsFrame();
        break;
    case 2:
        setHeaderColours(inputHeader_, inputHeaderLabel_, QStringLiteral("Konwersja RGB plików graficznych"),
                         QColor(255, 128, 0), Qt::white);
        if (handle) handle->setVisible(false);
        ensureRgbFrame();
        break;
    default:
        setHeaderColours(inputHeader_, inputHeaderLabel_, QStringLiteral("Input"), QColor(0, 128, 64), Qt::white);
        if (handle) handle->setVisible(true);
        // Example: in a window 1200 pixels wide the sizes become {514, 684}. A narrow window still
        // gives the output panel at least 100 pixels.
        mainSplitter_->setSizes({514, std::max(100, mainSplitter_->width() - 516)});
        break;
    }
}

bool MainWindow::savePaneTo(const QsciScintilla* pane, const QString& path) {
    try {
        // The file is written atomically. On a failed write the error is shown, and neither the
        // save folder nor the glyph state changes.
        writeFileAtomically(toPath(path), codePaneBytes(pane));
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return false;
    }
    // The folder is remembered as "SaveInitDir", where the next save dialog opens.
    appSettings().writeText("SaveInitDir", QFileInfo(path).absolutePath().toStdString());
    if (pane == w_.sourcePane) {
        // The glyph corrections the generated source holds are kept in a file now.
        textTab_->fontEditWindow()->markSourceSaved();
        // Touching the glyph document makes it re-read its unsaved state, which has just become
        // false.
        if (Document* glyphs = Document::ofKind("glyphs")) glyphs->touched();
    }
    return true;
}

bool MainWindow::saveSourcePaneTo(const QString& path) { return savePaneTo(w_.sourcePane, path); }
bool MainWindow::saveHeaderPaneTo(const QString& path) { return savePaneTo(w_.headerPane, path); }

bool MainWindow::savePaneWithDialog(const QsciScintilla* pane, int filterIndex, const QString& proposedName) {
    FileRequest request;
    request.folder = QString::fromStdString(appSettings().readText("SaveInitDir", startFolder().toStdString()));
    request.filters = {QStringLiteral("Pliki źródłowe (*.c)"), QStringLiteral("Pliki nagłówkowe (*.h)")};
    // Index 0 selects the *.c filter and index 1 the *.h filter of the list above.
    request.filterIndex = filterIndex;
    request.proposedName = proposedName;
    const QString path = chooseFile(this, request);
    // An empty path means the dialog was cancelled: nothing is written and the result is false.
    return !path.isEmpty() && savePaneTo(pane, path);
}

bool MainWindow::saveSourcePane() {
    // The pane's label names the font once a source was generated; before that it shows "*.c".
    const QString label = w_.sourceFontName->text();
    // The label starts with '*' when no source has been generated yet, and then no file name is
    // proposed.
    return savePaneWithDialog(w_.sourcePane, 0, label.startsWith(QLatin1Char('*')) ? QString() : label);
}
void MainWindow::saveHeaderPane() { savePaneWithDialog(w_.headerPane, 1, QStringLiteral("lx_fonts.h")); }

void MainWindow::generate() {
    // Empty or whitespace-only text is not generated. The box is coloured and focused instead.
    if (w_.memo->toPlainText().trimmed().isEmpty()) {
        // A style sheet, not the palette: the tab widget's own style sheet would hide a palette change.
        w_.memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; }").arg(kEmptyTextColour.name()));
        w_.memo->setFocus();
        return;
    }
    // With quick settings ticked, their fields replace the profile's values before generating.
    // Text that does not parse, such as "abc", gives 0 for the interspace and 3 for the space, and
    // clampNumbers then bounds them.
    if (w_.quickSettings->isChecked()) {
        profile_.widthMode = w_.widthMode->currentIndex();
        profile_.interspacePixels = parseInt32Or(w_.interspace->text().toStdString(), 0);
        profile_.spacePixels = parseInt32Or(w_.space->text().toStdString(), 3);
        profile_.clampNumbers();
    }
    textTab_->generate();
}

void MainWindow::openSettings() {
    // Window-modal and without a loop of its own: the main window waits, nothing else does.
    setWindowOpacity(230.0 / 255.0);
    profileDialog_->showInUse();
    connect(profileDialog_, &QDialog::finished, this, [this] { setWindowOpacity(1.0); }, Qt::SingleShotConnection);
    profileDialog_->open();
}

void MainWindow::showAbout() { runModal(*about_); }

void MainWindow::clearAllPanes() {
    w_.sourcePane->clear();
    w_.headerPane->clear();
    w_.companionPane->clear();
}

void MainWindow::quickSettingsClicked(bool checked) { setChildrenEnabled(quickGroup_, checked); }

// The setting is written at once rather than at closing. Only ticking the box measures the band
// again.
void MainWindow::showBitmapClicked(bool checked) {
    w_.memo->setFocus();
    appSettings().writeBool("ShowBitMap", checked);
    if (checked) textTab_->measureBand();
}

void MainWindow::widthModeChosen(int index) {
    profile_.widthMode = index;
    textTab_->rasterise();
}

void MainWindow::bitsPerPixelChosen(int) {
    // Grey glyphs are packed in rows.
    const bool grey = w_.bitsPerPixel->currentText() != QLatin1String("1");
    if (grey) w_.horizontal->setChecked(true);
    w_.vertical->setEnabled(!grey);
    textTab_->rasterise();
}

void MainWindow::copyFromSourcePane() {
    // With nothing selected the clipboard keeps what it held.
    if (w_.sourcePane->hasSelectedText()) QApplication::clipboard()->setText(w_.sourcePane->selectedText());
}

// The whole pane is replaced by the clipboard text; nothing is inserted at the cursor.
void MainWindow::pasteIntoSourcePane() { w_.sourcePane->setText(QApplication::clipboard()->text()); }

} // namespace dotwerk
