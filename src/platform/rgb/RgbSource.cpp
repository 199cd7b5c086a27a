// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rgb/RgbSource.h"

#include "core/shell/Error.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"

namespace dotwerk {

bool isRgbSourcePath(const QString& path) {
    return rgbInputKind(path.toStdString()) != RgbInputKind::Unknown;
}

RgbSource loadRgbSource(const QString& path) {
    return loadRgbSource(toPath(path));
}

RgbSource loadRgbSource(const std::filesystem::path& path) {
    // Only the ending is looked at, which is plain ASCII in every name that has one of ours.
    switch (rgbInputKind(path.extension().native())) {
    case RgbInputKind::Picture:
        return {loadPictureFile(path), std::nullopt};
    case RgbInputKind::RgbData: {
        RgbFileContent content = readRgbFile(path);
        return {std::move(content.picture), std::move(content.comment)};
    }
    case RgbInputKind::Unknown:
        break;
    }
    throw DotwerkError(unknownRgbInputMessage(path));
}

} // namespace dotwerk
