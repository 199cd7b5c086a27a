// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/MainWindow.h"

#include "ui/shell/Language.h"
#include "ui/zor/ZorLauncher.h"

#include "core/shell/Version.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/fontgen/ProfileDialog.h"
#include "ui/fontgen/ProfileStore.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/rgb/RgbFrame.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/CodePane.h"
#include "ui/shell/DropDownComboBox.h"
#include "ui/shell/Utilities.h"
#include "ui/shell/FormStorage.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include "ui/shell/DisplayPreview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QStringListModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QActionGroup>
#include <QApplication>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace dotwerk {

namespace {

// The four style captions in this order fill the style combo, so its indices 0 to 3 stand for
// none, bold, italic and bold italic.
const QStringList kStyles = {QStringLiteral("brak"), QStringLiteral("pogrubienie"), QStringLiteral("kursywa"),
                             QStringLiteral("kursywa+pogrubienie")};
// Sixteen preset point sizes; the size combo is editable, so other sizes can be typed, and its 16
// visible items show the whole list without a scroll bar.
const QStringList kSizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
                            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
                            QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};

// A coloured bar with a bold label: the input and output headers.
QFrame* headerBar(QWidget* parent, const QString& text, QColor background, QLabel** labelOut) {
    // The returned frame is owned by parent; the caller places it in a layout.
    auto* bar = new QFrame(parent);
    // Without auto-fill the frame paints no background, and the Window colour set below would
    // never show.
    bar->setAutoFillBackground(true);
    bar->setFixedHeight(26);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, background);
    // The label inherits the bar's palette, so its bold text is drawn white on the coloured
    // background.
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 0);
    auto* label = new QLabel(text, bar);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    layout->addStretch(1);
    // labelOut may be null, as for the output header, which keeps no pointer to its label.
    if (labelOut) *labelOut = label;
    return bar;
}

// A 1-pixel plain horizontal rule, used under the menu bar and between the options area and the
// code panes.
QFrame* line(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setFixedHeight(1);
    return frame;
}

// A small pixel-art logo: a dot-matrix "D".
QPixmap logoPixmap() {
    // Each of the 7 rows and 5 columns gives an 8×7 cell on a 10-pixel horizontal and 9-pixel
    // vertical step: the last column starts at x=48 and ends at 56, the last row starts at y=55
    // and ends at 62, inside the 64×64 white square. A '1' paints dark green, anything else a pale
    // green.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    static const char* const rows[] = {"11110", "10001", "10001", "10001", "10001", "10001", "11110"};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            painter.fillRect(8 + x * 10, 0 + y * 9 + 1, 8, 7,
                             rows[y][x] == '1' ? QColor(0, 128, 64) : QColor(225, 240, 232));
    return pixmap;
}

// A 4×4 checkerboard of 4-pixel squares on a 5-pixel step from (2,2), covering pixels 2 to 21 of
// the 24×24 transparent icon. Cells with an odd x+y take the colour and the others a 170% lighter
// tint, so (0,0) is light and (1,0) is full colour.
QIcon tabIcon(QColor colour) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            painter.fillRect(2 + x * 5, 2 + y * 5, 4, 4, (x + y) % 2 ? colour : colour.lighter(170));
    return QIcon(pixmap);
}

// Sets the object name and hands back the same pointer with its own type, so a widget can be
// built, named and stored in one expression. The names let findChild look widgets up, as is done
// for "TextDisplayPreview".
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Joins the program name, the text from versionText() and the tagline, padded with fixed runs of
// blanks.
QString mainWindowCaption() {
    return QStringLiteral("Dotwerk    ") + QString::fromStdString(versionText()) +
           QStringLiteral("        [ fonts and pictures for AVR GCC ]");
}

// The window is named before FormStorage::attach, which is given that name. profile_ holds its
// start values before the ProfileStore, and later the TextTabController, are handed it.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    FormStorage::attach(this, objectName());
    profile_ = OutputProfile::startValues();
    profiles_ = new ProfileStore(profile_, this);
    // w_ collects the pointers of the widgets the build methods below create. The
    // TextTabController is made only after all of them have run, so it never sees an unset field
    // that these methods fill.
    w_.window = this;

    // The menus come first; their bar's height is needed for the window size set below.
    buildMenus();
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(line(central));
    mainSplitter_ = new QSplitter(Qt::Horizontal, central);
    mainSplitter_->setObjectName(QStringLiteral("Splitter1"));
    mainSplitter_->setHandleWidth(2);
    mainSplitter_->setChildrenCollapsible(false);
    // The selector names this splitter, so only its own handle turns blue, not the nested pane
    // splitters.
    mainSplitter_->setStyleSheet(QStringLiteral("QSplitter#Splitter1::handle { background: rgb(0, 0, 255); }"));
    mainSplitter_->addWidget(buildInputPanel());
    mainSplitter_->addWidget(buildOutputPanel());
    // When the window is resized, the input panel keeps its width and the output panel takes all
    // of the change.
    mainSplitter_->setStretchFactor(0, 0);
    mainSplitter_->setStretchFactor(1, 1);
    centralLayout->addWidget(mainSplitter_, 1);
    setCentralWidget(central);
    buildStatusBar();

    // Adding the menu bar's own height keeps 651 pixels below it, whatever height the style gives
    // the menu bar.
    resize(839, 651 + menuBar()->sizeHint().height());
    setMinimumSize(839, 575);
    // The input side gets 514 pixels, and the output side gets the rest after the 2-pixel handle:
    // 839-514-2 = 323.
    mainSplitter_->setSizes({514, 839 - 514 - 2});

    // Built after every widget exists because the controller works through the pointers gathered
    // in w_.
    textTab_ = new TextTabController(w_, profile_, this);
    // The controller calls back here with a hand-over to open the editor window with its
    // characters.
    textTab_->setZorOpener([this](const ZorHandOver& handOver) { openZorWindow(this, handOver); });
    // The preview is looked up by object name on every generation; if none is found, the generated
    // font is simply not shown.
    textTab_->setGeneratedHandler([this](const FontCodeInput& input) {
        if (auto* preview = findChild<DisplayPreview*>(QStringLiteral("TextDisplayPreview"))) preview->showFont(input);
    });
    // Runs only after the controller and all widgets are in place.
    creationStep();

    // The About window and the profile dialog are made after the central widget; the dialog works
    // on the same ProfileStore as the profile list.
    about_ = new AboutWindow(this);
    profileDialog_ = new ProfileDialog(*profiles_, this);
    buildGlyphDocument();
}

// Clears the listener set in buildStatusBar, so the settings store no longer calls into a window
// that is gone.
MainWindow::~MainWindow() { SettingsStore::setSetAsideListener({}); }

// Builds the menu bar from left to right: File, a Settings entry, Language and Help.
void MainWindow::buildMenus() {
    auto* file = menuBar()->addMenu(tr("&Plik"));
    auto* saveSource = file->addAction(tr("Zapisz plik źródłowy *.c"), this, &MainWindow::saveSourcePane);
    saveSource->setObjectName(QStringLiteral("actSaveSource"));
    // Ctrl+S saves the .c pane; the header pane takes Ctrl+Shift+S below.
    saveSource->setShortcut(QKeySequence::Save);
    auto* saveHeader =
        file->addAction(tr("Zapisz plik nagłówkowy *.h"), this, &MainWindow::saveHeaderPane);
    saveHeader->setObjectName(QStringLiteral("actSaveHeader"));
    saveHeader->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    // The pixel-font editor, also without a character set from "ZOR Go !".
    auto* zor = file->addAction(tr("Davud Ezev Azodovudo (ZOR)"), this, [this] { openZorWindow(this); });
    zor->setObjectName(QStringLiteral("actOpenZor"));
    zor->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)); // Ctrl+D deletes a character in text fields
    file->addSeparator();
    auto* quit = file->addAction(tr("Zakończ"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);
    // Added straight to the menu bar, so Settings is a single clickable entry with no drop-down.
    auto* settings = menuBar()->addAction(tr("&Ustawienia"));
    settings->setObjectName(QStringLiteral("actSettings"));
    connect(settings, &QAction::triggered, this, &MainWindow::openSettings);
    buildLanguageMenu();
    auto* help = menuBar()->addMenu(tr("&Help"));
    auto* about = help->addAction(tr("About"), this, &MainWindow::showAbout);
    // HelpContents is the platform's help key, F1 on most desktops.
    about->setShortcut(QKeySequence::HelpContents);
}

void MainWindow::buildLanguageMenu() {
    // Kept in the settings and taken at the next start: every window would have to build its texts
    // anew to change at once, and a half-changed window is worse than a restart.
    auto* menu = menuBar()->addMenu(tr("&Język"));
    menu->setObjectName(QStringLiteral("mnuLanguage"));
    // A QActionGroup is exclusive by default, so checking one language unchecks the other two.
    auto* group = new QActionGroup(menu);
    // Read once, when the menu is built. An empty value matches the "as the system" entry. A kept
    // value other than the three leaves no entry checked.
    const QString kept = keptLanguage();
    const std::pair<QString, QString> choices[] = {
        {QString(), tr("Jak w systemie")}, {QStringLiteral("pl"), QStringLiteral("Polski")}, {QStringLiteral("en"), QStringLiteral("English")}};
    for (const auto& [language, caption] : choices) {
        auto* action = menu->addAction(caption);
        // Gives the names actLanguage_system, actLanguage_pl and actLanguage_en.
        action->setObjectName(QStringLiteral("actLanguage_") + (language.isEmpty() ? QStringLiteral("system") : language));
        action->setCheckable(true);
        action->setChecked(language == kept);
        group->addAction(action);
        // The init-capture copies the language, so each lambda keeps its own value after the loop
        // ends.
        connect(action, &QAction::triggered, this, [language = language] {
            // When the choice cannot be written, an error is shown and no restart notice appears.
            if (!keepLanguage(language)) {
                showError(tr("Nie można zapisać wyboru języka w ustawieniach."));
                return;
            }
            messageBox(tr("Język zmieni się przy następnym uruchomieniu programu."), tr("Język"),
                       QMessageBox::Information, QMessageBox::Ok);
        });
    }
}

// The panel's minimum size, together with the splitter's non-collapsible children, keeps the input
// side at least 507×491.
QWidget* MainWindow::buildInputPanel() {
    inputPanel_ = named(new QWidget(this), "pnlInput");
    inputPanel_->setMinimumSize(507, 491);
    auto* layout = new QVBoxLayout(inputPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the input header keeps a pointer to its label, in inputHeaderLabel_.
    inputHeader_ = headerBar(inputPanel_, tr("Input"), QColor(0, 128, 64), &inputHeaderLabel_);
    inputHeader_->setObjectName(QStringLiteral("pnlInputHeader"));
    inputHeaderLabel_->setObjectName(QStringLiteral("lbInputHeader"));
    layout->addWidget(inputHeader_);

    tabs_ = named(new QTabWidget(inputPanel_), "PageControl1");
    tabs_->setIconSize(QSize(24, 24));
    // Wide, tall tabs leave room for the 24-pixel icons and their captions.
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 130px; min-height: 32px; }"));
    tabs_->addTab(buildTextTab(), tabIcon(QColor(0, 128, 64)), tr("Tekst"));
    // The Grafika and Konwersja RGB pages get only an empty, margin-free layout here.
    graphicsPage_ = named(new QWidget(tabs_), "tsGrafika");
    auto* graphicsLayout = new QVBoxLayout(graphicsPage_);
    graphicsLayout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(graphicsPage_, tabIcon(QColor(0, 128, 0)), tr("Grafika"));
    rgbPage_ = named(new QWidget(tabs_), "tsKonwersjaRGB");
    auto* rgbLayout = new QVBoxLayout(rgbPage_);
    rgbLayout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(rgbPage_, tabIcon(QColor(255, 128, 0)), tr("Konwersja RGB"));
    // tabChanged runs on every switch of the current tab, including switches made from code.
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::tabChanged);
    layout->addWidget(tabs_, 1);
    return inputPanel_;
}

QWidget* MainWindow::buildTextTab() {
    auto* page = named(new QWidget(this), "tsTekst");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    // Font, style and size with the logo on the right.
    auto* top = new QHBoxLayout;
    auto* fontGrid = new QGridLayout;
    fontGrid->setHorizontalSpacing(6);
    fontGrid->setVerticalSpacing(2);
    // The font combo is editable, so a family can be typed as well as picked.
    auto* fontCombo = named(new DropDownComboBox(page), "FontCombo");
    fontCombo->setEditable(true);
    fontCombo->setMinimumWidth(200);
    fontCombo->setMaxVisibleItems(20);
    w_.fontCombo = fontCombo;
    // Every edit of the typed name, keystroke by keystroke, is passed to showFontInstalled with
    // the combo.
    connect(fontCombo, &QComboBox::editTextChanged, this, [fontCombo] { showFontInstalled(fontCombo); });
    // The list is refilled just before it opens, so fonts installed since the last refill appear.
    // The text is saved first and looked up again. A name that is not in the new list gives -1
    // from findText, which leaves no item selected.
    connect(fontCombo, &DropDownComboBox::aboutToDropDown, this, [this] {
        const QString text = w_.fontCombo->currentText();
        fillFontList();
        w_.fontCombo->setCurrentIndex(w_.fontCombo->findText(text));
    });
    w_.fontStyle = named(new QComboBox(page), "cboxFontStyle");
    w_.fontStyle->addItems(kStyles);
    w_.fontSize = named(new QComboBox(page), "cboxFontSize");
    w_.fontSize->setEditable(true);
    w_.fontSize->addItems(kSizes);
    w_.fontSize->setMaxVisibleItems(16);
    // Row 0 holds the captions and row 1 the three fields; column 0 stretches, so the style and
    // size fields keep their natural widths.
    fontGrid->addWidget(new QLabel(QStringLiteral("Wybierz czcionkę:"), page), 0, 0);
    fontGrid->addWidget(new QLabel(QStringLiteral("styl"), page), 0, 1);
    fontGrid->addWidget(new QLabel(QStringLiteral("rozmiar"), page), 0, 2);
    fontGrid->addWidget(w_.fontCombo, 1, 0);
    fontGrid->addWidget(w_.fontStyle, 1, 1);
    fontGrid->addWidget(w_.fontSize, 1, 2);
    fontGrid->setColumnStretch(0, 1);

    // Range list with its buttons.
    fontGrid->addWidget(new QLabel(QStringLiteral("Wybierz zakres znaków:"), page), 2, 0, 1, 3);
    auto* rangeRow = new QHBoxLayout;
    w_.rangeCombo = named(new QComboBox(page), "ComboBox1");
    w_.rangeCombo->setMinimumWidth(200);
    auto* addRange = named(new QToolButton(page), "BitBtn1");
    addRange->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    addRange->setToolTip(QStringLiteral("Dodaj wybrane znaki"));
    auto* refresh = named(new QPushButton(QStringLiteral("odśwież"), page), "BitBtn2");
    w_.refresh = refresh;
    refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refresh->setToolTip(QStringLiteral("Rasteryzuj znaki ponownie wybraną czcionką"));
    auto* clear = named(new QPushButton(QStringLiteral("clear"), page), "Button1");
    clear->setToolTip(QStringLiteral("Wyczyść wszystkie znaki"));
    rangeRow->addWidget(w_.rangeCombo, 1);
    rangeRow->addWidget(addRange);
    rangeRow->addWidget(refresh);
    rangeRow->addWidget(clear);
    fontGrid->addLayout(rangeRow, 3, 0, 1, 3);
    // The character set the codes of the font stand for (--charset).
    auto* charsetRow = new QHBoxLayout;
    w_.charset = named(new QComboBox(page), "cboxCharset");
    w_.charset->setToolTip(QStringLiteral("Zestaw znaków: kody znaków czcionki (cp1250, inne strony kodowe, Unicode)"));
    auto* charsetLabel = new QLabel(QStringLiteral("Zestaw znaków:"), page);
    // Ties the caption to the combo, so it is reported as the combo's label.
    charsetLabel->setBuddy(w_.charset);
    charsetRow->addWidget(charsetLabel);
    charsetRow->addWidget(w_.charset, 1);
    fontGrid->addLayout(charsetRow, 4, 0, 1, 3);
    top->addLayout(fontGrid, 1);
    // A fixed 64×64 label, matching the pixmap, held in the top-right corner beside the font grid.
    auto* logo = named(new QLabel(page), "imgLogo");
    logo->setPixmap(logoPixmap());
    logo->setFixedSize(64, 64);
    top->addWidget(logo, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(top);

    // Hand-over to the pixel-font editor.
    auto* zor = named(new QGroupBox(QStringLiteral(" Davud-Ezev Azodovudo "), page), "gbZor");
    auto* zorLayout = new QHBoxLayout(zor);
    zorLayout->setContentsMargins(6, 4, 6, 4);
    auto* charSizeLabel = new QLabel(QStringLiteral("Char size"), zor);
    auto* xLabel = new QLabel(QStringLiteral("X:"), zor);
    auto* yLabel = new QLabel(QStringLiteral("Y:"), zor);
    zorLayout->addWidget(charSizeLabel);
    zorLayout->addWidget(xLabel);
    // Both character-size fields start at 8 and, unlike the quick-settings fields, have no
    // validator.
    w_.charSizeX = named(new QLineEdit(QStringLiteral("8"), zor), "edUdfx");
    w_.charSizeX->setFixedWidth(32);
    zorLayout->addWidget(w_.charSizeX);
    zorLayout->addWidget(yLabel);
    w_.charSizeY = named(new QLineEdit(QStringLiteral("8"), zor), "edUdfy");
    w_.charSizeY->setFixedWidth(32);
    zorLayout->addWidget(w_.charSizeY);
    w_.importTo = named(new QCheckBox(QStringLiteral("import to:"), zor), "cbUdefXY");
    zorLayout->addWidget(w_.importTo);
    w_.zorGo = named(new QPushButton(QStringLiteral("ZOR Go !"), zor), "Button3");
    w_.zorGo->setToolTip(QStringLiteral("Start  Davud Ezev Azodovudo"));
    zorLayout->addWidget(w_.zorGo);
    auto* openFile = named(new QPushButton(QStringLiteral("open file"), zor), "btnZorOpenFile");
    openFile->setEnabled(false);
    openFile->setToolTip(QStringLiteral("Davud Ezev Azodovudo is not available in this version"));
    zorLayout->addWidget(openFile);
    // The three captions and the open-file button are gathered in w_, so the controller can reach
    // them as one group.
    w_.importControls = {charSizeLabel, xLabel, yLabel, openFile};
    zorLayout->addStretch(1);
    layout->addWidget(zor);

    // The always-visible scroll bar keeps the text's width from changing as lines are added.
    w_.memo = named(new QPlainTextEdit(page), "Memo1");
    w_.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A typed TAB would become a glyph of code 9: Tab moves on, as in any form.
    w_.memo->setTabChangesFocus(true);
    // The text field's font is two points larger than the default.
    QFont memoFont = w_.memo->font();
    memoFont.setPointSize(memoFont.pointSize() + 2);
    w_.memo->setFont(memoFont);
    layout->addWidget(w_.memo, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Wysokość znaków:"), page));
    // Shows "..." until the height is set, in bold magenta.
    w_.heightLabel = named(new QLabel(QStringLiteral("..."), page), "Label1");
    w_.heightLabel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 255); font-weight: bold;"));
    bottom->addWidget(w_.heightLabel);
    bottom->addStretch(1);
    w_.showBitmap = named(new QCheckBox(QStringLiteral("Pokazuj Bitmapę"), page), "CheckBox2");
    // Ticked at start; showBitmapClicked runs on every toggle.
    w_.showBitmap->setChecked(true);
    bottom->addWidget(w_.showBitmap);
    layout->addLayout(bottom);
    // The generated font as the firmware draws it: the firmware library is compiled in.
    auto* preview = new DisplayPreview(true, page);
    preview->setObjectName(QStringLiteral("TextDisplayPreview"));
    layout->addWidget(preview);

    // Font files dropped anywhere on the tab, the text included, are added as fonts, not as text.
    page->setAcceptDrops(true);
    page->installEventFilter(this);
    w_.memo->viewport()->installEventFilter(this);

    // Each button only forwards to the controller or the text field. Refresh and clear hand the
    // focus back to the text afterwards.
    connect(addRange, &QToolButton::clicked, this, [this] { textTab_->addRange(); });
    connect(refresh, &QPushButton::clicked, this, [this] {
        textTab_->rasterise();
        w_.memo->setFocus();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        w_.memo->clear();
        w_.memo->setFocus();
    });
    // activated fires only on a user's choice, not when the list is changed from code, so
    // measureBand is not run by refills.
    connect(w_.rangeCombo, &QComboBox::activated, this, [this] { textTab_->measureBand(); });
    // Check boxes act on their state, however it changed (mouse, keyboard, accessibility).
    connect(w_.importTo, &QCheckBox::toggled, this, [this] { textTab_->importToClicked(); });
    connect(w_.zorGo, &QPushButton::clicked, this, [this] { textTab_->zorGo(); });
    connect(w_.showBitmap, &QCheckBox::toggled, this, &MainWindow::showBitmapClicked);
    // Any change to the text removes a style sheet set on the field, so a highlight lasts only
    // until the next edit.
    connect(w_.memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!w_.memo->styleSheet().isEmpty()) w_.memo->setStyleSheet(QString());
    });
    return page;
}

// A white strip of fixed height, 131 pixels, with the quick settings on the left and the profile
// and generate controls on the right.
QWidget* MainWindow::buildOptionsArea() {
    auto* area = named(new QWidget(this), "pnlOptions");
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::white);
    area->setPalette(palette);
    area->setFixedHeight(131);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);

    // Left: the quick settings.
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    w_.quickSettings = named(new QCheckBox(QStringLiteral("Quick settings"), area), "CheckBox3");
    w_.quickSettings->setToolTip(QStringLiteral("Use these spacing values instead of the profile's when generating"));
    left->addWidget(w_.quickSettings);
    auto* group = named(new QGroupBox(area), "GroupBox1");
    // quickGroup_ keeps the group box, the one that is disabled until "Quick settings" is ticked.
    quickGroup_ = group;
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    // The edit parameter is a reference, so each call stores the new field straight into its w_
    // member. The validator limits input to 0 to 255.
    auto addRow = [&](int row, const QString& label, QLineEdit*& edit, const char* name, const QString& value) {
        edit = named(new QLineEdit(value, group), name);
        edit->setFixedWidth(30);
        edit->setValidator(new QIntValidator(0, 255, edit)); // the font record's uint8_t fields
        grid->addWidget(edit, row, 0);
        grid->addWidget(new QLabel(label, group), row, 1);
    };
    // Start values: 1 row below, 2 pixels between characters, and a 3-pixel space.
    addRow(0, QStringLiteral("down space in pixels"), w_.downSpace, "Edit2", QStringLiteral("1"));
    addRow(1, QStringLiteral("pixexls of char interspace"), w_.interspace, "Edit7", QStringLiteral("2"));
    addRow(2, QStringLiteral("pixexls of SPACE char"), w_.space, "Edit1", QStringLiteral("3"));
    // The group is disabled until "Quick settings" is ticked; the hints say so.
    const QString untilTicked = QStringLiteral(" (tick \"Quick settings\" to change it)");
    w_.downSpace->setToolTip(QStringLiteral("Empty rows below each character") + untilTicked);
    w_.interspace->setToolTip(QStringLiteral("Pixels between two characters") + untilTicked);
    w_.space->setToolTip(QStringLiteral("Width of the space character in pixels") + untilTicked);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(QStringLiteral("Width (X):"), group));
    w_.widthMode = named(new QComboBox(group), "ComboBox3");
    w_.widthMode->addItems({QStringLiteral("Fixed"), QStringLiteral("Tighest")});
    // Index 1 selects the second entry at start.
    w_.widthMode->setCurrentIndex(1);
    w_.widthMode->setToolTip(QStringLiteral("Fixed: every character as wide as the widest; Tighest: each as narrow "
                                            "as its ink") + untilTicked);
    widthRow->addWidget(w_.widthMode, 1);
    widthRow->addWidget(new QLabel(QStringLiteral("bpp:"), group));
    w_.bitsPerPixel = named(new QComboBox(group), "cboxBpp");
    // The bpp combo starts at index 0, one bit a pixel.
    w_.bitsPerPixel->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8")});
    w_.bitsPerPixel->setToolTip(QStringLiteral("Bits a pixel: 1 without smoothing; 2, 4, 8 smoothed grey levels "
                                               "for colour and greyscale displays, packed in rows") + untilTicked);
    widthRow->addWidget(w_.bitsPerPixel);
    grid->addLayout(widthRow, 3, 0, 1, 2);
    left->addWidget(group, 1);
    layout->addLayout(left);

    // Right: profile, variants and the generate button.
    auto* right = new QVBoxLayout;
    right->setSpacing(1);
    // The profile list shows the ProfileStore's model itself, so its entries follow the store. It
    // is refilled each time it is about to drop down.
    auto* profileList = named(new DropDownComboBox(area), "ComboBox2");
    profileList_ = profileList;
    profileList->setModel(profiles_->model());
    profileList->setToolTip(QStringLiteral("Profil"));
    right->addWidget(profileList);
    w_.binaryVersion = named(new QCheckBox(QStringLiteral("utwórz wersję binarną"), area), "CheckBox1");
    right->addWidget(w_.binaryVersion);
    auto* orientation = new QHBoxLayout;
    orientation->setSpacing(4);
    w_.horizontal = named(new QRadioButton(QStringLiteral("horizontal"), area), "RadioButton1");
    w_.vertical = named(new QRadioButton(QStringLiteral("vertical"), area), "RadioButton2");
    w_.horizontal->setChecked(true);
    w_.horizontal->setToolTip(QStringLiteral("Glyph bytes hold 8 pixels of a row, first pixel in bit 7"));
    w_.vertical->setToolTip(QStringLiteral("Glyph bytes hold 8 pixels of a column, first pixel in bit 7"));
    orientation->addWidget(w_.horizontal);
    orientation->addWidget(w_.vertical);
    right->addLayout(orientation);
    w_.sdPointer = named(new QCheckBox(QStringLiteral("Pointer for SD Card"), area), "CheckBox4");
    right->addWidget(w_.sdPointer);
    auto* generate = named(new QPushButton(QStringLiteral("Generuj"), area), "BitBtn3");
    generate->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    generate->setMinimumHeight(30);
    generate->setShortcut(QKeySequence(Qt::Key_F9));
    generate->setToolTip(QStringLiteral("F9"));
    auto* generateRow = new QHBoxLayout;
    generateRow->addWidget(generate, 1);
    w_.flashCost = named(new QLabel(QStringLiteral("Flash: -"), area), "lbFlash");
    generateRow->addWidget(w_.flashCost);
    right->addLayout(generateRow);
    layout->addLayout(right, 1);

    connect(w_.quickSettings, &QCheckBox::toggled, this, &MainWindow::quickSettingsClicked);
    connect(w_.widthMode, &QComboBox::activated, this, &MainWindow::widthModeChosen);
    connect(w_.bitsPerPixel, &QComboBox::activated, this, &MainWindow::bitsPerPixelChosen);
    connect(profileList, &DropDownComboBox::aboutToDropDown, this, &MainWindow::refillProfileList);
    // An index below zero becomes an empty name for chooseProfile.
    connect(profileList_, &QComboBox::activated, this,
            [this](int index) { chooseProfile(index >= 0 ? profileList_->itemText(index) : QString()); });
    connect(profiles_, &ProfileStore::activeChanged, this, &MainWindow::showProfileInUse);
    connect(profiles_, &ProfileStore::valuesReplaced, this, &MainWindow::showProfileValues);
    // A refreshed list names the profile in use again.
    connect(profiles_->model(), &QAbstractItemModel::modelReset, this, &MainWindow::showProfileInUse);
    // Ticking or unticking the binary-version box only hands the focus back to the text field.
    connect(w_.binaryVersion, &QCheckBox::toggled, this, [this] { w_.memo->setFocus(); });
    connect(generate, &QPushButton::clicked, this, &MainWindow::generate);
    return area;
}

// The output side can shrink to 100 pixels wide; the splitter stops it there.
QWidget* MainWindow::buildOutputPanel() {
    outputPanel_ = named(new QWidget(this), "pnlOutput");
    outputPanel_->setMinimumWidth(100);
    auto* layout = new QVBoxLayout(outputPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = headerBar(outputPanel_, tr("Output"), QColor(0, 128, 255), nullptr);
    header->setObjectName(QStringLiteral("pnlOutputHeader"));
    layout->addWidget(header);
    layout->addWidget(buildOptionsArea());
    layout->addWidget(line(outputPanel_));

    // Places a caption, the bold name label, a stretch and an optional extra widget on one row,
    // with the code pane below taking all spare height. The name label's font is made bold in
    // place.
    auto paneWithLabel = [](QWidget* parent, const QString& label, QLabel* nameLabel, QsciScintilla* pane,
                                QWidget* extra) {
        auto* box = new QWidget(parent);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 2, 0, 0);
        boxLayout->setSpacing(2);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(4, 0, 4, 0);
        row->addWidget(new QLabel(label, box));
        QFont bold = nameLabel->font();
        bold.setBold(true);
        nameLabel->setFont(bold);
        row->addWidget(nameLabel);
        row->addStretch(1);
        if (extra) row->addWidget(extra);
        boxLayout->addLayout(row);
        boxLayout->addWidget(pane, 1);
        return box;
    };

    // The source pane sits on top; under it a nested splitter holds the header pane and the
    // companion pane.
    paneSplitter_ = named(new QSplitter(Qt::Vertical, outputPanel_), "Splitter2");
    paneSplitter_->setHandleWidth(3);
    paneSplitter_->setChildrenCollapsible(false);
    w_.sourcePane = createCodePane(paneSplitter_, QStringLiteral("SynEdit1"));
    w_.sourceFontName = named(new QLabel(QStringLiteral("*.c"), outputPanel_), "lbSourceFontName");
    paneSplitter_->addWidget(
        paneWithLabel(paneSplitter_, tr("plik źródłowy:"), w_.sourceFontName, w_.sourcePane, nullptr));

    lowerArea_ = new QSplitter(Qt::Vertical, paneSplitter_);
    lowerArea_->setObjectName(QStringLiteral("pnlLower"));
    // lowerArea_ was just created as a QSplitter, so the static_cast gives back its splitter
    // interface.
    auto* lower = static_cast<QSplitter*>(lowerArea_);
    lower->setHandleWidth(3);
    lower->setChildrenCollapsible(false);
    w_.headerPane = createCodePane(lower, QStringLiteral("SynEdit2"));
    auto* clearAll = named(new QPushButton(tr("clear all"), outputPanel_), "Button2");
    clearAll->setToolTip(tr("Wyczyść wszystkie znaki"));
    connect(clearAll, &QPushButton::clicked, this, &MainWindow::clearAllPanes);
    lower->addWidget(paneWithLabel(lower, tr("plik nagłówkowy:"),
                                   named(new QLabel(QStringLiteral("lx_fonts.h"), outputPanel_), "lbHeaderName"),
                                   w_.headerPane, clearAll));
    w_.companionPane = createCodePane(lower, QStringLiteral("SynEdit3"));
    w_.companionArea = paneWithLabel(lower, tr("plik źródłowy:"),
                                     named(new QLabel(QStringLiteral("lx_fonts.c"), outputPanel_), "lbCompanionName"),
                                     w_.companionPane, nullptr);
    w_.companionArea->setObjectName(QStringLiteral("pnlCompanion"));
    lower->addWidget(w_.companionArea);
    // The 144 and 128 pixel shares apply to the header and companion panes. The companion area is
    // hidden at start, so the header pane fills the lower splitter until it is shown.
    lower->setSizes({144, 128});
    w_.companionArea->hide();
    paneSplitter_->addWidget(lowerArea_);
    // Extra height goes to the source pane; the lower area keeps its size.
    paneSplitter_->setStretchFactor(0, 1);
    paneSplitter_->setStretchFactor(1, 0);
    layout->addWidget(paneSplitter_, 1);

    // Copy and Paste in the source pane's own menu.
    w_.sourcePane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w_.sourcePane, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(tr("Copy"), this, &MainWindow::copyFromSourcePane);
        menu.addAction(tr("Paste"), this, &MainWindow::pasteIntoSourcePane);
        menu.exec(w_.sourcePane->mapToGlobal(at));
    });
    return outputPanel_;
}

namespace {
// Gives the first URL that is a local file ending in .ttf or .otf, in any case; for example
// /tmp/Foo.TTF has the suffix "ttf" after toLower. Non-local URLs give an empty path and are
// skipped. Null data, data without URLs, or no match give an empty string.
QString droppedFontFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    for (const QUrl& url : mime->urls()) {
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (!path.isEmpty() && (suffix == QLatin1String("ttf") || suffix == QLatin1String("otf"))) return path;
    }
    return {};
}
} // namespace

// Serves both the text tab page and the text field's viewport.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!droppedFontFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            // Returning true consumes the event, so the text field never offers its text-insert
            // drop for a font file. Drags carrying no font file fall through to the normal
            // handling.
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedFontFile(drop->mimeData());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            addFontFile(path);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// addApplicationFont gives -1 when the file cannot be loaded; that case and a file with no
// families both report an error and give false.
bool MainWindow::addFontFile(const QString& path) {
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        showError(QStringLiteral("No font could be read from ") + path);
        return false;
    }
    // After the refill, the first family of the file is selected; if it is not in the list,
    // findText gives -1 and nothing is selected.
    fillFontList();
    w_.fontCombo->setCurrentIndex(w_.fontCombo->findText(families.constFirst()));
    w_.memo->setFocus();
    return true;
}

void MainWindow::buildStatusBar() {
    auto* address = named(new QLabel(QStringLiteral("dotwerk.example.org"), this), "lbShopAddress");
    // The label keeps a fixed 120-pixel width, with its text centred.
    address->setFixedWidth(120);
    address->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(address);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    // A settings file that had to be moved aside is told here once, without stopping anybody.
    auto* notice = named(new QLabel(this), "lbSettingsNotice");
    notice->setStyleSheet(QStringLiteral("QLabel { color: rgb(192, 0, 0); }"));
    notice->hide();
    // The notice takes stretch 1, so it fills the rest of the status bar once shown.
    statusBar()->addWidget(notice, 1);
    // The listener can outlive the label. A QPointer turns null when its QLabel is deleted, so the
    // queued call below checks it before touching the label.
    const QPointer<QLabel> target(notice);
    SettingsStore::setSetAsideListener([target](const SettingsStore::SetAside& setAside) {
        // Without bad lines the whole file was moved aside and defaults are in use. Otherwise the
        // reason and the moved-to path fill %1 and %2, and the rest of the settings stay in
        // effect.
        const QString text =
            setAside.badLines.empty()
                ? QStringLiteral("Settings reset to defaults: the unusable file was kept as ") + fromPath(setAside.movedTo)
                : QStringLiteral("Settings: %1 kept aside in %2; the other settings are in use")
                      .arg(QString::fromStdString(setAside.reason), fromPath(setAside.movedTo));
        // The tooltip carries the text from setAside.line, shown when hovering over the notice.
        const QString tip = QString::fromStdString(setAside.line);
        // Posted with a queued connection to the application object, so the label is changed from
        // the event loop of qApp's thread, not inside the listener's call.
        QMetaObject::invokeMethod(qApp, [target, text, tip] {
            if (!target) return;
            target->setText(text);
            target->setToolTip(tip);
            target->show();
        }, Qt::QueuedConnection);
    });
}

} // namespace dotwerk
