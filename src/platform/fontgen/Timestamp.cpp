/*
 * Builds the timestamp for generated files: the current time, or the moment SOURCE_DATE_EPOCH
 * names in UTC, shown as the system locale's short date and HH:mm:ss, then converted by toCp1250.
 */
#include "platform/fontgen/Timestamp.h"

#include "platform/TextCodec.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <cstdlib>
#include <cstring>

namespace dotwerk {

std::string generationTimestamp() {
    QDateTime when = QDateTime::currentDateTime();
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        // Only a value that strtoll reads to its end counts: "12x" leaves the current time in
        // place.
        if (end && *end == '\0') when = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    }
    const QLocale locale = QLocale::system();
    const QString text = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         when.time().toString(QStringLiteral("HH:mm:ss"));
    return toCp1250(text);
}

} // namespace dotwerk
