// The house rules through the session, against real files in temporary folders: start-up
// reads veskrule.ini (and refuses a value it cannot read, naming the key), saving rules
// rebuilds the night in place or writes nothing, 新規開始 keeps the group's rules but not the
// night's chips, and every other road that rebuilds the night keeps the rules it was
// settled under, so what is shown is what the next start shows.
#include "../table_view.h"
#include "app/session.h"
#include "app/settle_up.h"
#include "formats/house_rules_file.h"
#include "store/session_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace Qt::StringLiterals;

// Registers HouseRules with QVariant so the data-driven tests can hold it in a column and QFETCH
// it back.
Q_DECLARE_METATYPE(HouseRules)

namespace {

// scoreFile begins every score file with this row, so scoreFile(0) is this single line.
const QByteArray NewScoresBytes = "0,0,0,0,0,0,0\r\n";

QByteArray settingsBytes(const QString& rate = u"50"_s)
{
    // Builds one CRLF-ended CSV row in which the rate is the seventh field and every other field
    // is fixed; saveHouseRules_refused passes 100000 here to push a total past 32 bits.
    return (u"\"東\",\"南\",\"西\",\"北\",\"\",\"\",\""_s + rate +
            u"\",\"25000\",\"500\",\"250\",\"0\"\r\n"_s)
        .toUtf8();
}

// Four of five players each hanchan, adding up to 100000, with a tied first, a tied
// second and a player below zero: the house rules change every one of them.
QByteArray scoreFile(int hanchans, const Scores& only = {})
{
    // Rows cycle through these by (k - 1) % 4, so hanchan 5 repeats hanchan 1 and scoreFile(6)
    // ends on patterns 0 and 1.
    static const QList<Scores> patterns = {
        {35000, 35000, 20000, 10000, 999, 999},
        {999, 25000, 25000, 29600, 20400, 999},
        {-1200, 999, 56800, 999, 30000, 14400},
        {41300, 32500, 999, 27400, -1200, 999},
    };
    QByteArray bytes = NewScoresBytes;
    for (int k = 1; k <= hanchans; ++k) {
        // Comparing with an empty Scores lets a caller who passes nothing fall back to the cycle,
        // while scoreFile(7, {200000, ...}) gives seven identical rows.
        const Scores& s = only != Scores{} ? only : patterns[(k - 1) % patterns.size()];
        // Each row is its 1-based hanchan number followed by the scores, comma-separated.
        bytes += QByteArray::number(k);
        for (qint32 score : s)
            bytes += ',' + QByteArray::number(score);
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A missing or unopenable file reads as a null QByteArray, which is what the tests compare
    // against the null "no file" values in their data rows.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY and QCOMPARE only return from this helper, but QTest still records the failure
    // against the running test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file and folder below `root` with its bytes, sorted by name.
QStringList folderContents(const QString& root)
{
    QStringList out;
    // Hidden entries are included so nothing escapes the snapshot, and directories appear as
    // "<dir>", so a folder created at the rules path still changes the listing.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        out << QDir(root).relativeFilePath(info.filePath()) + u" = "_s +
                   QString::fromUtf8(info.isDir() ? "<dir>" : readBytes(info.filePath()));
    }
    // Sorting removes any dependence on iteration order, so two snapshots of an untouched folder
    // compare equal.
    out.sort();
    return out;
}

QStringList balances(Session& session)
{
    const test::Tables tables(session);
    QStringList out;
    // Reads row 1 of the money table, one cell per player column from 1 to PlayerCount, as shown
    // text, so comparisons cover what the user would see.
    for (int i = 1; i <= PlayerCount; ++i)
        out << tables.money().text(1, i);
    return out;
}

struct Folder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString rules() const { return HouseRulesFilePath(dir.path()); }
    void write(const QByteArray& settings, const QByteArray& scores, const QByteArray& rules = {})
    {
        // Settings and scores are always written, but the rules file only for non-null bytes: a
        // null QByteArray means no veskrule.ini, while an empty non-null array writes an empty
        // file.
        writeBytes(dir.filePath(SessionStore::settingsFileName()), settings);
        writeBytes(dir.filePath(SessionStore::scoreFileName()), scores);
        if (!rules.isNull())
            writeBytes(this->rules(), rules);
    }
};

// What a fresh start on the folder shows.
QStringList freshBalances(const QString& folder)
{
    // A second Session on the same folder rebuilds everything from disk, so matching balances show
    // that the in-memory night agrees with the files.
    Session fresh(folder);
    fresh.LoadSession();
    return balances(fresh);
}

HouseRules zeroSumRules()
{
    // Departs from the defaults in return, rounding, settle mode and tobi, so the balances it
    // yields differ from a default rebuild, which loadSession checks.
    HouseRules rules;
    rules.returnPoints = 25000;
    rules.rounding = Rounding::HalfUp;
    rules.settle = SettleMode::ZeroSum;
    rules.tobi = 500;
    return rules;
}

} // namespace

class TestSessionHouseRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadSession_data()
    {
        QTest::addColumn<QByteArray>("rules"); // null: no file
        QTest::addColumn<QString>("key");      // empty: read; else the key its error names

        QTest::newRow("no file: no house rules, and none made") << QByteArray() << QString();
        QTest::newRow("the night is settled under the file's rules")
            << FormatHouseRules(zeroSumRules()) << QString();
        QTest::newRow("unknown rounding") << QByteArray("[rules]\nrounding=up\n") << u"rounding"_s;
        QTest::newRow("negative fee") << QByteArray("[rules]\r\nfee=-1\r\n") << u"fee"_s;
        QTest::newRow("chips not a number") << QByteArray("[chips]\np2=x\n") << u"p2"_s;
        // With chip=100 and only p1=1 the chips sum to 1, and the error names the section rather
        // than a key.
        QTest::newRow("chips that do not sum to 0")
            << QByteArray("[rules]\nchip=100\n[chips]\np1=1\n") << u"[chips]"_s;
    }
    void loadSession()
    {
        QFETCH(QByteArray, rules);
        QFETCH(QString, key);

        Folder folder;
        folder.write(settingsBytes(), scoreFile(4), rules);
        const QStringList before = folderContents(folder.path());
        Session session(folder.path());
        // An unreadable rules file must throw a StoreError naming both the file and the key, and
        // must leave the folder as it was.
        if (!key.isEmpty()) {
            try {
                session.LoadSession();
                QFAIL("an unreadable veskrule.ini was accepted");
            } catch (const StoreError& e) {
                QVERIFY2(e.message().contains(HouseRulesFileName()) && e.message().contains(key),
                         qPrintable(e.message()));
            }
            QCOMPARE(folderContents(folder.path()), before); // and nothing written
            return;
        }
        session.LoadSession();
        // Loading only reads, so even with no rules file none is created.
        QCOMPARE(folderContents(folder.path()), before);
        // The expected rules come from the same parser used on the bytes written, and default to
        // HouseRules{} when there is no file.
        const HouseRules house = rules.isNull() ? HouseRules{} : ParseHouseRules(rules, {});
        QCOMPARE(session.night().houseRules(), house);
        // The expected night is recomputed from the stored records under the expected rules, apart
        // from the session's own build.
        const Night expected = RebuildScoreboard(session.night().settings(), house,
                                                 session.store().ReadHanchanRecords());
        QCOMPARE(session.night().balances(), expected.balances());
        // For non-default rules the balances must also differ from a default-rules rebuild, which
        // proves the rules were applied and not ignored.
        if (!house.isDefault()) {
            QCOMPARE_NE(session.night().balances(),
                        RebuildScoreboard(session.night().settings(), HouseRules{},
                                          session.store().ReadHanchanRecords())
                            .balances());
        }
    }

    void saveHouseRules_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<HouseRules>("rules");

        QTest::newRow("rules written, night rebuilt in place") << QByteArray() << zeroSumRules();
        HouseRules chips;
        chips.chip = 100;
        chips.fee = 200;
        chips.chips = {2, -2, 0, 0, 0, 0};
        QTest::newRow("chips and fee, replacing other rules")
            << FormatHouseRules(zeroSumRules()) << chips;
        QTest::newRow("back to the defaults: the file goes")
            << FormatHouseRules(zeroSumRules()) << HouseRules{};
    }
    void saveHouseRules()
    {
        QFETCH(QByteArray, before);
        QFETCH(HouseRules, rules);

        Folder folder;
        folder.write(settingsBytes(), scoreFile(6), before);
        Session session(folder.path());
        session.LoadSession();
        bool restarted = false;
        // The launcher stub records any restart; saving must rebuild the night in place, so the
        // flag has to stay false.
        session.setLauncher([&restarted](const QString&, const QStringList&, const QString&) {
            return restarted = true;
        });
        QSignalSpy changed(&session, &Session::nightChanged);

        session.SaveHouseRules(rules);

        QVERIFY(!restarted);

        // For default rules the file is removed, so it reads as a null array and does not exist.
        QCOMPARE(readBytes(folder.rules()),
                 rules.isDefault() ? QByteArray() : FormatHouseRules(rules));
        QCOMPARE(QFileInfo::exists(folder.rules()), !rules.isDefault());
        QCOMPARE(session.night().houseRules(), rules);
        QCOMPARE(changed.count(), 1);
        // After the save, the session and a fresh start on the same folder must show the same
        // balances, and all six hanchans survive.
        QCOMPARE(balances(session), freshBalances(folder.path()));
        QCOMPARE(session.night().hanchanCount(), 6);
    }

    void saveHouseRules_refused_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<HouseRules>("rules");
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("named"); // in the message

        HouseRules tobi;
        // One yen past the allowed maximum, which the error must name as "tobi".
        tobi.tobi = HouseRules::MaxYen + 1;
        QTest::newRow("tobi out of range") << u"50"_s << tobi << QString() << u"tobi"_s;
        HouseRules chips;
        chips.chip = 100;
        chips.chips = {1, 0, 0, 0, 0, 0};
        QTest::newRow("chips that do not sum to 0")
            << u"50"_s << chips << QString() << u"[chips]"_s;
        // At a rate of 100000 player 1 of 200000, 0, -50000, -50000 wins 19,000,000 a
        // hanchan against a return of 30000, but 310,000,000 against one of 1,000,000:
        // the seventh passes 2^31 - 1.
        HouseRules high;
        high.returnPoints = HouseRules::MaxReturn;
        QTest::newRow("a raised return takes a total beyond 32 bits")
            << u"100000"_s << high << QString() << u"プレーヤー1"_s;
        // A directory created at the rules path makes the write fail, and the error must name the
        // rules file.
        QTest::newRow("veskrule.ini cannot be written")
            << u"50"_s << zeroSumRules() << u"folder"_s << HouseRulesFileName();
    }
    void saveHouseRules_refused()
    {
        QFETCH(QString, rate);
        QFETCH(HouseRules, rules);
        QFETCH(QString, obstacle);
        QFETCH(QString, named);

        Folder folder;
        // Seven identical hanchans with player 1 at 200000, under the rate chosen by the row.
        folder.write(settingsBytes(rate), scoreFile(7, {200000, 0, -50000, -50000, 999, 999}));
        Session session(folder.path());
        session.LoadSession();
        if (obstacle == u"folder")
            QVERIFY(QDir().mkdir(folder.rules()));
        // The snapshot is taken after the obstacle, so the directory is part of the baseline and
        // only new changes count.
        const QStringList filesBefore = folderContents(folder.path());
        const QStringList balancesBefore = balances(session);
        QSignalSpy changed(&session, &Session::nightChanged);

        try {
            session.SaveHouseRules(rules);
            QFAIL("refused rules were saved");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
        // A refused save changes nothing: no files, no shown balances, no signal, and the rules
        // stay the defaults because no file was ever read.
        QCOMPARE(folderContents(folder.path()), filesBefore);
        QCOMPARE(balances(session), balancesBefore);
        QCOMPARE(session.night().houseRules(), HouseRules{});
        QCOMPARE(changed.count(), 0);
    }

    void startNewSessionKeepsTheRulesButNotTheChips_data()
    {
        QTest::addColumn<QByteArray>("rules"); // null: no file
        QTest::addColumn<QByteArray>("after"); // null: no file

        QTest::newRow("no file: none made, none archived") << QByteArray() << QByteArray();
        HouseRules rules = zeroSumRules();
        rules.chip = 100;
        QTest::newRow("no chips: the file stays as it was")
            << FormatHouseRules(rules) << FormatHouseRules(rules);
        // withChips differs from rules only in its chips, so after a new start the file must hold
        // the bytes of rules with no chips.
        HouseRules withChips = rules;
        withChips.chips = {4, 0, -1, -3, 0, 0};
        QTest::newRow("chips: cleared, the rest kept")
            << FormatHouseRules(withChips) << FormatHouseRules(rules);
    }
    void startNewSessionKeepsTheRulesButNotTheChips()
    {
        QFETCH(QByteArray, rules);
        QFETCH(QByteArray, after);

        Folder folder;
        folder.write(settingsBytes(), scoreFile(3), rules);
        Session session(folder.path());
        session.LoadSession();
        // A fixed clock makes the archive folder name predictable, since it is formed from the
        // clock's date and time.
        session.setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });

        session.StartNewSession();

        const QString archived =
            QDir(session.archiveFolder()).filePath(u"20240506-070809/"_s + HouseRulesFileName());
        QCOMPARE(QFileInfo::exists(archived), !rules.isNull());
        QCOMPARE(readBytes(archived), rules);
        QCOMPARE(QFileInfo::exists(folder.rules()), !after.isNull());
        QCOMPARE(readBytes(folder.rules()), after);
        // The new night follows whatever the rules file now holds and starts with no hanchans.
        QCOMPARE(session.night().houseRules(),
                 after.isNull() ? HouseRules{} : ParseHouseRules(after, {}));
        QCOMPARE(session.night().hanchanCount(), 0);
    }

    // The roads that rebuild the night from the files keep the rules it is settled under:
    // afterwards the night is the one a fresh start builds, and not the settings' alone.
    void everyRebuildKeepsTheRules_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("record a hanchan") << u"record"_s;
        QTest::newRow("record after veskrule.ini changed on disk") << u"record after edit"_s;
        QTest::newRow("correct a hanchan") << u"correct"_s;
        QTest::newRow("save the settings") << u"settings"_s;
        QTest::newRow("save the chips") << u"chips"_s;
    }
    void everyRebuildKeepsTheRules()
    {
        QFETCH(QString, operation);

        HouseRules rules = zeroSumRules();
        // Setting a chip value makes saved chips count toward the money between players.
        rules.chip = 50;
        Folder folder;
        folder.write(settingsBytes(), scoreFile(4), FormatHouseRules(rules));
        Session session(folder.path());
        session.LoadSession();

        const Scores next{35000, 999, 20000, 35000, 10000, 999};
        if (operation == u"record") {
            session.RecordHanchan(next, {});
        } else if (operation == u"record after edit") {
            rules.settle = SettleMode::Standard;
            rules.tobi = 1000;
            writeBytes(folder.rules(), FormatHouseRules(rules));
            session.RecordHanchan(next, {});
        } else if (operation == u"correct") {
            // Corrects hanchan 2, passing its current record as the old one and next as the
            // replacement.
            session.CorrectHanchan(2, session.night().records()[2], next);
        } else if (operation == u"settings") {
            SessionSettings settings = session.night().settings();
            settings.rate = u"100"_s;
            session.SaveSettings(settings);
        } else {
            // The chips are written into veskrule.ini together with the other rules, and chips of
            // 3 at 50 each add 150 to player 1's money between players.
            rules.chips = {3, -1, -2, 0, 0, 0};
            session.SaveChips(rules.chips);
            QCOMPARE(readBytes(folder.rules()), FormatHouseRules(rules));
            QCOMPARE(session.night().betweenPlayers()[0],
                     qint64(*session.night().balance(1)) + 150);
        }

        QCOMPARE(session.night().houseRules(), rules);
        QCOMPARE(balances(session), freshBalances(folder.path()));
        // The same records rebuilt under default rules must give other balances, so the kept rules
        // really change the result.
        const Night alone =
            RebuildScoreboard(session.night().settings(), HouseRules{}, session.night().records());
        QCOMPARE_NE(session.night().balances(), alone.balances());
    }
};

// Runs without a GUI application, since the table helpers only read cell text.
QTEST_GUILESS_MAIN(TestSessionHouseRules)
#include "tst_session_house_rules.moc"
