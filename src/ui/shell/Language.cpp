// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/Language.h"

#include "core/shell/SettingsStore.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

namespace dotwerk {

namespace {

// The key in the program's settings under which the user's choice of language is kept.
constexpr const char* kSetting = "Language";

// After trimming and lowercasing, only "pl" and "en" are accepted, so " PL " gives "pl"; anything
// else gives an empty string, which means no choice.
QString known(const QString& language) {
    const QString l = language.trimmed().toLower();
    return l == QLatin1String("pl") || l == QLatin1String("en") ? l : QString();
}

} // namespace

QString keptLanguage() {
    return known(QString::fromStdString(appSettings().readText(kSetting, "")));
}

// An unknown language is written as an empty text, which clears any kept choice.
bool keepLanguage(const QString& language) {
    return appSettings().writeText(kSetting, known(language).toStdString());
}

// The language comes from the first source that names a known one: the DOTWERK_LANG environment
// variable, then the kept setting, then the system locale. With DOTWERK_LANG=de and nothing kept,
// a Polish system gives "pl" and any other system gives "en".
QString chosenLanguage() {
    if (const char* asked = std::getenv("DOTWERK_LANG"); asked && *asked) {
        const QString language = known(QString::fromLocal8Bit(asked));
        if (!language.isEmpty()) return language;
    }
    const QString kept = keptLanguage();
    if (!kept.isEmpty()) return kept;
    return QLocale::system().language() == QLocale::Polish ? QStringLiteral("pl") : QStringLiteral("en");
}

bool installTranslations(const QString& language) {
    // One of each, replaced when called again (the tests switch between the languages).
    static QTranslator* ours = nullptr;
    static QTranslator* qts = nullptr;
    for (QTranslator** t : {&ours, &qts}) {
        if (*t) {
            // Each translator is removed from the application before it is deleted, so the
            // application never holds a deleted translator.
            QCoreApplication::removeTranslator(*t);
            delete *t;
            *t = nullptr;
        }
    }
    if (language.isEmpty()) return true; // the texts as the sources have them
    ours = new QTranslator;
    if (ours->load(QStringLiteral(":/translations/dotwerk_%1.qm").arg(language)))
        QCoreApplication::installTranslator(ours);
    // The result does not depend on loading the program's own file; for "pl" it is false only when
    // Qt's translation file is not found in Qt's translations path.
    if (language == QLatin1String("en")) return true; // Qt's own texts are English
    qts = new QTranslator;
    const bool found = qts->load(QStringLiteral("qt_%1").arg(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found) QCoreApplication::installTranslator(qts);
    return found;
}

} // namespace dotwerk
