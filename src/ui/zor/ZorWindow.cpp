// SPDX-License-Identifier: GPL-3.0-or-later
// The ZOR window: building its controls. The actions live in ZorWindowActions.cpp, the tool panel and
// the colour lists in ZorToolPanel.cpp.
#include "ui/zor/ZorWindow.h"
#include "core/shell/CName.h"
#include "ui/shell/CNameField.h"
#include "ui/shell/Documents.h"

#include "core/zor/ZorImport.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "core/fontgen/FreeTypeRenderer.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Utilities.h"
#include "ui/zor/CharImportWindow.h"
#include "ui/zor/FontExportWindow.h"
#include "ui/zor/ZorCharList.h"
#include "ui/zor/ZorGridWidget.h"
#include "ui/zor/ZorWallpaper.h"
#include "ui/shell/FormStorage.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dotwerk {

namespace {

// Room left for the window manager's title bar and frame when the window takes its first size.
constexpr int kTitleBarAllowance = 40;

// Sets the object name from a Latin-1 literal and returns the same pointer with its own type, so a
// widget can be created, named and stored in one expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Every field gets the same fixed width of 56. The range is set before the value because a new
// QSpinBox has the range 0..99: setting 128 first would clamp it to 99 before the maximum of 255
// applied.
QSpinBox* spinField(QWidget* parent, const char* name, int min, int max, int value) {
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(min, max);
    box->setValue(value);
    box->setFixedWidth(56);
    return box;
}

// Centred bold white text on a dark bar; used for the section titles above the character list and
// in the right panel.
QLabel* header(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background:#404858; color:white; font-weight:bold; padding:2px;"));
    return label;
}

// One of the program's long-lived windows, found by its name.
QWidget* programWindow(const QString& name) {
    // Each top-level widget is checked by its own name first, then its descendants are searched
    // recursively. The first match in topLevelWidgets() order wins, and nullptr comes back when
    // nothing has the name.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name) return top;
        if (auto* inner = top->findChild<QWidget*>(name)) return inner;
    }
    return nullptr;
}

} // namespace

ZorWindow::ZorWindow(QWidget* mainWindow, const ZorHandOver& handOver)
    : QMainWindow(nullptr), mainWindow_(mainWindow), handOver_(handOver),
      renderer_(std::make_unique<FreeTypeRenderer>()) {
    // The name is set before attach because attach receives objectName() as its key; programWindow
    // can also find this window by that name.
    setObjectName(QStringLiteral("UserSmallFontGen"));
    FormStorage::attach(this, objectName());
    setWindowTitle(QStringLiteral("ZOR"));
    // Closing deletes the window and, with it, its children and the renderer it holds.
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own, with its own task-bar entry.
    setWindowFlag(Qt::Window);

    // The import font defaults to "Arial" and size 8; the stored size is clamped to
    // kMinImportSize..kMaxImportSize, so an out-of-range setting is pulled to the nearer bound.
    const SettingsStore settings = appSettings();
    importState_.fontName = settings.readText("importfont", "Arial");
    importState_.pointSize = std::clamp(settings.readInt("fontimportsize", 8), zor::kMinImportSize, zor::kMaxImportSize);

    // Actions come first because buildMenus adds the act* pointers. The mouse-help action's slot
    // uses mouseHelpBox_, which buildFields creates later, but it only runs when triggered.
    buildActions();
    buildMenus();

    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* splitter = named(new QSplitter(Qt::Horizontal, central), "Splitter1");
    // Neither side can be collapsed to zero; the list panel is further held between 100 and 300
    // pixels wide.
    splitter->setChildrenCollapsible(false);

    auto* listPanel = new QWidget(splitter);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(header(QStringLiteral("Choosen charset/range"), listPanel));
    list_ = new ZorCharList(model_, listPanel);
    listLayout->addWidget(list_);
    listPanel->setMinimumWidth(100);
    listPanel->setMaximumWidth(300);
    // pressed rather than clicked, so a character is chosen on mouse press; only the row of the
    // index is passed on.
    connect(list_, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        selectChar(index.row());
    });

    auto* centre = new QWidget(splitter);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(4, 4, 4, 0);
    centreLayout->setSpacing(3);
    centreLayout->addWidget(buildFields());
    mouseHelpBar_ = buildMouseHelp();
    centreLayout->addWidget(mouseHelpBar_);

    editArea_ = named(new QScrollArea(centre), "ScrollBox1");
    editArea_->setWidgetResizable(true);
    // The wallpaper has no parent until setWidget hands it to the scroll area; widgetResizable
    // lets it grow to fill the viewport.
    wallpaper_ = new ZorWallpaper;
    editArea_->setWidget(wallpaper_);
    // The grid is a child of the wallpaper, so it is drawn over the picture and scrolls with it;
    // it sits 6 pixels in from the corner and starts hidden.
    grid_ = new ZorGridWidget(model_, wallpaper_);
    grid_->move(6, 6);
    grid_->hide();
    centreLayout->addWidget(editArea_, 1);

    sourceTextPanel_ = named(new QWidget(centre), "pnlSourceText");
    auto* sourceLayout = new QVBoxLayout(sourceTextPanel_);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    // Read-only and 70 pixels high, with Tab moving focus on instead of being typed; the panel
    // stays hidden unless a hand-over with an extended range shows it below.
    sourceText_ = named(new QPlainTextEdit(sourceTextPanel_), "memSourceText");
    sourceText_->setReadOnly(true);
    sourceText_->setTabChangesFocus(true);
    sourceText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sourceText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sourceText_->setFixedHeight(70);
    sourceLayout->addWidget(sourceText_);
    sourceTextPanel_->hide();
    centreLayout->addWidget(sourceTextPanel_);

    splitter->addWidget(listPanel);
    splitter->addWidget(centre);
    // Stretch goes only to the centre, so widening the window widens the editing area and not the
    // list.
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);
    // The tools scroll when the window is lower than they are, so that the window fits a 1024 x 768
    // screen with its title bar.
    auto* rightScroll = named(new QScrollArea(central), "sbRight");
    rightScroll->setWidget(buildRightPanel());
    rightScroll->setWidgetResizable(true);
    rightScroll->setFrameShape(QFrame::NoFrame);
    rightScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel itself is fixed at 200, so the scroll area adds the style's scroll-bar width to
    // keep the vertical bar from covering it; there is never a horizontal bar.
    rightScroll->setFixedWidth(200 + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    outer->addWidget(rightScroll);
    setCentralWidget(central);
    buildStatusBar();
    setMinimumSize(930, 480);
    // The preferred height is capped to the primary screen's available height minus 40 and never
    // goes below the 480 minimum. For example, with a 25-pixel menu bar and a 22-pixel status bar,
    // the preferred height is 757. On a screen with 728 usable pixels, the window gets 688.
    const int preferred = 650 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height() + 60;
    int height = preferred;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        height = std::min(preferred, screen->availableGeometry().height() - kTitleBarAllowance);
    resize(930, std::max(minimumHeight(), height));
    // The list starts 185 wide and the centre takes what is left of the window after the list and
    // the tools column.
    splitter->setSizes({185, width() - 185 - rightScroll->width()});

    // The model is recorded before a stroke changes it, so one undo takes back the whole stroke.
    // edited refreshes the preview, status bar and undo actions every time, but only a final edit
    // marks the document, and only if one exists.
    connect(grid_, &ZorGridWidget::strokeStarting, this, [this] { history_.record(model_); });
    connect(grid_, &ZorGridWidget::edited, this, [this](bool final) {
        preview_->update();
        refreshStatusBar();
        updateUndoActions();
        if (final && document_) document_->touched();
    });

    // Creation: the font generator's glyph window steps aside, the tools wait for a font.
    if (QWidget* fontEdit = programWindow(QStringLiteral("frmFontEdit"))) fontEdit->hide();
    // Paste is also disabled: it is enabled only after Copy or Cut, from model_.canPaste().
    setFontActionsEnabled(false);
    actPaste_->setEnabled(false);
    refreshStatusBar();
    // "hidedotwerkonstart" defaults to false; the checkbox mirrors it, and the main window's
    // visibility follows it only when a main window was passed in.
    const bool hideMain = settings.readBool("hidedotwerkonstart", false);
    actHideMain_->setChecked(hideMain);
    if (mainWindow_) mainWindow_->setVisible(!hideMain);
    buildDocument();

    if (handOver_.extRange) {
        // settingFields_ is raised around these four writes so that handlers which check it, such
        // as the charset handler, can tell programmatic changes from user edits. The values still
        // go through the spin boxes' ranges, for example a last code above 255 becomes 255.
        settingFields_ = true;
        fromField_->setValue(handOver_.firstCode);
        toField_->setValue(handOver_.lastCode);
        widthField_->setValue(handOver_.cellWidth);
        heightField_->setValue(handOver_.cellHeight);
        settingFields_ = false;
        // The hand-over text is decoded from CP1250 before it is shown in the source panel, which
        // becomes visible only on this path.
        sourceText_->setPlainText(fromCp1250(handOver_.unsortedText));
        sourceTextPanel_->show();
        handOverPending_ = true;
        refreshStatusBar();
    }
    // Runs last, after buildDocument and any hand-over, so the undo and redo actions match the
    // history's final state.
    updateUndoActions();
}

ZorWindow::~ZorWindow() = default;

void ZorWindow::buildActions() {
    // Each action gets a tooltip and status tip only when a hint is given. It is also added to the
    // window itself, so its shortcut works while the window has focus. slot is generic, so lambdas
    // with or without the bool of triggered(bool) both connect.
    const auto make = [this](const char* name, const QString& text, const QString& iconText, const QString& hint,
                             auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setIconText(iconText);
        if (!hint.isEmpty()) {
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    actOpen_ = make("actOpenFont", QStringLiteral("Open Font"), QStringLiteral("Open"),
                    QStringLiteral("Open Font from disc"), [this] { openFont(); });
    actOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actNew_ = make("actNewFont", QStringLiteral("&New font"), QStringLiteral("&New"),
                   QStringLiteral("Start New Font"), [this] { newFont(); });
    actImportBdf_ = make("actImportBdf", QStringLiteral("New font from BDF..."), QStringLiteral("BDF"),
                         QStringLiteral("A new font of a BDF font's bitmaps, as they are"), [this] { importBdf(); });
    actExportBdf_ = make("actExportBdf", QStringLiteral("Export as BDF..."), QStringLiteral("BDF"),
                         QStringLiteral("Save the font as a BDF 2.1 file"), [this] { exportBdf(); });
    actSave_ = make("actSaveFont", QStringLiteral("Save font"), QStringLiteral("Save"),
                    QStringLiteral("Save Font into a file *.LXF"), [this] { saveFont(); });
    actSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actCopy_ = make("actCopy", QStringLiteral("&Copy"), QStringLiteral("&Copy"), {}, [this] {
        // Copy does not go through edit(), unlike Cut, Paste, Write and Erase, and so leaves no
        // history entry; afterwards Paste is enabled from canPaste().
        model_.copy();
        actPaste_->setEnabled(model_.canPaste());
    });
    actCopy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    actCut_ = make("actCut", QStringLiteral("Cut"), QStringLiteral("Cut"), {}, [this] {
        edit([this] { model_.cut(); });
        actPaste_->setEnabled(model_.canPaste());
    });
    actCut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    actPaste_ = make("actPaste", QStringLiteral("Paste"), QStringLiteral("Paste"), {}, [this] {
        // canPaste() is checked again on trigger, so the shortcut does nothing when there is
        // nothing to paste.
        if (model_.canPaste()) edit([this] { model_.paste(); });
    });
    actPaste_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    actImport_ = make("actImport", QStringLiteral("import"), QStringLiteral("import"), {}, [this] { importChar(); });
    actWrite_ = make("actWrite", QStringLiteral("write"), QStringLiteral("write"),
                     QStringLiteral("Write preview char into a font"),
                     [this] { edit([this] { model_.write(); }); });
    actErase_ = make("actErase", QStringLiteral("Erase"), QStringLiteral("Erase"),
                     QStringLiteral("Erase preview character"), [this] { edit([this] { model_.erase(); }); });
    actT2B_ = make("actT2B", QStringLiteral("T2B"), QStringLiteral("T2B"), QStringLiteral("Top to Bottom"),
                   [this] { exportC(ByteOrientation::T2B); });
    actB2T_ = make("actB2T", QStringLiteral("B2T"), QStringLiteral("B2T"), QStringLiteral("Bottom to top"),
                   [this] { exportC(ByteOrientation::B2T); });
    actL2R_ = make("actL2R", QStringLiteral("L2R"), QStringLiteral("L2R"), QStringLiteral("Left to Right"),
                   [this] { exportC(ByteOrientation::L2R); });
    actR2L_ = make("actR2L", QStringLiteral("R2L"), QStringLiteral("R2L"), {}, [this] { exportC(ByteOrientation::R2L); });
    actUndo_ = make("actUndo", QStringLiteral("Undo"), QStringLiteral("Undo"), {}, [this] { undo(); });
    actUndo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo_ = make("actRedo", QStringLiteral("Redo"), QStringLiteral("Redo"), {}, [this] { redo(); });
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
    actRedo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Del clears the character like "Erase"; the history can take it back.
    actDelete_ = make("actDelete", QStringLiteral("&Delete"), QStringLiteral("&Delete"),
                      QStringLiteral("Delete|Erases the selection"), [this] { edit([this] { model_.erase(); }); });
    actDelete_->setShortcut(QKeySequence(Qt::Key_Delete));
    // setCheckable comes after make has connected the slot. That still works: triggered(bool)
    // carries the checked state at the moment of triggering.
    actUseWallpaper_ = make("actUseWallpaper", QStringLiteral("Use wallpaper"), {}, {},
                            [this](bool on) { useWallpaperToggled(on); });
    actUseWallpaper_->setCheckable(true);
    actLoadWallpaper_ = make("actLoadWallpaper", QStringLiteral("Load wallpaper"), {}, {}, [this] { loadWallpaper(); });
    actHideMain_ = make("actHideDotwerk", QStringLiteral("Hide Dotwerk on start"), {}, {},
                        [this](bool on) { hideMainToggled(on); });
    actHideMain_->setCheckable(true);
    // The action only sets the checkbox. The checkbox's toggled handler shows the bar and sets the
    // action back, and setting an unchanged state emits nothing, so the two don't loop.
    // QAction::setChecked does not emit triggered, either.
    actMouseHelp_ = make("actMouseHelp", QStringLiteral("Mouse help"), {}, {}, [this](bool on) {
        mouseHelpBox_->setChecked(on);
    });
    actMouseHelp_->setCheckable(true);
    // Starts checked to match the checkbox, which is also created checked.
    actMouseHelp_->setChecked(true);
}

void ZorWindow::buildMenus() {
    auto* file = menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(actOpen_);
    file->addAction(actSave_);
    file->addSeparator();
    file->addAction(actImportBdf_);
    file->addAction(actExportBdf_);
    file->addSeparator();
    // With WA_DeleteOnClose, Exit closes and deletes this window.
    auto* exitAction = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exitAction->setObjectName(QStringLiteral("actExit"));
    exitAction->setStatusTip(QStringLiteral("Exit|Quits the application"));
    auto* editMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    editMenu->addAction(actUndo_);
    editMenu->addAction(actRedo_);
    editMenu->addSeparator();
    editMenu->addAction(actCopy_);
    editMenu->addAction(actCut_);
    editMenu->addAction(actPaste_);
    editMenu->addSeparator();
    editMenu->addAction(actDelete_);
    auto* settingsMenu = menuBar()->addMenu(QStringLiteral("Settings"));
    settingsMenu->addAction(actUseWallpaper_);
    settingsMenu->addAction(actLoadWallpaper_);
    settingsMenu->addSeparator();
    settingsMenu->addAction(actHideMain_);
    auto* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About"), this, [this] {
        // The About window is looked up by name and shown modally only if it exists and is a
        // QDialog; otherwise the menu entry does nothing.
        if (auto* about = qobject_cast<QDialog*>(programWindow(QStringLiteral("frmAbout")))) runModal(*about);
    });
    help->addAction(actMouseHelp_);

    auto* bar = named(new QToolBar(QStringLiteral("Tools"), this), "ToolBar1");
    bar->setMovable(false);
    // Buttons show text only and the bar cannot be moved; the expanding spacer further down pushes
    // the title to the right end.
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(actOpen_);
    bar->addAction(actNew_);
    bar->addAction(actSave_);
    bar->addSeparator();
    bar->addAction(actCopy_);
    bar->addAction(actCut_);
    bar->addAction(actPaste_);
    bar->addSeparator();
    bar->addAction(actImport_);
    bar->addAction(actWrite_);
    bar->addSeparator();
    bar->addAction(actErase_);
    bar->addSeparator();
    auto* exportLabel = new QLabel(QStringLiteral("C source\nEXPORT"), bar);
    exportLabel->setAlignment(Qt::AlignCenter);
    QFont small = exportLabel->font();
    small.setPointSize(7);
    exportLabel->setFont(small);
    bar->addWidget(exportLabel);
    bar->addAction(actT2B_);
    bar->addAction(actB2T_);
    bar->addAction(actL2R_);
    bar->addAction(actR2L_);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    bar->addWidget(buildToolBarTitle());
    addToolBar(Qt::TopToolBarArea, bar);
    // Export, import, write and erase live only here: Tab reaches the buttons as any other control.
    for (QAction* action : bar->actions())
        if (QWidget* button = bar->widgetForAction(action); button && qobject_cast<QToolButton*>(button))
            button->setFocusPolicy(Qt::TabFocus);
}

QWidget* ZorWindow::buildToolBarTitle() {
    // A two-line rich-text label, large and bold above a small grey right-aligned line, parented
    // to the window; the toolbar takes it through addWidget.
    auto* title = new QLabel(QStringLiteral("<div style='font-size:13pt; font-weight:bold;'>DavudEzev Azodovudo</div>"
                                            "<div style='font-size:7pt; color:#606060;' align='right'>Dotwerk part</div>"),
                             this);
    title->setObjectName(QStringLiteral("lbTitle"));
    return title;
}

QWidget* ZorWindow::buildFields() {
    auto* fields = new QWidget(this);
    auto* rows = new QVBoxLayout(fields);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(4);
    first->addWidget(new QLabel(QStringLiteral("Font range - from:"), fields));
    // Ranges and defaults: first code 0..255 starting at 33, last code 1..255 at 128, width 1..64
    // at 8, height 5..64 at 8.
    fromField_ = spinField(fields, "seFrom", 0, 255, 33);
    first->addWidget(fromField_);
    first->addWidget(new QLabel(QStringLiteral("to:"), fields));
    toField_ = spinField(fields, "seTo", 1, 255, 128);
    first->addWidget(toField_);
    first->addSpacing(12);
    first->addWidget(new QLabel(QStringLiteral("Font size - width:"), fields));
    widthField_ = spinField(fields, "seWidth", 1, 64, 8);
    first->addWidget(widthField_);
    first->addWidget(new QLabel(QStringLiteral("height:"), fields));
    heightField_ = spinField(fields, "seHeight", 5, 64, 8);
    first->addWidget(heightField_);
    first->addStretch(1);
    rows->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(4);
    second->addWidget(new QLabel(QStringLiteral("Font name:"), fields));
    nameField_ = named(new QLineEdit(QStringLiteral("Untitled"), fields), "edName");
    nameField_->setMinimumWidth(120);
    // The name begins the C names of the export ("Untitled8x8").
    checkCTextField(nameField_, CTextKind::Name, [](const std::string& name) -> std::optional<std::string> {
        if (name.empty()) return std::string("the font needs a name: it begins the C names of the export");
        return cNameProblem(name + "8x8");
    });
    second->addWidget(nameField_, 1);
    second->addSpacing(12);
    // What the codes stand for: the character imported for a code, the BDF export's codes.
    second->addWidget(new QLabel(QStringLiteral("Charset:"), fields));
    charsetField_ = named(new QComboBox(fields), "cbCharset");
    // Each entry shows the set's title and carries its name as item data.
    for (const CharacterSet& set : characterSets())
        charsetField_->addItem(QString::fromStdString(set.title()), QString::fromStdString(set.name()));
    second->addWidget(charsetField_);
    connect(charsetField_, &QComboBox::currentIndexChanged, this, [this] {
        // Ignored while fields are being set programmatically or while no font exists; otherwise
        // the charset change runs through edit() with ListPattern.
        if (settingFields_ || !model_.hasFont()) return;
        edit([this] { model_.setCharset(chosenCharset()); }, ListPattern);
    });
    second->addSpacing(12);
    second->addWidget(new QLabel(QStringLiteral("Grid size:"), fields));
    gridField_ = spinField(fields, "seGrid", 6, 100, 25);
    second->addWidget(gridField_);
    second->addSpacing(8);
    mouseHelpBox_ = named(new QCheckBox(QStringLiteral("Show mouse help"), fields), "cbMouseHelp");
    mouseHelpBox_->setChecked(true);
    second->addWidget(mouseHelpBox_);
    rows->addLayout(second);

    // The four spin boxes share one handler, which is told which field changed.
    for (QSpinBox* field : {fromField_, toField_, widthField_, heightField_})
        connect(field, &QSpinBox::valueChanged, this, [this, field] { fieldEdited(field); });
    // This runs on every keystroke: the model's name and the status bar follow the field at once.
    connect(nameField_, &QLineEdit::textChanged, this, [this] {
        model_.setName(fieldName());
        refreshStatusBar();
        fontShapeChangedForExport(true);
    });
    // The grid size goes to the grid widget first, then refreshAll(ImageOnly) redraws.
    connect(gridField_, &QSpinBox::valueChanged, this, [this](int value) {
        grid_->setGridSize(value);
        refreshAll(ImageOnly);
    });
    // The checkbox and the Help menu action mirror each other; either one shows or hides the help
    // bar.
    connect(mouseHelpBox_, &QCheckBox::toggled, this, [this](bool on) {
        mouseHelpBar_->setVisible(on);
        actMouseHelp_->setChecked(on);
    });
    return fields;
}

QWidget* ZorWindow::buildMouseHelp() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlMouseHelp"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(2);
    const char* const items[][2] = {{"Left click", ": Set pixel"},
                                    {"Right click", ": Clear pixel"},
                                    {"Ctrl + Left click", ": Set full column"},
                                    {"Ctrl + Right click", ": Clear full column"},
                                    {"Alt + Left click", ": Set full row"},
                                    {"Alt + Right click", ": Clear full row"},
                                    // where the window manager keeps Alt + click for itself
                                    {"Shift + Left click", ": Set full row"},
                                    {"Shift + Right click", ": Clear full row"}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // Pair i goes to row i / 2, with its key in column (i % 2) * 2 and its text just right of it.
    // So pair 0 fills columns 0-1 of row 0, pair 1 columns 2-3, and pair 6 columns 0-1 of row 3:
    // four rows of two pairs.
    for (int i = 0; i < int(std::size(items)); ++i) {
        auto* key = new QLabel(QString::fromLatin1(items[i][0]), bar);
        QFont bold = key->font();
        bold.setBold(true);
        key->setFont(bold);
        // A row for each key, left and right click side by side: narrow enough for a 1024-pixel screen.
        grid->addWidget(key, i / 2, (i % 2) * 2, Qt::AlignRight);
        grid->addWidget(new QLabel(QString::fromLatin1(items[i][1]), bar), i / 2, (i % 2) * 2 + 1);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    return bar;
}

QWidget* ZorWindow::buildRightPanel() {
    auto* panel = named(new QWidget(this), "pnlRight");
    panel->setFixedWidth(200);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(header(QStringLiteral("Preview"), panel), 1);
    previewColours_ = named(new QComboBox(panel), "cbPreviewColours");
    // Entries follow kPreviewSchemes in order, so a combo index is also a scheme index, which the
    // handler below relies on.
    for (const auto& scheme : zor::kPreviewSchemes)
        previewColours_->addItem(QString::fromLatin1(scheme.name));
    previewRow->addWidget(previewColours_);
    layout->addLayout(previewRow);
    preview_ = new ZorPreviewWidget(model_, panel);
    preview_->setFixedHeight(100);
    layout->addWidget(preview_);
    connect(previewColours_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the combo has no current item, so the table is not read.
        if (index < 0) return;
        colours_.previewBackground = zor::kPreviewSchemes[index].background;
        colours_.previewInk = zor::kPreviewSchemes[index].ink;
        preview_->setColours(colours_.previewBackground, colours_.previewInk);
    });
    layout->addWidget(header(QStringLiteral("Tools"), panel));
    toolPanel_ = buildToolPanel();
    layout->addWidget(toolPanel_);
    // buildUserColours returns a plain QWidget pointer; the cast gives the QGroupBox view kept in
    // userColours_.
    userColours_ = qobject_cast<QGroupBox*>(buildUserColours());
    layout->addWidget(userColours_);
    layout->addStretch(1);
    return panel;
}

void ZorWindow::buildStatusBar() {
    struct Panel {
        const char* text;
        int width;
        Qt::Alignment align;
    };
    // Eleven fixed-width labels: five caption and value pairs, then a "Dotwerk" tag. The value
    // labels start empty. Their widths add up to 785, which fits within the 930-pixel minimum
    // window width.
    const Panel panels[11] = {{"Font Name: ", 75, Qt::AlignRight},  {"", 150, Qt::AlignLeft},
                              {"Font Size: ", 65, Qt::AlignRight},  {"", 80, Qt::AlignLeft},
                              {"Font Range: ", 75, Qt::AlignRight}, {"", 70, Qt::AlignLeft},
                              {"Chars Count: ", 80, Qt::AlignRight}, {"", 40, Qt::AlignLeft},
                              {"Char Width:", 70, Qt::AlignRight},  {"", 30, Qt::AlignLeft},
                              {"Dotwerk", 50, Qt::AlignCenter}};
    // status_ needs room for all 11 labels; they are named status1 to status11, so index i has the
    // name status(i + 1).
    for (int i = 0; i < 11; ++i) {
        status_[i] = new QLabel(QString::fromLatin1(panels[i].text), statusBar());
        status_[i]->setObjectName(QStringLiteral("status%1").arg(i + 1));
        status_[i]->setFixedWidth(panels[i].width);
        status_[i]->setAlignment(panels[i].align | Qt::AlignVCenter);
        statusBar()->addWidget(status_[i]);
    }
    statusBar()->setSizeGripEnabled(true);
}

} // namespace dotwerk
