// The graphics tab's way in for pictures: "Open" and dropped files lead to the "Picture preview"
// window, whose "OK" hands the result back through setPicture.

#include "ui/mono/GraphicsFrame.h"
#include "ui/mono/MonoPreviewWindow.h"
#include "ui/shell/DroppedFile.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QSignalBlocker>

namespace dotwerk {

MonoPreviewWindow* GraphicsFrame::openPicturePreview(const QString& file) {
    delete picturePreview_.data();
    // A size text that is no number gives an empty target; the window still opens.
    const int w = width_->currentText().trimmed().toInt();
    const int h = height_->currentText().trimmed().toInt();
    auto* window = new MonoPreviewWindow(w, h, this->window(), this);
    picturePreview_ = window;
    window->onAccepted = [this](const Picture& picture) { setPicture(picture); };
    window->onTargetSize = [this](int width, int height) {
        // The texts only: no new picture is started and nothing is stored.
        const QSignalBlocker blockWidth(width_);
        const QSignalBlocker blockHeight(height_);
        width_->setEditText(QString::number(width));
        height_->setEditText(QString::number(height));
    };
    connect(window, &QDialog::finished, window, &QObject::deleteLater);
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
