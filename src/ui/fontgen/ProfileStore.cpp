// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fontgen/ProfileStore.h"

#include "platform/Paths.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QStringListModel>

namespace dotwerk {

// The snapshot of what the file holds starts as storedForm of the values passed in, so
// activeEdited() is false straight after construction even though no file name is set yet. The
// model is a Qt child of the store and is deleted with it.
ProfileStore::ProfileStore(OutputProfile& active, QObject* parent)
    : QObject(parent), active_(active), activeFileValues_(storedForm(active)), model_(new QStringListModel(this)) {}

void ProfileStore::refresh() {
    QStringList names;
    for (const auto& name : listProfiles(toPath(profileFolder()))) names << QString::fromStdString(name);
    // The model is reset only when the folder's names differ from what it shows, so lists joined
    // through keepChoiceByName are not reset, and do not lose their choice, on a refresh that
    // finds nothing new.
    if (names != model_->stringList()) model_->setStringList(names);
}

// With no file snapshot the values count as edited. Otherwise both sides go through storedForm, so
// only what storedForm keeps can make them differ.
bool ProfileStore::activeEdited() const { return !activeFileValues_ || storedForm(active_) != *activeFileValues_; }

OutputProfile ProfileStore::read(const QString& name) const { return loadProfile(toPath(profileFolder() + name)); }

void ProfileStore::use(const OutputProfile& values, const QString& name, const std::optional<OutputProfile>& fileValues) {
    active_ = values;
    activeName_ = name;
    activeFileValues_ = fileValues;
    emit valuesReplaced();
    emit activeChanged();
}

void ProfileStore::useFile(const QString& name) {
    // An empty or missing name still reads values and puts them in use, but with no name and no
    // file snapshot, so activeEdited() then reports true.
    const OutputProfile values = read(name);
    // A name that names no file (nothing chosen) gives the missing-key values, which no file holds.
    const bool exists = !name.isEmpty() && QFileInfo::exists(profileFolder() + name);
    use(values, exists ? name : QString(), exists ? std::optional<OutputProfile>(values) : std::nullopt);
}

QString ProfileStore::save(const QString& path, const OutputProfile& values) {
    // Written first: if saveProfile throws, the list, the name and the file snapshot are left as
    // they were.
    saveProfile(toPath(path), values);
    const QFileInfo file(path);
    const bool inFolder = QDir(file.absolutePath()) == QDir(profileFolder());
    const QString name = inFolder ? file.fileName() : QString();
    refresh();
    if (!name.isEmpty() && name == activeName_) {
        // Read back from disk rather than taken from `values`, so the snapshot is what the file
        // really holds. Saving a file outside the folder, or another folder file, leaves the
        // profile in use untouched.
        activeFileValues_ = loadProfile(toPath(path));
        emit activeChanged();
    }
    return name;
}

void ProfileStore::rename(const QString& from, const QString& to) {
    renameProfile(toPath(profileFolder()), from.toStdString(), to.toStdString());
    // The model and listeners are updated only after the file operation; a throw from
    // renameProfile skips every step below.
    if (activeName_ == from) activeName_ = to;
    refresh();
    emit renamed(from, to);
    emit activeChanged();
}

void ProfileStore::remove(const QString& name) {
    deleteProfile(toPath(profileFolder()), name.toStdString());
    if (activeName_ == name) {
        // Only the link to the file goes; active_ keeps its values, which now count as edited.
        activeName_.clear();
        activeFileValues_.reset();
    }
    refresh();
    emit removed(name);
    emit activeChanged();
}

void ProfileStore::keepChoiceByName(QComboBox* list) {
    // Shared by both lambdas: the text chosen before a reset is found again by name after it. A
    // name that is gone gives findText -1, so nothing is chosen. The list is the context object,
    // so both connections end with it.
    auto chosen = std::make_shared<QString>();
    QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, list, [list, chosen] {
        *chosen = list->currentIndex() >= 0 ? list->currentText() : QString();
    });
    connect(model, &QAbstractItemModel::modelReset, list,
            [list, chosen] { list->setCurrentIndex(chosen->isEmpty() ? -1 : list->findText(*chosen)); });
}

} // namespace dotwerk
