// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontgen/OutputProfile.h"

#include <QObject>
#include <QString>

#include <optional>

class QComboBox;
class QStringListModel;

namespace dotwerk {

// The profile in use and the list of profile files, shared by the main window's list and the
// profile dialog's: one model, refreshed whenever a profile file is saved, renamed or deleted here.
// The profile in use knows the file its values came from and what that file holds, so that values
// never saved are not dropped without a question.
class ProfileStore : public QObject {
    Q_OBJECT
  public:
    // `active` is the profile the generator reads; it lives as long as the store.
    explicit ProfileStore(OutputProfile& active, QObject* parent = nullptr);

    QStringListModel* model() const { return model_; }
    // The file names of the profile folder anew; every list showing the model keeps its choice by name.
    void refresh();

    const OutputProfile& active() const { return active_; }
    OutputProfile& activeValues() { return active_; } // changed in place by the quick settings
    // The file the values in use came from (empty when none, or when it was deleted since).
    const QString& activeName() const { return activeName_; }
    // What that file holds, as far as this program knows; none when no file holds the values.
    const std::optional<OutputProfile>& activeFileValues() const { return activeFileValues_; }
    // The values in use are not what their file holds: choosing another profile would drop them.
    bool activeEdited() const;

    // Reads a profile of the folder (missing-key values for a missing file).
    OutputProfile read(const QString& name) const;
    // Makes the values the ones in use, coming from the named file (which holds fileValues).
    void use(const OutputProfile& values, const QString& name, const std::optional<OutputProfile>& fileValues);
    // Loads the named file of the folder into the profile in use.
    void useFile(const QString& name);
    // Writes a profile file (any folder) and refreshes the list; the file name when it is one of the
    // profile folder, else empty. Throws DotwerkError.
    QString save(const QString& path, const OutputProfile& values);
    // Rename and delete in the profile folder; throw DotwerkError. The profile in use follows a rename;
    // after a delete its values stay in use, held by no file.
    void rename(const QString& from, const QString& to);
    void remove(const QString& name);

    // Lets a list showing the model keep its choice, by name, across refreshes.
    static void keepChoiceByName(QComboBox* list);

  signals:
    // The values in use, or the file they count as coming from, changed.
    void activeChanged();
    // Other values are in use: loaded from a file or applied in the dialog.
    void valuesReplaced();
    void renamed(const QString& from, const QString& to);
    void removed(const QString& name);

  private:
    OutputProfile& active_;
    QString activeName_;
    std::optional<OutputProfile> activeFileValues_;
    QStringListModel* model_;
};

} // namespace dotwerk
