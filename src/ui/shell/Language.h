// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace dotwerk {

// The windows speak Polish or English: DOTWERK_LANG=pl|en when set, else the choice kept in the
// settings ("Language": pl, en, or empty for the system's), else the system's locale (Polish for pl,
// English for anything else).
QString chosenLanguage();

// The choice kept in the settings: "pl", "en", or empty (the system's). Taken at the next start.
QString keptLanguage();
bool keepLanguage(const QString& language);

// Installs the program's translation and Qt's own (file dialogs, message box buttons, text field menus)
// for the language; gives false when Qt's own is not installed (the Debian package
// qt6-translations-l10n), in which case Qt's dialogs stay English. An empty language takes both away:
// the texts as the sources have them.
bool installTranslations(const QString& language);

} // namespace dotwerk
