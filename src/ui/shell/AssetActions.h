// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/shell/AssetOptions.h"

#include <QString>

#include <functional>

class QWidget;

namespace dotwerk {

// "Copy command line" and "Add to dotwerk.ini" of the output tabs: the description a tab shows,
// as the command that makes the same bytes and as a section of a firmware project's manifest.
struct AssetExport {
    const char* kind = "";        // the manifest's KIND ("mono", "rgb", "zor")
    const char* command = "";     // the command ("mono", "rgb", "zor export")
    QString name;                 // the section's NAME
    AssetOptions options;         // with absolute paths; "input" missing while the source is in the window only
    QString proposedSourceName;   // the file name proposed for that source ("logo.png")
    QString sourceFilter = QStringLiteral("PNG (*.png)");
    // Saves the source that exists in the window only to the path; false after a message.
    std::function<bool(const QString& path)> saveSource;
};

// Puts the command line on the clipboard (after saving the window's own source where the user says);
// returns it, or nothing when the user cancelled. `window` parents the dialogs and shows the status.
QString copyAssetCommandLine(AssetExport asset, QWidget* window);
// Asks for the manifest, saves the window's own source beside it (asking where), and adds or
// updates the section [KIND:NAME] with paths relative to the manifest. Returns the manifest's path,
// or nothing when the user cancelled or a message was shown.
QString addAssetToManifest(AssetExport asset, QWidget* window);

// A message in the main window's status bar (the window holding `from`), kept until the next one.
void showStatus(QWidget* from, const QString& text);

} // namespace dotwerk
