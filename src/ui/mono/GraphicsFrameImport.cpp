// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics tab's way in for pictures: "Open" and dropped files lead to the "Picture preview"
// window, whose "OK" hands the result back through setPicture.

#include "core/mono/Packing.h"
#include "core/shell/Error.h"
#include "core/shell/Text.h"
#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/MonoPreviewWindow.h"
#include "ui/shell/DroppedFile.h"
#include "ui/shell/FormStorage.h"

#include <QScrollArea>
#include "ui/shell/Utilities.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QSignalBlocker>

namespace dotwerk {

MonoPreviewWindow* GraphicsFrame::openPicturePreview(const QString& file) {
    // The target is the size fields as integers; a field that is no number, or a size the tab
    // cannot hold, is said and nothing opens.
    const QString widthText = width_->currentText(), heightText = height_->currentText();
    const auto w = parseInt32(widthText.toStdString());
    const auto h = parseInt32(heightText.toStdString());
    if (!w || !h) {
        showError(QStringLiteral("'%1' is not a valid integer value").arg(!w ? widthText : heightText));
        return nullptr;
    }
    try {
        checkPictureSize(*w, *h);
    } catch (const DotwerkError& e) {
        showError(QString::fromStdString(e.what()));
        return nullptr;
    }
    delete picturePreview_.data();
    const MonoAsset last = importSettings();
    auto* window = new MonoPreviewWindow(*w, *h, this->window(), this, last.level, last.dither);
    picturePreview_ = window;
    window->onAccepted = [this](const PicturePreview::HandBack& back) {
        // A file is kept as the source with the settings it was taken with; a capture or a paste is
        // a picture of the window only.
        try {
            if (!back.path.empty())
                setImported(back.source, QString::fromStdString(back.path), back.settings);
            else
                setPicture(back.result);
        } catch (const DotwerkError& e) {
            showError(QString::fromStdString(e.what()));
        }
    };
    window->onConversion = [this](std::uint32_t level, DitherMethod dither) { rememberConversion(level, dither); };
    connect(window, &QDialog::finished, window, &QObject::deleteLater);
    FormStorage::placeBeside(window, gridArea_);
    window->show();
    if (!file.isEmpty()) window->openFile(file);
    return window;
}

MonoPreviewWindow* GraphicsFrame::picturePreview() const {
    return picturePreview_.data();
}

void GraphicsFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void GraphicsFrame::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    openPicturePreview(file);
}

} // namespace dotwerk
