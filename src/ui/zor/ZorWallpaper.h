// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace dotwerk {

// The backdrop of the ZOR's editing area: a picture stretched over the whole area, or plain when the
// wallpaper is switched off. The editing grid sits on it.
class ZorWallpaper : public QWidget {
    Q_OBJECT
  public:
    explicit ZorWallpaper(QWidget* parent = nullptr);
    void setPictureVisible(bool visible);
    bool pictureVisible() const { return visible_; }
    // False (picture unchanged) when the file is no readable picture.
    bool loadPicture(const QString& path);
    const QImage& picture() const { return picture_; }

    // The program's own backdrop: a soft gradient with a faint dot raster.
    static QImage builtInPicture();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    bool visible_ = true;
};

} // namespace dotwerk
