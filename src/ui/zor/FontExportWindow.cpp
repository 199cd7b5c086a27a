// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zor/FontExportWindow.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/zor/ZorFile.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/shell/CodePane.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Utilities.h"
#include "ui/shell/FormStorage.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dotwerk {

namespace {

// The field starts clamped to 0..64; the range fields widen it to 0..255 afterwards, and
// refreshLabels sets the font's range.
QSpinBox* numberField(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 64);
    box->setValue(value);
    return box;
}

// The folder keeps its trailing separator, whichever of '/' or '\\' comes last: "C:\\out/font.c"
// gives "C:\\out/"; a bare name gives an empty text.
QString folderOf(const QString& path) {
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace

// model and options are held by reference and must outlive the window, which deletes itself when
// closed. pageChanged is called directly because setCurrentIndex emits currentChanged only when
// the index changes, which it does not for page 0.
FontExportWindow::FontExportWindow(const zor::ZorModel& model, zor::ZorExportOptions& options, QWidget* zorWindow)
    : QWidget(zorWindow, Qt::Window), model_(model), options_(options) {
    setObjectName(QStringLiteral("FontExport"));
    FormStorage::attach(this, objectName());
    setWindowTitle(QStringLiteral("Font Export "));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWidgets();
    setMinimumSize(710, 520);
    resize(760, 560);
    // The stored page is clamped to the two tabs, 0 and 1.
    const int page = std::clamp(appSettings().readInt("fontExpActPage", 0), 0, 1);
    pages_->setCurrentIndex(page);
    pageChanged(page);
}

void FontExportWindow::buildWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Font Name"), this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("edExpFontName"));
    // Read-only: the name is filled by setNameText.
    name_->setReadOnly(true);
    name_->setMinimumWidth(150);
    top->addWidget(name_, 1);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("Font Size:"), this));
    size_ = new QLabel(this);
    size_->setObjectName(QStringLiteral("lbExpFontSize"));
    size_->setMinimumWidth(100);
    top->addWidget(size_);
    top->addWidget(new QLabel(QStringLiteral("Range From:"), this));
    from_ = numberField(this, "seRangeFrom", 0);
    from_->setRange(0, 255);
    top->addWidget(from_);
    top->addWidget(new QLabel(QStringLiteral("to:"), this));
    to_ = numberField(this, "seRangeTo", 0);
    to_->setRange(0, 255);
    top->addWidget(to_);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    top->addWidget(refresh);
    layout->addLayout(top);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    single_ = createCodePane(pages_, QStringLiteral("SynEdit1"));
    // A custom menu holding only Copy; the shortcut is shown in the menu, and the action copies
    // the pane's selection.
    single_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(single_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(single_);
        auto* copy = menu.addAction(QStringLiteral("Copy"), single_, [this] { single_->copy(); });
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        menu.exec(single_->mapToGlobal(at));
    });
    pages_->addTab(single_, QStringLiteral("Single C file source"));

    // The second page stacks the source pane over the header pane; only the source has its own
    // Save here, the header is saved by the bottom Save.
    auto* paired = new QSplitter(Qt::Vertical, pages_);
    paired->setObjectName(QStringLiteral("pnlQuillmark"));
    auto* upper = new QWidget(paired);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto* upperHead = new QHBoxLayout;
    upperHead->addWidget(new QLabel(QStringLiteral("plik źródłowy:"), upper));
    upperHead->addWidget(new QLabel(QStringLiteral("*.c"), upper));
    upperHead->addStretch(1);
    auto* saveSource = new QPushButton(QStringLiteral("Save"), upper);
    saveSource->setObjectName(QStringLiteral("btnSaveQMSource"));
    upperHead->addWidget(saveSource);
    upperLayout->addLayout(upperHead);
    pairedSource_ = createCodePane(upper, QStringLiteral("SynEdit2"));
    upperLayout->addWidget(pairedSource_);
    auto* lower = new QWidget(paired);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* lowerHead = new QHBoxLayout;
    lowerHead->addWidget(new QLabel(QStringLiteral("plik nagłówkowy:"), lower));
    lowerHead->addWidget(new QLabel(QStringLiteral("lx_fonts.h"), lower));
    lowerHead->addStretch(1);
    lowerLayout->addLayout(lowerHead);
    pairedHeader_ = createCodePane(lower, QStringLiteral("SynEdit3"));
    lowerLayout->addWidget(pairedHeader_);
    paired->addWidget(upper);
    paired->addWidget(lower);
    pages_->addTab(paired, QStringLiteral("Quillmark font style"));
    layout->addWidget(pages_, 1);

    auto* bottom = new QHBoxLayout;
    spaceGroup_ = new QGroupBox(QStringLiteral(" Space generation "), this);
    spaceGroup_->setObjectName(QStringLiteral("gbSpaceGeneration"));
    auto* spaceLayout = new QGridLayout(spaceGroup_);
    // Down space starts at 0 rather than from the options; it reaches the options only through
    // readRunOptions when texts are built.
    downSpace_ = numberField(spaceGroup_, "seDownSpace", 0);
    interspace_ = numberField(spaceGroup_, "seInterspace", options_.interspace);
    space_ = numberField(spaceGroup_, "seSpace", options_.space);
    spaceLayout->addWidget(new QLabel(QStringLiteral("Down Space in pixels"), spaceGroup_), 0, 0);
    spaceLayout->addWidget(downSpace_, 0, 1);
    spaceLayout->addWidget(new QLabel(QStringLiteral("pixexls of char interspace"), spaceGroup_), 1, 0);
    spaceLayout->addWidget(interspace_, 1, 1);
    spaceLayout->addWidget(new QLabel(QStringLiteral("pixexls of SPACE char"), spaceGroup_), 2, 0);
    spaceLayout->addWidget(space_, 2, 1);
    bottom->addWidget(spaceGroup_);
    optionsGroup_ = new QGroupBox(QStringLiteral(" Other options "), this);
    optionsGroup_->setObjectName(QStringLiteral("gbOtherOptions"));
    auto* optionsLayout = new QVBoxLayout(optionsGroup_);
    includeWidth_ = new QCheckBox(QStringLiteral("Include width into char defs"), optionsGroup_);
    includeWidth_->setObjectName(QStringLiteral("cbIncludeWidth"));
    includeWidth_->setChecked(options_.includeWidth);
    // Not set from the options: the box starts unchecked and is read into dollarHex each time
    // texts are built.
    delphi_ = new QCheckBox(QStringLiteral("Delphi syntax"), optionsGroup_);
    delphi_->setObjectName(QStringLiteral("cbDelphiSyntax"));
    optionsLayout->addWidget(includeWidth_);
    optionsLayout->addWidget(delphi_);
    bottom->addWidget(optionsGroup_);
    bottom->addStretch(1);
    auto* buttons = new QVBoxLayout;
    copyCode_ = new QPushButton(QStringLiteral("Copy Code To Clipboard"), this);
    copyCode_->setObjectName(QStringLiteral("btnCopyCode"));
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    auto* copyCommand = new QPushButton(QStringLiteral("Copy command line"), this);
    copyCommand->setObjectName(QStringLiteral("btnCopyCommand"));
    copyCommand->setToolTip(QStringLiteral("Put the dotwerk-cli command that writes these texts on the clipboard "
                                           "(the font is saved as a .lxf file first)"));
    auto* addToManifest = new QPushButton(QStringLiteral("Add to dotwerk.ini"), this);
    addToManifest->setObjectName(QStringLiteral("btnAddToManifest"));
    addToManifest->setToolTip(QStringLiteral("Add these settings to a firmware project's manifest as [zor:NAME], "
                                             "for dotwerk-cli build"));
    connect(copyCommand, &QPushButton::clicked, this, &FontExportWindow::copyCommandLine);
    connect(addToManifest, &QPushButton::clicked, this, &FontExportWindow::addToManifest);
    buttons->addWidget(copyCommand);
    buttons->addWidget(addToManifest);
    buttons->addWidget(copyCode_);
    buttons->addWidget(save);
    buttons->addWidget(close);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    // Connected after every widget exists, since the handlers use the fields.
    connect(pages_, &QTabWidget::currentChanged, this, &FontExportWindow::pageChanged);
    connect(refresh, &QPushButton::clicked, this, &FontExportWindow::refreshAllPanes);
    // setting_ switches the clamping off while refreshLabels sets ranges and values. Moving From
    // to 10 while To is 5 sets From back to 5; that second change is not above To, so it stops.
    connect(from_, &QSpinBox::valueChanged, this, [this](int value) {
        // The range never turns upside down: the moved field stops at the other one.
        if (!setting_ && value > to_->value()) from_->setValue(to_->value());
    });
    connect(to_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!setting_ && value < from_->value()) to_->setValue(from_->value());
    });
    // Shared by two fields, yet only the interspace field's value is stored; neither change
    // rebuilds the panes until Refresh or another rebuild.
    const auto interspaceChanged = [this] {
        if (!setting_) options_.interspace = interspace_->value();
    };
    connect(interspace_, &QSpinBox::valueChanged, this, interspaceChanged);
    connect(downSpace_, &QSpinBox::valueChanged, this, interspaceChanged);
    // Unlike the other fields, a new space width rebuilds every pane at once.
    connect(space_, &QSpinBox::valueChanged, this, [this](int value) {
        if (setting_) return;
        options_.space = value;
        refreshAllPanes();
    });
    // Not held back by setting_; on success only the single-file pane and the name field are
    // replaced, the paired panes keep their texts.
    connect(includeWidth_, &QCheckBox::toggled, this, [this](bool on) {
        options_.includeWidth = on;
        zor::ZorExportTexts texts;
        if (!regenerate(texts)) return;
        single_->setText(fromCp1250(texts.singleSource));
        setNameText(fromCp1250(zor::exportNameText(model_.font(), true)));
    });
    connect(copyCode_, &QPushButton::clicked, this, &FontExportWindow::copyCodeToClipboard);
    connect(save, &QPushButton::clicked, this, &FontExportWindow::saveBottom);
    connect(saveSource, &QPushButton::clicked, this, &FontExportWindow::savePairedSource);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Page 1 shows the space group; page 0 shows the other options and the copy button.
void FontExportWindow::pageChanged(int page) {
    spaceGroup_->setVisible(page == 1);
    optionsGroup_->setVisible(page == 0);
    copyCode_->setVisible(page == 0);
}

// Does nothing without a font. Ranges are set before values so the new values are not clamped by
// the old range; setting_ keeps the clamping and option handlers from running meanwhile.
void FontExportWindow::refreshLabels() {
    if (!model_.hasFont()) return;
    const zor::ZorFont& font = model_.font();
    size_->setText(fromCp1250(zor::exportSizeText(font)));
    setting_ = true;
    from_->setRange(font.firstCode, font.lastCode());
    to_->setRange(font.firstCode, font.lastCode());
    from_->setValue(font.firstCode);
    to_->setValue(font.lastCode());
    interspace_->setValue(options_.interspace);
    space_->setValue(options_.space);
    setting_ = false;
}

// The built texts are CP1250 bytes, converted here for the panes.
void FontExportWindow::setTexts(const zor::ZorExportTexts& texts) {
    single_->setText(fromCp1250(texts.singleSource));
    pairedSource_->setText(fromCp1250(texts.pairedSource));
    pairedHeader_->setText(fromCp1250(texts.pairedHeader));
}

void FontExportWindow::setNameText(const QString& text) {
    name_->setText(text);
}

// Only down space and the Delphi box are read here; interspace, space and width inclusion are kept
// in the options by their handlers.
void FontExportWindow::readRunOptions(zor::ZorExportOptions& options) const {
    options.downSpace = downSpace_->value();
    options.dollarHex = delphi_->isChecked();
}

// False, with no message, when there is no font or no orientation; a build error is shown and also
// gives false. texts is assigned only after a build succeeds, so callers keep their panes on
// failure.
bool FontExportWindow::regenerate(zor::ZorExportTexts& texts) {
    if (!model_.hasFont() || !options_.orientation) return false;
    // The fields' values go into the shared options before building, so they stay in them
    // afterwards.
    readRunOptions(options_);
    try {
        texts = zor::buildZorAsset(model_.font(), description(), &options_);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what())); // names a character in UTF-8
        return false;
    }
    return true;
}

// Works on a copy of the options, so reading the fields leaves the shared options unchanged; with
// no orientation set it takes T2B. The code range comes from the From and To fields.
zor::ZorAsset FontExportWindow::description() const {
    zor::ZorExportOptions options = options_;
    readRunOptions(options);
    const auto& font = model_.font();
    return zor::zorAssetOf(font, options, options_.orientation.value_or(zor::ByteOrientation::T2B), from_->value(),
                           to_->value());
}

// The output names follow the current page: page 0 names one "<id>.c"; page 1 names "<id>.c" and
// "lx_fonts.h". The proposed .lxf name and its filter come from the same id.
AssetExport FontExportWindow::assetExport() const {
    zor::ZorAsset asset = description();
    const QString id = fromCp1250(zor::exportId(model_.font()));
    if (pages_->currentIndex() == 0) {
        asset.single = (id + QStringLiteral(".c")).toStdString();
    } else {
        asset.pairedC = (id + QStringLiteral(".c")).toStdString();
        asset.pairedH = "lx_fonts.h";
    }
    AssetExport e;
    e.kind = "zor";
    e.command = "zor export";
    e.name = id;
    e.options = asset.toOptions();
    e.proposedSourceName = id + QStringLiteral(".lxf");
    e.sourceFilter = QStringLiteral("ZOR font (*.lxf)");
    // The font as the editor holds it now, written as a copy so that the editor's own file stays its own.
    e.saveSource = [model = model_](const QString& path) mutable {
        try {
            zor::writeFontFile(model, toPath(path));
            return true;
        } catch (const DotwerkError& err) {
            showError(fromCp1250(err.what()));
            return false;
        }
    };
    return e;
}

// Without a font or an orientation nothing happens and the text is empty; otherwise the helper's
// result is passed on.
QString FontExportWindow::copyCommandLine() {
    if (!model_.hasFont() || !options_.orientation) return {};
    // The panes show what the command writes: choices not yet run are run first.
    refreshAllPanes();
    return copyAssetCommandLine(assetExport(), this);
}

// The same guard and rebuild as copyCommandLine, then the settings go to the manifest helper.
QString FontExportWindow::addToManifest() {
    if (!model_.hasFont() || !options_.orientation) return {};
    refreshAllPanes();
    return addAssetToManifest(assetExport(), this);
}

// On failure the panes keep what they showed.
void FontExportWindow::refreshAllPanes() {
    zor::ZorExportTexts texts;
    if (regenerate(texts)) setTexts(texts);
}

void FontExportWindow::copyCodeToClipboard() {
    // The whole text is selected so the user sees what was taken; the clipboard gets the whole
    // text either way.
    single_->selectAll(true);
    QApplication::clipboard()->setText(single_->text());
}

// Page 0 saves the single-file pane as .c, page 1 the header pane as .h; each dialog remembers its
// folder under its own setting name.
void FontExportWindow::saveBottom() {
    if (pages_->currentIndex() == 0)
        saveWithDialog(single_, "saveCdialog", QStringLiteral("( C source file *.c ) (*.c)"), QStringLiteral("c"));
    else
        saveWithDialog(pairedHeader_, "saveHQMdialog", QStringLiteral("( C header file *.h ) (*.h)"),
                       QStringLiteral("h"));
}

void FontExportWindow::savePairedSource() {
    saveWithDialog(pairedSource_, "saveCQMdialog", QStringLiteral("( C source file *.c ) (*.c)"), QStringLiteral("c"));
}

// The start folder is the last one used with this setting, or startFolder() when none is stored; a
// cancelled dialog changes nothing.
void FontExportWindow::saveWithDialog(const QsciScintilla* pane, const char* settingName, const QString& filter,
                                      const QString& suffix) {
    const std::string stored = appSettings().readText(settingName, "");
    const QString start = stored.empty() ? startFolder() : fromCp1250(stored);
    FileRequest request;
    request.caption = QStringLiteral("Save");
    request.folder = start;
    request.filters = {filter};
    QString path = chooseFile(this, request);
    if (path.isEmpty()) return;
    // The ending is added only when there is none: "font" becomes "font.c", while "font.v1" stays
    // as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
    // The folder is stored before writing, so it is remembered even when the write fails.
    appSettings().writeText(settingName, toCp1250(folderOf(path)));
    try {
        // The pane's bytes are written atomically; a write error is shown and nothing else
        // changes.
        writeFileAtomically(toPath(path), codePaneBytes(pane));
    } catch (const DotwerkError& e) {
        showError(fromCp1250(e.what()));
    }
}

void FontExportWindow::closeEvent(QCloseEvent* event) {
    // The current page is stored on closing and restored by the constructor.
    appSettings().writeInt("fontExpActPage", pages_->currentIndex());
    QWidget::closeEvent(event);
}

} // namespace dotwerk
