// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/OutputProfile.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QsciScintilla;

namespace dotwerk {

class DropDownComboBox;
class ProfileStore;

// "Konfiguracja danych wyjściowych": shows the profile in use and edits a copy of it; the profile
// in use changes only with "Apply" (Cancel, Escape and the close box leave it). Loads, saves,
// renames and deletes profile files, and holds the switch for the national characters file.
class ProfileDialog : public QDialog {
    Q_OBJECT
public:
    ProfileDialog(ProfileStore& store, QWidget* parent = nullptr);

    QComboBox* profileList() const;
    // The profile in use into the fields, its file chosen in the list.
    void showInUse();
    OutputProfile fieldValues() const;
    void setFieldValues(const OutputProfile& profile);
    // The fields hold values that the file they came from does not (or no file holds them).
    bool fieldsEdited() const;
    void openProfile();             // "Otwórz plik profilu"
    void saveProfileFile();         // "Zapisz plik profilu"
    void renameProfileFile();       // "Zmień nazwę pliku profilu"
    void deleteProfileFile();       // "Usuń plik profilu"
    void apply();                   // "Apply"
    // What keeps the fields from making C text that compiles, or none; Apply and Save refuse it.
    std::optional<std::string> problem() const;

private:
    void showProblem();
    bool refuseProblem(); // true (after the error box) when the fields hold a problem

    ProfileStore& store_;
    // The file whose values the fields were last given (empty when none) and what it held.
    QString sourceName_;
    std::optional<OutputProfile> sourceValues_;
    DropDownComboBox* profiles_ = nullptr;
    QComboBox* heightMode_ = nullptr;
    QComboBox* widthMode_ = nullptr;
    QLineEdit* interspace_ = nullptr;
    QLineEdit* space_ = nullptr;
    QLineEdit* bitmaps_ = nullptr;
    QLineEdit* charInfo_ = nullptr;
    QLineEdit* fontInfo_ = nullptr;
    QLineEdit* type8_ = nullptr;
    QLineEdit* type16_ = nullptr;
    QsciScintilla* includes_ = nullptr;
    QCheckBox* nationalChars_ = nullptr;
    QLabel* problem_ = nullptr;
};

} // namespace dotwerk
