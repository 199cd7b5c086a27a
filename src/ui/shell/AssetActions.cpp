// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/AssetActions.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/Text.h"
#include "platform/Paths.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Utilities.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

namespace dotwerk {

namespace {

// Returns the folder stored under the key, or startFolder when none is stored.
QString lastFolder(const char* key) {
    const std::string folder = appSettings().readText(key, "");
    return folder.empty() ? startFolder() : QString::fromStdString(folder);
}

// Stores the file's absolute folder, not the file itself.
void rememberFolder(const char* key, const QString& file) {
    appSettings().writeText(key, QFileInfo(file).absolutePath().toStdString());
}

// Asks where the window's own source goes and saves it there; the path, or nothing.
QString saveWindowSource(const AssetExport& asset, QWidget* window, const QString& folder) {
    FileRequest request;
    request.caption = QStringLiteral("Save the asset's source");
    request.folder = folder;
    request.filters = {asset.sourceFilter};
    request.proposedName = asset.proposedSourceName;
    const QString path = chooseFile(window, request);
    if (path.isEmpty()) return {};
    // The absolute path is returned only when saveSource reports success; a failed save gives
    // nothing, like a cancel.
    return asset.saveSource(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

// True when the options already contain an "input" entry.
bool hasInput(const AssetOptions& options) {
    return optionValue(options, "input").has_value();
}

} // namespace

void showStatus(QWidget* from, const QString& text) {
    // A status message appears only when the widget's top window is a QMainWindow; a null widget
    // or any other window shows nothing.
    if (auto* main = qobject_cast<QMainWindow*>(from ? from->window() : nullptr)) main->statusBar()->showMessage(text);
}

// The asset is taken by value, so the "input" entry added below does not reach the caller's copy.
// When input is missing, the window's source is saved first and put at the front of the options,
// so the command line names it.
QString copyAssetCommandLine(AssetExport asset, QWidget* window) {
    if (!hasInput(asset.options)) {
        const QString source = saveWindowSource(asset, window, lastFolder("assetSourceFolder"));
        if (source.isEmpty()) return {};
        rememberFolder("assetSourceFolder", source);
        asset.options.insert(asset.options.begin(), {"input", source.toStdString()});
    }
    const QString line = QString::fromStdString(assetCommandLine(asset.command, asset.options));
    QGuiApplication::clipboard()->setText(line);
    showStatus(window, QStringLiteral("Copied: ") + line);
    return line;
}

// The manifest is chosen first; when the asset has no input, the source dialog then opens in the
// manifest's folder. Unlike the command-line path, that source folder is not remembered.
QString addAssetToManifest(AssetExport asset, QWidget* window) {
    FileRequest request;
    request.caption = QStringLiteral("Add to dotwerk.ini");
    request.folder = lastFolder("assetManifestFolder");
    request.filters = {QStringLiteral("Manifest (*.ini)")};
    request.proposedName = QStringLiteral("dotwerk.ini");
    // The file is updated, not replaced: no question about an existing one.
    request.confirmOverwrite = false;
    const QString manifest = chooseFile(window, request);
    if (manifest.isEmpty()) return {};
    rememberFolder("assetManifestFolder", manifest);
    const QString folder = QFileInfo(manifest).absolutePath();
    if (!hasInput(asset.options)) {
        const QString source = saveWindowSource(asset, window, folder);
        if (source.isEmpty()) return {};
        asset.options.insert(asset.options.begin(), {"input", source.toStdString()});
    }
    try {
        const auto path = toPath(manifest);
        std::string text;
        // A manifest that does not exist yet starts from empty text. An existing one is read up to
        // 16 MiB, and a failed read throws.
        if (QFileInfo::exists(manifest)) {
            const auto old = readFileText(path, 16u * 1024u * 1024u);
            if (!old) throw DotwerkError("Cannot read " + displayPath(path));
            text = *old;
        }
        // The section name comes from the asset's name checked against the manifest's current
        // text.
        const std::string name = uniqueManifestName(text, asset.kind, asset.name.toStdString());
        // The manifest's folder and the path-key test are passed along for the options whose keys
        // name paths.
        const AssetOptions options = optionsForManifest(asset.options, toPath(folder), &isAssetPathKey);
        writeFileAtomically(path, putManifestSection(text, asset.kind, name, options));
        // Example status: an asset of kind "rgb" named "logo" gives "[rgb:logo] written to"
        // followed by the manifest path.
        showStatus(window, QStringLiteral("[%1:%2] written to %3")
                               .arg(QString::fromLatin1(asset.kind), QString::fromStdString(name), manifest));
    } catch (const DotwerkError& e) {
        // A failure is shown and gives an empty result, as a cancel does, even when the source
        // file was already saved above.
        showError(QString::fromStdString(e.what()));
        return {};
    }
    return manifest;
}

} // namespace dotwerk
