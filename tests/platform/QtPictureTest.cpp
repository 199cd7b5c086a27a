// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shell/Error.h"
#include "platform/QtPicture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace dotwerk;

// Format_RGB16 keeps only the top bits of each channel, so rgb(1, 2, 3) comes back black. Every
// other format must give back the whole picture.
TEST(QtPicture, ConversionsKeepEveryColourWhateverTheImageFormat) {
    Picture p(3, 2);
    p.setPixel(0, 0, rgb(1, 2, 3));
    p.setPixel(2, 1, rgb(255, 0, 128));
    const QImage image = toQImage(p);
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                              QImage::Format_BGR888, QImage::Format_RGB16})
        if (format == QImage::Format_RGB16)
            EXPECT_EQ(fromQImage(image.convertToFormat(format)).pixel(0, 0), kBlack) << "5-6-5 drops the low bits";
        else
            EXPECT_EQ(fromQImage(image.convertToFormat(format)), p) << format;
}

// Each picture saved as BMP and as PNG must load back equal. Bytes that are no picture and a path
// with no file must both raise DotwerkError.
TEST(QtPicture, FilesRoundTripAndBadFilesGiveAClearError) {
    test::TempFolder dir;
    Picture p(5, 4, kBlack);
    p.setPixel(4, 3, rgb(10, 200, 30));
    const QString bmp = QString::fromStdString(dir.file("p.bmp").string());
    const QString png = QString::fromStdString(dir.file("p.png").string());
    savePictureBmp(p, bmp);
    savePicturePng(p, png);
    EXPECT_EQ(loadPictureFile(bmp), p);
    EXPECT_EQ(loadPictureFile(png), p);

    test::writeBytes(dir.file("bad.png"), "not a picture at all");
    EXPECT_THROW(loadPictureFile(QString::fromStdString(dir.file("bad.png").string())), DotwerkError);
    EXPECT_THROW(loadPictureFile(QString::fromStdString(dir.file("missing.png").string())), DotwerkError);
}
