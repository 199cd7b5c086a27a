// What the main window does: its creation and closing steps, tab switching, saving the panes,
// the generate sequence and the settings dialog.

#include "ui/shell/MainWindow.h"
#include "ui/zor/ZorLauncher.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/CodePane.h"
#include "ui/shell/Utilities.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>

namespace dotwerk {

namespace {

const QColor kEmptyTextColour(255, 223, 223);

QString startText(const char* first) {
    return QString::fromLatin1(first) +
           QStringLiteral("\n/* Dotwerk: fonts and pictures for small displays */\n/* made for AVR GCC firmware */");
}

int arialPosition(const QComboBox* fonts) {
    int at = fonts->findText(QStringLiteral("Arial"));
    if (at < 0) at = fonts->findText(QFontInfo(QFont(QStringLiteral("Arial"))).family());
    return at;
}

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

void MainWindow::fillFontList() {
    const QSignalBlocker blocker(w_.fontCombo);
    w_.fontCombo->clear();
    w_.fontCombo->addItems(QFontDatabase::families());
}

void MainWindow::creationStep() {
    setWindowTitle(mainWindowCaption());
    w_.sourcePane->setText(startText("/* source file */"));
    w_.headerPane->setText(startText("/* header file */"));
    fillFontList();
    w_.fontCombo->setCurrentIndex(arialPosition(w_.fontCombo));
    w_.fontSize->setCurrentIndex(4);
    tabs_->setCurrentIndex(0);
    textTab_->fillRangeList();

    // The profile folder, created on the first start.
    if (!QDir(profileFolder()).exists()) {
        if (!QDir().mkpath(appFolder()) || !QDir().mkpath(profileFolder()))
            showError(QStringLiteral("Cannot create the folder ") + profileFolder());
    }

    profile_ = OutputProfile::startValues();
    const SettingsStore settings = appSettings();
    refillProfileList();
    if (profileList_->count() > 0) {
        const int stored = settings.readInt("ProfilNr", 0);
        profileList_->setCurrentIndex(stored >= 0 && stored < profileList_->count() ? stored : -1);
        loadProfileByName(profileList_->currentIndex() >= 0 ? profileList_->currentText() : QString());
    }

    fillFontList();
    const int font = settings.readInt("fontname", arialPosition(w_.fontCombo));
    w_.fontCombo->setCurrentIndex(font >= 0 && font < w_.fontCombo->count() ? font : -1);
    const int style = settings.readInt("fontstyle", 0);
    w_.fontStyle->setCurrentIndex(style >= 0 && style < w_.fontStyle->count() ? style : -1);
    w_.fontSize->setCurrentText(QString::fromStdString(settings.readText("fontsize", "12")));
    setCheckedSilently(w_.showBitmap, settings.readBool("ShowBitMap", true));
    const int lower = settings.readInt("Spliter1", 272);
    paneSplitter_->setSizes({std::max(100, 500 - lower), std::max(40, lower)});
    setChildrenEnabled(quickGroup_, false);
    textTab_->readNationalCharacters();
}

void MainWindow::refillProfileList() {
    profileList_->clear();
    for (const auto& name : listProfiles(toPath(profileFolder())))
        profileList_->addItem(QString::fromStdString(name));
    profileList_->setCurrentIndex(-1);
}

void MainWindow::loadProfileByName(const QString& name) {
    profile_ = loadProfile(toPath(profileFolder() + name));
    w_.interspace->setText(QString::number(profile_.interspacePixels));
    w_.space->setText(QString::number(profile_.spacePixels));
    w_.widthMode->setCurrentIndex(profile_.widthMode >= 0 && profile_.widthMode < 2 ? profile_.widthMode : -1);
}

void MainWindow::storeSettings() {
    const SettingsStore settings = appSettings();
    settings.writeInt("fontname", w_.fontCombo->currentIndex());
    settings.writeInt("fontstyle", w_.fontStyle->currentIndex());
    settings.writeText("fontsize", w_.fontSize->currentText().toStdString());
    settings.writeInt("Spliter1", paneSplitter_->sizes().value(1, 272));
    if (profileList_->count() > 0) settings.writeInt("ProfilNr", profileList_->currentIndex());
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
    // Ending the program must not drop an unsaved ZOR font: the ZOR window asks first, and when the
    // user keeps it open the program goes on.
    if (ZorWindow* zor = currentZorWindow(); zor && !zor->close()) {
        event->ignore();
        return;
    }
    storeSettings();
    QMainWindow::closeEvent(event);
    emit closed();
}

void MainWindow::tabChanged(int index) {
    if (index != 1 && graphicsFrame_) delete graphicsFrame_.data(); // takes its HEX reader window along
    if (index != 2 && rgbFrame_) delete rgbFrame_.data();
    // The graphics and RGB tabs fill the whole window: their content covers the output panel.
    outputPanel_->setVisible(index == 0);
    inputHeaderLabel_->setText(QString());
    auto* handle = mainSplitter_->handle(1);
    switch (index) {
    case 1:
        setHeaderColours(inputHeader_, inputHeaderLabel_, QStringLiteral("Grafika rastrowa monochromatyczna"),
                         QColor(128, 255, 0), QColor(0, 128, 0));
        if (handle) handle->setVisible(false);
        if (!graphicsFrame_) {
            graphicsFrame_ = new GraphicsFrame(graphicsPage_);
            graphicsPage_->layout()->addWidget(graphicsFrame_);
            graphicsFrame_->initialise();
        }
        break;
    case 2:
        setHeaderColours(inputHeader_, inputHeaderLabel_, QStringLiteral("Konwersja RGB plików graficznych"),
                         QColor(255, 128, 0), Qt::white);
        if (handle) handle->setVisible(false);
        if (!rgbFrame_) {
            rgbFrame_ = new RgbFrame(rgbPage_);
            rgbPage_->layout()->addWidget(rgbFrame_);
            rgbFrame_->initialise();
        }
        break;
    default:
        setHeaderColours(inputHeader_, inputHeaderLabel_, QStringLiteral("Input"), QColor(0, 128, 64), Qt::white);
        if (handle) handle->setVisible(true);
        mainSplitter_->setSizes({514, std::max(100, mainSplitter_->width() - 516)});
        break;
    }
}

bool MainWindow::savePaneTo(const QsciScintilla* pane, const QString& path) {
    try {
        writeFileAtomically(toPath(path), codePaneBytes(pane));
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return false;
    }
    appSettings().writeText("SaveInitDir", QFileInfo(path).absolutePath().toStdString());
    return true;
}

bool MainWindow::saveSourcePaneTo(const QString& path) { return savePaneTo(w_.sourcePane, path); }
bool MainWindow::saveHeaderPaneTo(const QString& path) { return savePaneTo(w_.headerPane, path); }

void MainWindow::savePaneWithDialog(const QsciScintilla* pane, int filterIndex) {
    const QStringList filters = {QStringLiteral("Pliki źródłowe (*.c)"), QStringLiteral("Pliki nagłówkowe (*.h)")};
    QFileDialog dialog(this, QString(),
                       QString::fromStdString(appSettings().readText("SaveInitDir", startFolder().toStdString())));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(filterIndex));
    dialog.setDefaultSuffix(QStringLiteral("c"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    savePaneTo(pane, dialog.selectedFiles().constFirst());
}

void MainWindow::saveSourcePane() { savePaneWithDialog(w_.sourcePane, 0); }
void MainWindow::saveHeaderPane() { savePaneWithDialog(w_.headerPane, 1); }

void MainWindow::generate() {
    if (w_.memo->toPlainText().trimmed().isEmpty()) {
        QPalette palette = w_.memo->palette();
        palette.setColor(QPalette::Base, kEmptyTextColour);
        w_.memo->setPalette(palette);
        w_.memo->setFocus();
        return;
    }
    if (w_.quickSettings->isChecked()) {
        profile_.widthMode = w_.widthMode->currentIndex();
        profile_.interspacePixels = parseInt32Or(w_.interspace->text().toStdString(), 0);
        profile_.spacePixels = parseInt32Or(w_.space->text().toStdString(), 3);
    }
    textTab_->generate();
}

void MainWindow::openSettings() {
    setWindowOpacity(230.0 / 255.0);
    auto* list = profileDialog_->profileList();
    const int index = profileList_->currentIndex();
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    profileDialog_->loadSelectedByName();
    profileDialog_->exec();
    setWindowOpacity(1.0);
}

void MainWindow::showAbout() { about_->exec(); }

void MainWindow::clearAllPanes() {
    w_.sourcePane->clear();
    w_.headerPane->clear();
    w_.companionPane->clear();
}

void MainWindow::quickSettingsClicked(bool checked) { setChildrenEnabled(quickGroup_, checked); }

void MainWindow::showBitmapClicked(bool checked) {
    w_.memo->setFocus();
    appSettings().writeBool("ShowBitMap", checked);
    if (checked) textTab_->measureBand();
}

void MainWindow::widthModeChosen(int index) {
    profile_.widthMode = index;
    textTab_->rasterise();
}

void MainWindow::copyFromSourcePane() {
    if (w_.sourcePane->hasSelectedText()) QApplication::clipboard()->setText(w_.sourcePane->selectedText());
}

void MainWindow::pasteIntoSourcePane() { w_.sourcePane->setText(QApplication::clipboard()->text()); }

} // namespace dotwerk
