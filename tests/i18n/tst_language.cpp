// Which language the program speaks: the system's first UI language decides unless the
// user chose one, and the choice survives in the user's configuration folder.
#include "i18n/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using vesk::i18n::ChosenLanguage;
using vesk::i18n::Language;
using vesk::i18n::LanguageChoice;

class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Before the first QSettings, which fixes the folder for the process.
        QVERIFY(config_.isValid());
        // Pointing the configuration folder at config_ keeps every choice this run saves out of
        // the user's own folder. It also lets later cases find the file at vesk/vesk.conf under
        // config_.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }

    // Only the first entry decides, and only when its language part is exactly "en". So
    // "en_GB.UTF-8" counts, "eng-XX" does not, and "de-DE" ahead of "en-US" gives Japanese.
    // Everything else, including "C", "POSIX" and an empty list, falls to Japanese.
    void onlyAFirstEnglishMeansEnglish_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<Language>("expected");
        QTest::newRow("English, US") << QStringList{"en-US"} << Language::English;
        QTest::newRow("English, bare") << QStringList{"en"} << Language::English;
        QTest::newRow("English, POSIX spelling") << QStringList{"en_GB.UTF-8"} << Language::English;
        QTest::newRow("English before Japanese") << QStringList{"en-GB", "ja"} << Language::English;
        QTest::newRow("English second") << QStringList{"de-DE", "en-US"} << Language::Japanese;
        QTest::newRow("Japanese") << QStringList{"ja-JP"} << Language::Japanese;
        QTest::newRow("C") << QStringList{"C"} << Language::Japanese;
        QTest::newRow("POSIX") << QStringList{"POSIX"} << Language::Japanese;
        QTest::newRow("none") << QStringList{} << Language::Japanese;
        QTest::newRow("starts like English") << QStringList{"eng-XX"} << Language::Japanese;
    }

    void onlyAFirstEnglishMeansEnglish()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(Language, expected);
        QCOMPARE(vesk::i18n::SystemLanguage(uiLanguages), expected);
        // Each row goes through both entry points, so a System choice must give exactly what
        // SystemLanguage gives for the same list.
        QCOMPARE(ChosenLanguage(LanguageChoice::System, uiLanguages), expected);
    }

    // An explicit choice wins whatever the list says, even over the "C" that on its own would mean
    // Japanese.
    void aChoiceOverridesTheSystem()
    {
        QCOMPARE(ChosenLanguage(LanguageChoice::Japanese, {"en-US"}), Language::Japanese);
        QCOMPARE(ChosenLanguage(LanguageChoice::English, {"ja-JP"}), Language::English);
        QCOMPARE(ChosenLanguage(LanguageChoice::English, {"C"}), Language::English);
    }

    void theChoiceIsKeptForTheUser()
    {
        // Passes only while nothing has been saved yet in config_, which holds because this is the
        // first case that saves. Saving System last leaves the choice as it was at the start.
        QCOMPARE(vesk::i18n::SavedLanguageChoice(), LanguageChoice::System);
        for (LanguageChoice choice :
             {LanguageChoice::English, LanguageChoice::Japanese, LanguageChoice::System}) {
            QVERIFY(vesk::i18n::SaveLanguageChoice(choice));
            QCOMPARE(vesk::i18n::SavedLanguageChoice(), choice);
        }
        // In the configuration folder, not beside the program or in its data folder.
        QVERIFY(QFile::exists(config_.filePath(QStringLiteral("vesk/vesk.conf"))));
        // With an organization name set, QSettings' default location would gain a folder level for
        // it, and the file would no longer be where the check above looks.
        QVERIFY(QCoreApplication::organizationName().isEmpty());
    }

    void anUnknownChoiceReadsAsSystem()
    {
        // Saving English first makes sure the file exists. Truncating it then leaves only the
        // unknown value, which must read back as System rather than as the English saved before.
        QVERIFY(vesk::i18n::SaveLanguageChoice(LanguageChoice::English));
        QFile file(config_.filePath(QStringLiteral("vesk/vesk.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nlanguage=klingon\n");
        file.close();
        QCOMPARE(vesk::i18n::SavedLanguageChoice(), LanguageChoice::System);
    }

private:
    // Removed with its contents when the test object is destroyed at the end of the run.
    QTemporaryDir config_;
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
