// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/OutputProfile.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QsciScintilla;

namespace dotwerk {

class DropDownComboBox;

// "Konfiguracja danych wyjściowych": shows and edits the active output profile, loads and saves
// profile files, and holds the switch for the national characters file.
class ProfileDialog : public QDialog {
    Q_OBJECT
public:
    // loadByName loads the named profile into the active profile (and the main window's quick settings).
    ProfileDialog(OutputProfile& activeProfile, std::function<void(const QString&)> loadByName,
                  QWidget* parent = nullptr);

    QComboBox* profileList() const;
    void refillProfileList();       // the list anew from the profile folder, no selection
    void loadSelectedByName();      // load by name with this dialog's list
    void dialogToProfile();
    void profileToDialog();
    void openProfile();             // "Otwórz plik profilu"
    void saveProfileFile();         // "Zapisz plik profilu"
    void apply();                   // "Apply"

protected:
    void showEvent(QShowEvent* event) override;

private:
    OutputProfile& profile_;
    std::function<void(const QString&)> loadByName_;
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
};

} // namespace dotwerk
