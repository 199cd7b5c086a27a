// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/ProfileDialog.h"

#include "core/fontgen/FontDeclarations.h"
#include "core/shell/Error.h"
#include "ui/fontgen/ProfileStore.h"
#include "ui/shell/CNameField.h"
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
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace dotwerk {

namespace {

// The order of these two items is the mode number: fieldValues stores the chosen index (0 for
// "Fixed", 1 for "Tighest") and setFieldValues selects by that index, so a new item must go at the
// end to keep stored numbers meaning the same.
QStringList modeNames() { return {QStringLiteral("Fixed"), QStringLiteral("Tighest")}; }

// Gives each field an object name, as the constructor does for its other widgets, so every edit
// field carries one whatever group box it sits in.
QLineEdit* namedEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Asks for the new name of a profile file; the typed name, or an empty text when cancelled.
QString askNewName(QWidget* parent, const QString& current) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RenameProfile"));
    dialog.setWindowTitle(QStringLiteral("Zmień nazwę pliku profilu"));
    dialog.setLabelText(QStringLiteral("Nowa nazwa pliku profilu:"));
    dialog.setTextValue(current);
    // A text of only spaces is not treated as a cancel here; renameProfileFile trims it and stops
    // on a blank as well.
    return runModal(dialog) == QDialog::Accepted ? dialog.textValue() : QString();
}

// Open, rename and delete need a chosen file: without one the user is told the folder holds none.
bool warnedNoChoice(const QComboBox* list) {
    // The index is -1 when nothing is chosen: an empty folder, after a delete, or after showInUse
    // found no active file name.
    if (list->currentIndex() >= 0) return false;
    showWarning(QStringLiteral("Brak plików konfiguracyjnych    "));
    return true;
}

// Lines joined by CRLF with no break after the last one: {"a","b"} gives "a\r\nb", and an empty
// list gives an empty text. With splitLines in fieldValues, which adds no empty line for a final
// break, a load and a read give the same lines back.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) block += "\r\n";
        block += lines[i];
    }
    return block;
}

} // namespace

// Builds all widgets and connections once; the dialog keeps only a reference to the store, so the
// store must live at least as long as the dialog.
ProfileDialog::ProfileDialog(ProfileStore& store, QWidget* parent) : QDialog(parent), store_(store) {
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
    // The list shows the store's own model, so the store's refresh, rename and remove change what
    // the list holds without the dialog copying names.
    profiles_->setModel(store_.model());
    ProfileStore::keepChoiceByName(profiles_);
    profileRow->addWidget(profiles_, 1);
    auto* open = new QToolButton(this);
    open->setObjectName(QStringLiteral("btnOpenProfile"));
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    open->setToolTip(QStringLiteral("Otwórz plik profilu"));
    auto* save = new QToolButton(this);
    save->setObjectName(QStringLiteral("btnSaveProfile"));
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setToolTip(QStringLiteral("Zapisz plik profilu"));
    auto* rename = new QToolButton(this);
    rename->setObjectName(QStringLiteral("btnRenameProfile"));
    rename->setText(QStringLiteral("Zmień nazwę"));
    rename->setToolTip(QStringLiteral("Zmień nazwę pliku profilu"));
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("btnDeleteProfile"));
    remove->setText(QStringLiteral("Usuń"));
    remove->setToolTip(QStringLiteral("Usuń plik profilu"));
    for (auto* button : {open, save, rename, remove}) {
        button->setFocusPolicy(Qt::StrongFocus); // tool buttons take no focus by default
        profileRow->addWidget(button);
    }
    layout->addLayout(profileRow);

    auto* padding = new QGroupBox(QStringLiteral(" Padding Removal "), this);
    auto* paddingLayout = new QHBoxLayout(padding);
    auto* heightLabel = new QLabel(QStringLiteral("Height (Y):"), padding);
    heightMode_ = new QComboBox(padding);
    heightMode_->setObjectName(QStringLiteral("cbHeightMode"));
    heightMode_->addItems(modeNames());
    // Height mode is shown but locked; its index is still read into heightMode by fieldValues and
    // set by setFieldValues.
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
    // Checked as typed: what these fields hold goes into the font's C text.
    const std::pair<QLineEdit*, DeclarationRole> declarations[] = {
        {bitmaps_, DeclarationRole::Bitmaps}, {charInfo_, DeclarationRole::CharInfo}, {fontInfo_, DeclarationRole::FontInfo}};
    // Each declaration field is checked against its own role, so the same text can be accepted in
    // one field and refused in another.
    for (const auto& [edit, role] : declarations)
        checkCTextField(edit, CTextKind::Declaration,
                        [role](const std::string& text) { return declarationProblem(text, role); });
    // The label text passed here names the field in the problem message the check produces.
    checkCTextField(type8_, CTextKind::TypeName,
                    [](const std::string& text) { return integerTypeProblem(text, "8-bit typ"); });
    checkCTextField(type16_, CTextKind::TypeName,
                    [](const std::string& text) { return integerTypeProblem(text, "16-bit typ"); });
    namesLayout->addRow(QStringLiteral("Bitmaps:"), bitmaps_);
    namesLayout->addRow(QStringLiteral("Character info:"), charInfo_);
    namesLayout->addRow(QStringLiteral("Font info:"), fontInfo_);
    namesLayout->addRow(QStringLiteral("8-bit typ:"), type8_);
    namesLayout->addRow(QStringLiteral("16-bit typ:"), type16_);
    layout->addWidget(names);

    auto* includes = new QGroupBox(QStringLiteral(" Own includes on top of files "), this);
    auto* includesLayout = new QVBoxLayout(includes);
    // The include block is a code editor rather than a line edit, so it holds many lines; its text
    // is split into lines in fieldValues.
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

    // What keeps the fields from making C that compiles, while it lasts.
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("lbProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    layout->addWidget(problem_);

    auto* bottom = new QHBoxLayout;
    nationalChars_ = new QCheckBox(QStringLiteral("National characters from file"), this);
    nationalChars_->setObjectName(QStringLiteral("cbNationalChars"));
    auto* applyButton = new QPushButton(QStringLiteral("Apply"), this);
    applyButton->setObjectName(QStringLiteral("btnApply"));
    // As the only default button, Apply is what Enter in any line edit presses; Cancel has
    // autoDefault off so focus on it does not take that role.
    applyButton->setDefault(true);
    applyButton->setToolTip(QStringLiteral("Use these settings and close"));
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    cancelButton->setAutoDefault(false);
    cancelButton->setToolTip(QStringLiteral("Close and keep the profile in use as it was"));
    bottom->addWidget(nationalChars_);
    bottom->addStretch(1);
    bottom->addWidget(applyButton);
    bottom->addWidget(cancelButton);
    layout->addLayout(bottom);

    // The store is refreshed just before the list opens, so files added to or removed from the
    // folder meanwhile show up.
    connect(profiles_, &DropDownComboBox::aboutToDropDown, &store_, &ProfileStore::refresh);
    connect(open, &QToolButton::clicked, this, &ProfileDialog::openProfile);
    connect(save, &QToolButton::clicked, this, &ProfileDialog::saveProfileFile);
    connect(rename, &QToolButton::clicked, this, &ProfileDialog::renameProfileFile);
    connect(remove, &QToolButton::clicked, this, &ProfileDialog::deleteProfileFile);
    // Cancel only rejects: the profile in use changes solely in apply, through store_.use.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        includes_->clear();
        includes_->setFocus();
    });
    connect(defaults, &QPushButton::clicked, this,
            [this] { includes_->setText(fromCp1250(joinCrlf(defaultIncludeBlock()))); });
    // Every edit of a checked field or of the include block reruns the check, so the red label
    // always describes the current fields.
    for (auto* edit : {bitmaps_, charInfo_, fontInfo_, type8_, type16_})
        connect(edit, &QLineEdit::textChanged, this, &ProfileDialog::showProblem);
    connect(includes_, &QsciScintilla::textChanged, this, &ProfileDialog::showProblem);
    // The switch is written to the application settings at once, not on Apply, so Cancel does not
    // undo it.
    connect(nationalChars_, &QCheckBox::toggled, this,
            [](bool checked) { appSettings().writeBool("national_chars", checked); });
    connect(applyButton, &QPushButton::clicked, this, &ProfileDialog::apply);
    // The file the fields came from follows a rename and is gone after a delete.
    connect(&store_, &ProfileStore::renamed, this, [this](const QString& from, const QString& to) {
        if (sourceName_ == from) sourceName_ = to;
    });
    // With no source left, fieldsEdited reports true from then on, so opening another file asks
    // before dropping these values.
    connect(&store_, &ProfileStore::removed, this, [this](const QString& name) {
        if (sourceName_ != name) return;
        sourceName_.clear();
        sourceValues_.reset();
    });

    // Centres the fixed-size dialog on the primary screen; without a primary screen it keeps the
    // position Qt gives it.
    if (auto* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QComboBox* ProfileDialog::profileList() const { return profiles_; }

// The refresh comes first so the list holds the current files before the active name is looked up
// in it.
void ProfileDialog::showInUse() {
    store_.refresh();
    setFieldValues(store_.active());
    sourceName_ = store_.activeName();
    sourceValues_ = store_.activeFileValues();
    // findText gives -1 when the active file is not in the list, which leaves no choice shown.
    profiles_->setCurrentIndex(profiles_->findText(sourceName_));
    // An empty active name means the profile in use comes from no file; the list then shows no
    // choice.
    if (sourceName_.isEmpty()) profiles_->setCurrentIndex(-1);
    setCheckedSilently(nationalChars_, appSettings().readBool("national_chars", false));
}

// Numbers that do not parse fall back to 0 ("abc" gives 0) before clampNumbers brings them into
// range, so the result never carries unparsed text.
OutputProfile ProfileDialog::fieldValues() const {
    OutputProfile p;
    // The editor's lines: a break at the very end adds no empty line.
    p.includeBlock = splitLines(toCp1250(includes_->text()));
    p.heightMode = heightMode_->currentIndex();
    p.widthMode = widthMode_->currentIndex();
    p.interspacePixels = parseInt32Or(toCp1250(interspace_->text()), 0);
    p.spacePixels = parseInt32Or(toCp1250(space_->text()), 0);
    p.type8 = toCp1250(type8_->text());
    p.type16 = toCp1250(type16_->text());
    p.bitmapsDecl = toCp1250(bitmaps_->text());
    p.charInfoDecl = toCp1250(charInfo_->text());
    p.fontInfoDecl = toCp1250(fontInfo_->text());
    p.clampNumbers();
    return p;
}

void ProfileDialog::setFieldValues(const OutputProfile& profile) {
    // Clamps a copy, leaving the caller's profile as it was.
    OutputProfile p = profile;
    p.clampNumbers(); // a mode outside the list would show no selection and be saved as -1
    includes_->setText(fromCp1250(joinedLines(p.includeBlock)));
    heightMode_->setCurrentIndex(p.heightMode);
    widthMode_->setCurrentIndex(p.widthMode);
    interspace_->setText(QString::number(p.interspacePixels));
    space_->setText(QString::number(p.spacePixels));
    type8_->setText(fromCp1250(p.type8));
    type16_->setText(fromCp1250(p.type16));
    bitmaps_->setText(fromCp1250(p.bitmapsDecl));
    charInfo_->setText(fromCp1250(p.charInfoDecl));
    fontInfo_->setText(fromCp1250(p.fontInfoDecl));
}

// With no source file every field set counts as edited; otherwise the fields are compared in their
// stored form against what the file held when read.
bool ProfileDialog::fieldsEdited() const { return !sourceValues_ || storedForm(fieldValues()) != *sourceValues_; }

// Opens the file chosen in the list into the fields, asking first when the fields hold values
// their file does not.
void ProfileDialog::openProfile() {
    if (warnedNoChoice(profiles_)) return;
    const QString name = profiles_->currentText();
    if (fieldsEdited() &&
        !askQuestion(QStringLiteral("Ustawienia w oknie nie są zapisane w pliku profilu.\nWczytać %1 i porzucić je?")
                         .arg(name)))
        return;
    // The source becomes the values just read, so the next fieldsEdited compares against this
    // file.
    const OutputProfile values = store_.read(name);
    setFieldValues(values);
    sourceName_ = name;
    sourceValues_ = values;
}

// The same check the red label shows; apply and saveProfileFile stop on it.
std::optional<std::string> ProfileDialog::problem() const { return profileProblem(fieldValues()); }

void ProfileDialog::showProblem() {
    const auto reason = problem();
    // An empty text clears the label once the fields are fine again.
    problem_->setText(reason ? QString::fromStdString(*reason) : QString());
}

bool ProfileDialog::refuseProblem() {
    const auto reason = problem();
    if (!reason) return false;
    showError(QString::fromStdString(*reason));
    return true;
}

void ProfileDialog::saveProfileFile() {
    // Refused before the file dialog opens, so no file is chosen for values that would be
    // rejected.
    if (refuseProblem()) return;
    const OutputProfile values = fieldValues();
    FileRequest request;
    request.folder = profileFolder();
    request.filters = {QStringLiteral("Plik profilu (*.ini)")};
    // The chosen list entry is offered as the file name; with no choice the proposal is empty.
    request.proposedName = profiles_->currentText().trimmed();
    const QString path = chooseFile(this, request);
    // An empty path means the file dialog was cancelled; nothing is written.
    if (path.isEmpty()) return;
    try {
        const QString name = store_.save(path, values);
        if (name.isEmpty()) return; // saved elsewhere: the fields still count as from their own file
        sourceName_ = name;
        // Read back from the file so the comparison in fieldsEdited is against what the file
        // actually holds.
        sourceValues_ = store_.read(name);
        profiles_->setCurrentIndex(profiles_->findText(name));
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
    }
}

void ProfileDialog::renameProfileFile() {
    if (warnedNoChoice(profiles_)) return;
    const QString from = profiles_->currentText();
    const QString typed = askNewName(this, from);
    // A blank or cancelled name ends the rename before any file is touched.
    if (typed.trimmed().isEmpty()) return;
    try {
        // The typed text is turned into a profile file name inside the try, so an error in doing
        // so reaches the same error box as one from the rename.
        const QString to = QString::fromStdString(profileFileName(typed.toStdString()));
        // A name that comes out unchanged needs no rename.
        if (to == from) return;
        store_.rename(from, to);
        // sourceName_ is moved by the renamed handler from the constructor, not here.
        profiles_->setCurrentIndex(profiles_->findText(to));
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
    }
}

void ProfileDialog::deleteProfileFile() {
    if (warnedNoChoice(profiles_)) return;
    const QString name = profiles_->currentText();
    // Deleting the file of the profile in use leaves its settings in use without a file; the
    // longer question says so.
    const bool inUse = name == store_.activeName();
    const QString question = inUse ? QStringLiteral("Usunąć plik profilu %1?\nJego ustawienia zostaną w użyciu, "
                                                    "ale nie będą zapisane w żadnym pliku.")
                                   : QStringLiteral("Usunąć plik profilu %1?");
    if (!askQuestion(question.arg(name))) return;
    try {
        store_.remove(name);
        // The deleted file is no longer a choice, so the list is left with none.
        profiles_->setCurrentIndex(-1);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
    }
}

// Checks the fields once more, since the red label only shows a problem and does not block the
// button.
void ProfileDialog::apply() {
    if (refuseProblem()) return;
    // Hands the store the field values together with the file they came from and what it held,
    // then closes the dialog as accepted.
    store_.use(fieldValues(), sourceName_, sourceValues_);
    accept();
}

} // namespace dotwerk
