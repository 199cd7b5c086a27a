#include "platform/rgb/RgbSource.h"

#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "platform/Paths.h"
#include "platform/QtPicture.h"

#include <QFileInfo>

namespace dotwerk {

namespace {

enum class Kind { Picture, RgbData, Unknown };

Kind kindOf(const QString& path) {
    const QString name = path.toLower();
    for (const char* ending : {".bmp", ".jpg", ".jpeg", ".png", ".gif", ".ico"})
        if (name.endsWith(QLatin1String(ending))) return Kind::Picture;
    if (name.endsWith(QLatin1String(".rg8")) || name.endsWith(QLatin1String(".rg5"))) return Kind::RgbData;
    return Kind::Unknown;
}

} // namespace

bool isRgbSourcePath(const QString& path) {
    return kindOf(path) != Kind::Unknown;
}

RgbSource loadRgbSource(const QString& path) {
    return loadRgbSource(toPath(path));
}

RgbSource loadRgbSource(const std::filesystem::path& path) {
    // Only the ending is looked at, which is plain ASCII in every name that has one of ours.
    switch (kindOf(QString::fromLatin1(path.extension().c_str()))) {
    case Kind::Picture:
        return {loadPictureFile(path), std::nullopt};
    case Kind::RgbData: {
        RgbFileContent content = readRgbFile(path);
        return {std::move(content.picture), std::move(content.comment)};
    }
    case Kind::Unknown:
        break;
    }
    throw DotwerkError("Cannot open " + displayPath(path.filename()) +
                       ": pictures are read from .jpg, .jpeg, .bmp, .png, .ico, .gif, .rg8 and .rg5 files.");
}

} // namespace dotwerk
