// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/ProfileDialog.h"

#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "ui/shell/CodePane.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/DropDownComboBox.h"
#include "ui/shell/Utilities.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace dotwerk {

namespace {

QStringList modeNames() { return {QStringLiteral("Fixed"), QStringLiteral("Tighest")}; }

QLineEdit* namedEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

ProfileDialog::ProfileDialog(OutputProfile& activeProfile, std::function<void(const QString&)> loadByName,
                             QWidget* parent)
    : QDialog(parent), profile_(activeProfile), loadByName_(std::move(loadByName)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Konfiguracja danych wyjściowych"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(417, 542);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    // Profile row: list, open, save.
    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(new QLabel(QStringLiteral("Profil:"), this));
    profiles_ = new DropDownComboBox(this);
    profiles_->setObjectName(QStringLiteral("cbProfile"));
    profileRow->addWidget(profiles_, 1);
    auto* open = new QToolButton(this);
    open->setObjectName(QStringLiteral("btnOpenProfile"));
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    open->setToolTip(QStringLiteral("Otwórz plik profilu"));
    auto* save = new QToolButton(this);
    save->setObjectName(QStringLiteral("btnSaveProfile"));
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setToolTip(QStringLiteral("Zapisz plik profilu"));
    profileRow->addWidget(open);
    profileRow->addWidget(save);
    layout->addLayout(profileRow);

    auto* padding = new QGroupBox(QStringLiteral(" Padding Removal "), this);
    auto* paddingLayout = new QHBoxLayout(padding);
    auto* heightLabel = new QLabel(QStringLiteral("Height (Y):"), padding);
    heightMode_ = new QComboBox(padding);
    heightMode_->setObjectName(QStringLiteral("cbHeightMode"));
    heightMode_->addItems(modeNames());
    heightLabel->setEnabled(false);
    heightMode_->setEnabled(false);
    heightMode_->setToolTip(QStringLiteral("Characters always keep the font's common height"));
    widthMode_ = new QComboBox(padding);
    widthMode_->setObjectName(QStringLiteral("cbWidthMode"));
    widthMode_->addItems(modeNames());
    paddingLayout->addWidget(heightLabel);
    paddingLayout->addWidget(heightMode_, 1);
    paddingLayout->addSpacing(12);
    paddingLayout->addWidget(new QLabel(QStringLiteral("Width (X):"), padding));
    paddingLayout->addWidget(widthMode_, 1);
    layout->addWidget(padding);

    auto* spacing = new QGroupBox(QStringLiteral(" Space generation "), this);
    auto* spacingLayout = new QFormLayout(spacing);
    interspace_ = namedEdit(spacing, "edInterspace");
    space_ = namedEdit(spacing, "edSpace");
    spacingLayout->addRow(QStringLiteral("pixexls of char interspace"), interspace_);
    spacingLayout->addRow(QStringLiteral("pixexls of SPACE char"), space_);
    layout->addWidget(spacing);

    auto* names = new QGroupBox(QStringLiteral(" Format nazw zmiennych gdzie {0} oznacza  nazwę fontu "), this);
    auto* namesLayout = new QFormLayout(names);
    bitmaps_ = namedEdit(names, "edBitmaps");
    charInfo_ = namedEdit(names, "edCharInfo");
    fontInfo_ = namedEdit(names, "edFontInfo");
    type8_ = namedEdit(names, "ed8bit");
    type16_ = namedEdit(names, "ed16bit");
    namesLayout->addRow(QStringLiteral("Bitmaps:"), bitmaps_);
    namesLayout->addRow(QStringLiteral("Character info:"), charInfo_);
    namesLayout->addRow(QStringLiteral("Font info:"), fontInfo_);
    namesLayout->addRow(QStringLiteral("8-bit typ:"), type8_);
    namesLayout->addRow(QStringLiteral("16-bit typ:"), type16_);
    layout->addWidget(names);

    auto* includes = new QGroupBox(QStringLiteral(" Own includes on top of files "), this);
    auto* includesLayout = new QVBoxLayout(includes);
    includes_ = createCodePane(includes, QStringLiteral("seIncludes"), false);
    includesLayout->addWidget(includes_, 1);
    auto* includeButtons = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("clear"), includes);
    clear->setObjectName(QStringLiteral("btnClearIncludes"));
    clear->setToolTip(QStringLiteral("Wyczyść wszystkie znaki"));
    auto* defaults = new QPushButton(QStringLiteral("load defaults"), includes);
    defaults->setObjectName(QStringLiteral("btnLoadDefaults"));
    defaults->setToolTip(QStringLiteral("Replace the include block with the default one"));
    // Enter in a field must never empty the include block: only "Apply" may be the default button.
    for (auto* button : {clear, defaults}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    includeButtons->addWidget(clear);
    includeButtons->addWidget(defaults);
    includeButtons->addStretch(1);
    includesLayout->addLayout(includeButtons);
    layout->addWidget(includes, 1);

    auto* bottom = new QHBoxLayout;
    nationalChars_ = new QCheckBox(QStringLiteral("National characters from file"), this);
    nationalChars_->setObjectName(QStringLiteral("cbNationalChars"));
    auto* applyButton = new QPushButton(QStringLiteral("Apply"), this);
    applyButton->setObjectName(QStringLiteral("btnApply"));
    applyButton->setDefault(true);
    applyButton->setToolTip(QStringLiteral("Use these settings and close"));
    bottom->addWidget(nationalChars_);
    bottom->addStretch(1);
    bottom->addWidget(applyButton);
    layout->addLayout(bottom);

    connect(profiles_, &DropDownComboBox::aboutToDropDown, this, &ProfileDialog::refillProfileList);
    connect(open, &QToolButton::clicked, this, &ProfileDialog::openProfile);
    connect(save, &QToolButton::clicked, this, &ProfileDialog::saveProfileFile);
    connect(clear, &QPushButton::clicked, this, [this] {
        includes_->clear();
        includes_->setFocus();
    });
    connect(defaults, &QPushButton::clicked, this,
            [this] { includes_->setText(fromCp1250(joinCrlf(defaultIncludeBlock()))); });
    connect(nationalChars_, &QCheckBox::clicked, this,
            [](bool checked) { appSettings().writeBool("national_chars", checked); });
    connect(applyButton, &QPushButton::clicked, this, &ProfileDialog::apply);

    refillProfileList();
    if (auto* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QComboBox* ProfileDialog::profileList() const { return profiles_; }

void ProfileDialog::refillProfileList() {
    profiles_->clear();
    for (const auto& name : listProfiles(toPath(profileFolder()))) profiles_->addItem(QString::fromStdString(name));
    profiles_->setCurrentIndex(-1);
}

void ProfileDialog::loadSelectedByName() {
    loadByName_(profiles_->currentIndex() >= 0 ? profiles_->currentText() : QString());
}

void ProfileDialog::dialogToProfile() {
    // The editor's lines: a break at the very end adds no empty line.
    profile_.includeBlock = splitLines(toCp1250(includes_->text()));
    profile_.heightMode = heightMode_->currentIndex();
    profile_.widthMode = widthMode_->currentIndex();
    profile_.interspacePixels = parseInt32Or(toCp1250(interspace_->text()), 0);
    profile_.spacePixels = parseInt32Or(toCp1250(space_->text()), 0);
    profile_.type8 = toCp1250(type8_->text());
    profile_.type16 = toCp1250(type16_->text());
    profile_.bitmapsDecl = toCp1250(bitmaps_->text());
    profile_.charInfoDecl = toCp1250(charInfo_->text());
    profile_.fontInfoDecl = toCp1250(fontInfo_->text());
    profile_.clampNumbers();
}

void ProfileDialog::profileToDialog() {
    std::string block;
    for (std::size_t i = 0; i < profile_.includeBlock.size(); ++i) {
        if (i) block += "\r\n";
        block += profile_.includeBlock[i];
    }
    includes_->setText(fromCp1250(block));
    profile_.clampNumbers(); // a mode outside the list would show no selection and be saved as -1
    heightMode_->setCurrentIndex(profile_.heightMode);
    widthMode_->setCurrentIndex(profile_.widthMode);
    interspace_->setText(QString::number(profile_.interspacePixels));
    space_->setText(QString::number(profile_.spacePixels));
    type8_->setText(fromCp1250(profile_.type8));
    type16_->setText(fromCp1250(profile_.type16));
    bitmaps_->setText(fromCp1250(profile_.bitmapsDecl));
    charInfo_->setText(fromCp1250(profile_.charInfoDecl));
    fontInfo_->setText(fromCp1250(profile_.fontInfoDecl));
}

void ProfileDialog::openProfile() {
    if (profiles_->currentIndex() < 0) {
        showWarning(QStringLiteral("Brak plików konfiguracyjnych    "));
        return;
    }
    loadSelectedByName();
    profileToDialog();
}

void ProfileDialog::saveProfileFile() {
    dialogToProfile();
    FileRequest request;
    request.folder = profileFolder();
    request.filters = {QStringLiteral("Plik profilu (*.ini)")};
    request.proposedName = profiles_->currentText().trimmed();
    const QString path = chooseFile(QApplication::activeWindow(), request);
    if (path.isEmpty()) return;
    try {
        saveProfile(toPath(path), profile_);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
    }
}

void ProfileDialog::apply() {
    dialogToProfile();
    accept();
}

void ProfileDialog::showEvent(QShowEvent* event) {
    profileToDialog();
    setCheckedSilently(nationalChars_, appSettings().readBool("national_chars", false));
    QDialog::showEvent(event);
}

} // namespace dotwerk
