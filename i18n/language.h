#pragma once

#include <QStringList>

class QCoreApplication;

namespace vesk::i18n {

// The program is written in Japanese and speaks English only to those who read English
// first. Everyone else, whatever their locale (C and POSIX included), gets the Japanese it
// was written in, with Qt's own dialogs in Japanese too.
enum class Language { Japanese, English };

// What the user picked under その他 › 言語 / Language; System follows the desktop.
enum class LanguageChoice { System, Japanese, English };

// English when the first of the user's UI languages (QLocale::system().uiLanguages(),
// which follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG) is English; Japanese otherwise.
Language SystemLanguage(const QStringList& uiLanguages);
Language ChosenLanguage(LanguageChoice choice, const QStringList& uiLanguages);

// The choice is the user's, not the session's: it lives in the user's configuration
// folder (vesk/vesk.conf there), so every session folder and every copy of the program
// share it. An unreadable or unknown value reads as System.
LanguageChoice SavedLanguageChoice();
// False when the choice could not be written.
bool SaveLanguageChoice(LanguageChoice choice);

// Makes the application speak `language` from now on: the program's English texts, or
// Qt's own Japanese ones (file dialogs, message-box buttons, context menus, the calendar's
// month names). Called before the first window is built; a translation that cannot be
// loaded leaves the texts as written. Returns false in that case.
bool InstallTranslators(QCoreApplication& app, Language language);

// SavedLanguageChoice and the system's UI languages decide; the translators follow.
Language SetUpLanguage(QCoreApplication& app);

} // namespace vesk::i18n
