#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace vesk::i18n {

namespace {

constexpr auto LanguageKey = "language";

// Named here rather than on the application: setting an organisation name on the
// application would move the per-user data folder, where installed copies keep sessions.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vesk"),
                     QStringLiteral("vesk"));
}

QString choiceName(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::Japanese:
        return QStringLiteral("ja");
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::System:
        break;
    }
    return QStringLiteral("system");
}

bool install(QCoreApplication& app, const QString& file, const QString& folder)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(file, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

Language SystemLanguage(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return Language::Japanese;
    // "en", "en-US", "en_GB.UTF-8": the language is what comes before the first separator.
    const QString& first = uiLanguages.first();
    qsizetype end = 0;
    while (end < first.size() && first[end].isLetter())
        ++end;
    return first.left(end).compare(u"en", Qt::CaseInsensitive) == 0 ? Language::English
                                                                    : Language::Japanese;
}

Language ChosenLanguage(LanguageChoice choice, const QStringList& uiLanguages)
{
    switch (choice) {
    case LanguageChoice::Japanese:
        return Language::Japanese;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::System:
        break;
    }
    return SystemLanguage(uiLanguages);
}

LanguageChoice SavedLanguageChoice()
{
    const QString saved = userSettings().value(QLatin1String(LanguageKey)).toString();
    for (LanguageChoice choice : {LanguageChoice::Japanese, LanguageChoice::English}) {
        if (saved == choiceName(choice))
            return choice;
    }
    return LanguageChoice::System;
}

bool SaveLanguageChoice(LanguageChoice choice)
{
    QSettings settings = userSettings();
    settings.setValue(QLatin1String(LanguageKey), choiceName(choice));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool InstallTranslators(QCoreApplication& app, Language language)
{
    // The calendar's month and day names come from the locale, not from a translation.
    const QLocale::Language wanted =
        language == Language::English ? QLocale::English : QLocale::Japanese;
    if (QLocale::system().language() != wanted)
        QLocale::setDefault(language == Language::English
                                ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::Japanese, QLocale::Japan));
    if (language == Language::English)
        return install(app, QStringLiteral("vesk_en"), QStringLiteral(":/vesk/i18n"));
    // Qt's texts are English as written, so only Japanese needs Qt's own catalogue.
    return install(app, QStringLiteral("qtbase_ja"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

Language SetUpLanguage(QCoreApplication& app)
{
    const Language language =
        ChosenLanguage(SavedLanguageChoice(), QLocale::system().uiLanguages());
    InstallTranslators(app, language);
    return language;
}

} // namespace vesk::i18n
