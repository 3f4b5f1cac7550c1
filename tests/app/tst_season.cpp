// The season below the window: the alias file against QSettings' own reading, the adding
// up of nights (names, blanks, aliases, ties, best and worst), the date range, and a night
// that cannot be read.
#include "../season_fixture.h"
#include "app/season.h"
#include "formats/season_aliases.h"
#include "store/session_archive.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace vesk {
char* toString(const PlayerAlias& alias)
{
    return QTest::toString(alias.from + u" = "_s + alias.to);
}
} // namespace vesk

namespace {

// What QSettings makes of an aliases.ini: the keys of [aliases] with their values.
QList<PlayerAlias> readWithQSettings(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(u"aliases"_s);
    QList<PlayerAlias> aliases;
    for (const QString& key : settings.childKeys())
        aliases.append({key, settings.value(key).toString()});
    return aliases;
}

QList<PlayerAlias> sorted(QList<PlayerAlias> aliases)
{
    std::sort(aliases.begin(), aliases.end(),
              [](const PlayerAlias& a, const PlayerAlias& b) { return a.from < b.from; });
    return aliases;
}

Night nightOf(const QStringList& names, const QList<Scores>& hanchans)
{
    SessionSettings settings;
    for (int i = 0; i < names.size(); ++i)
        settings.names[std::size_t(i)] = names[i];
    QList<HanchanRecord> records{HanchanRecord{}};
    for (const Scores& scores : hanchans)
        records.append({qint16(records.size()), scores});
    return RebuildScoreboard(settings, HouseRules{}, records);
}

const SeasonPlayer* playerNamed(const Season& season, const QString& name)
{
    for (const SeasonPlayer& p : season.players) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

constexpr qint32 X = AbsentScore;

} // namespace

class TestSeason : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whatever names the editor is given, QSettings reads the written file back to them.
    void writtenAliasesReadBackAsQSettingsReadsThem_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("japanese") << u"田中"_s << u"田中 太郎"_s;
        QTest::newRow("ini syntax in names") << u"a=b;c"_s << u"x,y;z=w"_s;
        QTest::newRow("quotes and backslashes") << u"\"q\" \\"_s << u"say \"hi\" \\n"_s;
        QTest::newRow("blanks at the ends") << u" 佐藤 "_s << u" 佐藤　"_s;
        QTest::newRow("full-width blank key") << u"　鈴木"_s << u"鈴木"_s;
        QTest::newRow("percent and brackets") << u"100%[x]"_s << u"[y]"_s;
        QTest::newRow("leading at sign") << u"@b"_s << u"@Variant(x)"_s;
        QTest::newRow("tab and hex after escape") << u"t\tab"_s << u"\u0001a"_s;
        QTest::newRow("beyond the basic plane") << u"𠮷野"_s << u"𠮷田"_s;
    }
    void writtenAliasesReadBackAsQSettingsReadsThem()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir dir;
        const PlayerAliases aliases{{from, to}, {u"二人目"_s, u"Ａ"_s}};
        WriteAliases(dir.path(), aliases);
        QCOMPARE(ReadAliases(dir.path()), aliases);
        QCOMPARE(sorted(readWithQSettings(AliasesFilePath(dir.path()))), sorted(aliases));
    }

    // Files written by hand or by another program: the reader agrees with QSettings.
    void handWrittenFilesReadAsQSettingsReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain utf-8, LF") << "[aliases]\n田中=田中太郎\nタナカ=田中太郎\n"_ba;
        QTest::newRow("blanks and comments")
            << "; renamed\r\n[aliases]\r\n  鈴木 =  鈴木一郎  ; since May\r\n\r\n"_ba;
        QTest::newRow("quoted values")
            << "[aliases]\r\nx=\"  a;b \"\r\ny=\"q\\\"uote\"\r\nz=\"\"\"\"w\r\n"_ba;
        QTest::newRow("escaped keys") << "[aliases]\r\n%U7530%U4E2D=t\r\na%3Db=c\r\n"_ba;
        QTest::newRow("other sections kept apart")
            << "[General]\r\nk=v\r\n[aliases]\r\na=b\r\n[more]\r\nc=d\r\n"_ba;
        QTest::newRow("the same line twice") << "[aliases]\r\na=b\r\na=b\r\n"_ba;
    }
    void handWrittenFilesReadAsQSettingsReadsThem()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QFile file(AliasesFilePath(dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const PlayerAliases ours = ReadAliases(dir.path());
        QVERIFY(!ours.isEmpty());
        QCOMPARE(sorted(ours), sorted(readWithQSettings(file.fileName())));
    }

    void unusableAliasListsAreRefused_data()
    {
        QTest::addColumn<PlayerAliases>("aliases");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty new name") << PlayerAliases{{u"a"_s, {}}} << u"空"_s;
        QTest::newRow("aliased to itself") << PlayerAliases{{u"a"_s, u"a"_s}} << u"自分自身"_s;
        QTest::newRow("two new names")
            << PlayerAliases{{u"a"_s, u"b"_s}, {u"a"_s, u"c"_s}} << u"二つ"_s;
        QTest::newRow("a chain in a circle")
            << PlayerAliases{{u"a"_s, u"b"_s}, {u"b"_s, u"c"_s}, {u"c"_s, u"a"_s}} << u"戻ります"_s;
        QTest::newRow("a chain into a circle")
            << PlayerAliases{{u"x"_s, u"a"_s}, {u"a"_s, u"b"_s}, {u"b"_s, u"a"_s}}
            << u"「a」の統合をたどると「a」に戻ります"_s;
    }
    void unusableAliasListsAreRefused()
    {
        QFETCH(PlayerAliases, aliases);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const PlayerAliases before{{u"old"_s, u"new"_s}};
        WriteAliases(dir.path(), before);
        try {
            WriteAliases(dir.path(), aliases);
            QFAIL("written");
        } catch (const StoreError& e) {
            QCOMPARE(e.kind(), StoreError::Kind::WriteFailed);
            QVERIFY2(e.message().contains(problem), qPrintable(e.message()));
        }
        QCOMPARE(ReadAliases(dir.path()), before);

        // The same list written by hand is refused when read, naming its line.
        QFile file(AliasesFilePath(dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[aliases]\r\n");
        for (const PlayerAlias& a : aliases)
            file.write((a.from + u'=' + a.to + u"\r\n"_s).toUtf8());
        file.close();
        try {
            ReadAliases(dir.path());
            QFAIL("read");
        } catch (const StoreError& e) {
            QCOMPARE(e.kind(), StoreError::Kind::Malformed);
            QVERIFY(e.line() >= 2);
        }
    }

    // A player renamed 70,000 times in a row (a file under the 1 MiB cap): each name is
    // followed once, so this returns at once, and every old name ends at the last one.
    void longChainsResolveToTheirLastName()
    {
        constexpr int Links = 70000;
        QByteArray bytes = "[aliases]\r\n";
        for (int i = 0; i < Links; ++i)
            bytes += "p" + QByteArray::number(i) + "=p" + QByteArray::number(i + 1) + "\r\n";
        const PlayerAliases aliases = ParseAliases(bytes, u"aliases.ini"_s);
        QCOMPARE(aliases.size(), Links);
        const QHash<QString, QString> resolved = ResolveAliases(aliases);
        QCOMPARE(resolved.size(), Links);
        for (const int i : {0, 1, Links / 2, Links - 1})
            QCOMPARE(resolved.value(u"p%1"_s.arg(i)), u"p%1"_s.arg(Links));

        // The same chain closed into a circle at its end is refused, naming where it closes.
        bytes += "p" + QByteArray::number(Links) + "=p" + QByteArray::number(Links / 2) + "\r\n";
        try {
            ParseAliases(bytes, u"aliases.ini"_s);
            QFAIL("read");
        } catch (const StoreError& e) {
            QVERIFY2(e.message().contains(u"「p%1」の統合をたどると"_s.arg(Links / 2)),
                     qPrintable(e.message()));
            QCOMPARE(e.line(), Links / 2 + 2);
        }
    }

    // Three nights: names matched across nights, a blank name kept to its night, an alias
    // and its chain merging two names, two seats of one night under one name.
    void nightsAddUpPerPlayer()
    {
        const QDateTime t0(QDate(2024, 5, 1), QTime(22, 0));
        QList<SeasonNight> nights;
        // 佐藤 wins alone; 鈴木 and 高橋 tie for second (both second); seat 5 is blank.
        nights << SeasonNightOf(
            nightOf({u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, {}},
                    {{40000, 25000, 25000, 10000, X, X}, {10000, 30000, X, 20000, 40000, X}}),
            u"n1"_s, t0);
        // 鈴木 renamed to スズキ, then to 鈴木一郎 (a chain); a blank seat 5 again.
        nights << SeasonNightOf(nightOf({u"佐藤"_s, u"スズキ"_s, u"高橋"_s, u"田中"_s, {}},
                                        {{20000, 40000, 30000, X, 10000, X}}),
                                u"n2"_s, t0.addDays(7));
        // 田中 and たなか are one player by alias and sit at one table.
        nights << SeasonNightOf(nightOf({u"田中"_s, u"たなか"_s, u"佐藤"_s, u"鈴木一郎"_s},
                                        {{30000, 30000, 30000, 10000, X, X}}),
                                u"n3"_s, t0.addDays(14));
        const PlayerAliases aliases{
            {u"鈴木"_s, u"スズキ"_s}, {u"スズキ"_s, u"鈴木一郎"_s}, {u"たなか"_s, u"田中"_s}};
        const Season season = BuildSeason(nights, {}, {}, aliases);

        // Each night's own numbers, as the night's statistics give them.
        std::map<QString, qint64> expected;
        std::map<QString, int> hanchans;
        for (const SeasonNight& night : nights) {
            for (int i = 0; i < night.players.size(); ++i) {
                QString name = night.names[i].isEmpty() ? night.players[i].name : night.names[i];
                for (const PlayerAlias& a : aliases)
                    name = name == a.from ? a.to : name;
                for (const PlayerAlias& a : aliases)
                    name = name == a.from ? a.to : name;
                expected[name] += *night.players[i].balance;
                hanchans[name] += night.players[i].played;
            }
        }

        QStringList names;
        for (const SeasonPlayer& p : season.players)
            names << p.name;
        // Two blank players of different nights stay two rows, both "プレーヤー5".
        QCOMPARE(names.count(u"プレーヤー5"_s), 2);
        QCOMPARE(season.players.size(), 6);
        QVERIFY(!names.contains(u"鈴木"_s) && !names.contains(u"スズキ"_s));
        for (int i = 0; i < season.players.size(); ++i) {
            const SeasonPlayer& p = season.players[i];
            if (i > 0) { // balance high first, then by name
                const SeasonPlayer& q = season.players[i - 1];
                QVERIFY(q.balance > p.balance || (q.balance == p.balance && q.name <= p.name));
            }
            if (p.blank)
                continue;
            QCOMPARE(p.balance, expected[p.name]);
            QCOMPARE(p.hanchans, hanchans[p.name]);
        }
        const SeasonPlayer* tanaka = playerNamed(season, u"田中"_s);
        QCOMPARE(tanaka->nights, 2);       // not night 2, where he sat out
        QCOMPARE(tanaka->hanchans, 2 + 2); // night 3 counts both of his seats
        const SeasonPlayer* suzuki = playerNamed(season, u"鈴木一郎"_s);
        QCOMPARE(suzuki->nights, 3);
        QCOMPARE(suzuki->hanchans, 4);
        // Night 1: tied for second twice, counted as second; night 2 first; night 3 fourth.
        QCOMPARE(suzuki->places, (std::array<int, 4>{1, 2, 0, 1}));
        QCOMPARE(suzuki->placeSum, 2 + 2 + 1 + 4);
        QCOMPARE(suzuki->averagePlace(), 9.0 / 4);
        QCOMPARE(suzuki->placeRate(1), 0.25);
        QCOMPARE(suzuki->averageYen(), double(suzuki->balance) / 4);

        // Best and worst night, and the table of nights, from the same numbers.
        const SeasonPlayer& sato = *playerNamed(season, u"佐藤"_s);
        const int satoIndex = int(&sato - season.players.constData());
        qint32 best = std::numeric_limits<qint32>::min(),
               worst = std::numeric_limits<qint32>::max();
        for (int n = 0; n < season.nights.size(); ++n) {
            const qint32 yen = *season.yen(n, satoIndex);
            best = std::max(best, yen);
            worst = std::min(worst, yen);
        }
        QCOMPARE(sato.best, best);
        QCOMPARE(sato.worst, worst);
        QCOMPARE(*season.yen(sato.bestNight, satoIndex), best);
        QVERIFY(!season.yen(1, int(playerNamed(season, u"田中"_s) - season.players.constData()))
                     .has_value()); // 田中 sat out all of night 2

        // The chart climbs by each night's yen.
        const QList<BalanceSeries> series = SeasonChartSeries(season);
        QCOMPARE(qint64(series[satoIndex].points.back()), sato.balance);
        QCOMPARE(series[satoIndex].points.size(), std::size_t(4));
    }

    // A seat with chips but neither a name nor a hanchan (its hanchans undone) takes money
    // home all the same: the season counts it, so that the chips still square.
    void everySeatWithMoneyCounts()
    {
        SessionSettings settings;
        settings.names = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, {}, u"山田"_s};
        HouseRules house;
        house.chip = 100;
        house.chips = {0, 0, 0, 0, 3, -3};
        const Night night = RebuildScoreboard(
            settings, house, {HanchanRecord{}, {1, {40000, 30000, 20000, 10000, X, X}}});
        const Season season = BuildSeason(
            {SeasonNightOf(night, u"n"_s, QDateTime(QDate(2024, 5, 1), QTime(22, 0)))}, {}, {}, {});
        qint64 chips = 0;
        for (const SeasonPlayer& p : season.players)
            chips += p.chips;
        QCOMPARE(chips, 0);
        QCOMPARE(season.players.size(), 6);
        QCOMPARE(playerNamed(season, u"プレーヤー5"_s)->chips, 300);
        QCOMPARE(playerNamed(season, u"山田"_s)->chips, -300);
    }

    void dateRangeIncludesBothEnds_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("nights");
        QTest::newRow("a month") << QDate(2024, 4, 1) << QDate(2024, 4, 30)
                                 << QStringList{u"4/1 0:00"_s, u"4/30 23:59"_s};
        QTest::newRow("one day") << QDate(2024, 4, 30) << QDate(2024, 4, 30)
                                 << QStringList{u"4/30 23:59"_s};
        QTest::newRow("open start")
            << QDate() << QDate(2024, 4, 1) << QStringList{u"3/31 23:59"_s, u"4/1 0:00"_s};
        QTest::newRow("open end") << QDate(2024, 5, 1) << QDate() << QStringList{u"5/1 0:00"_s};
        QTest::newRow("backwards") << QDate(2024, 5, 1) << QDate(2024, 4, 1) << QStringList{};
    }
    void dateRangeIncludesBothEnds()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, nights);
        const QList<QDateTime> times{{QDate(2024, 4, 30), QTime(23, 59, 59)},
                                     {QDate(2024, 3, 31), QTime(23, 59, 59)},
                                     {QDate(2024, 5, 1), QTime(0, 0)},
                                     {QDate(2024, 4, 1), QTime(0, 0)}};
        QList<SeasonNight> all;
        for (const QDateTime& t : times)
            all << SeasonNightOf(
                nightOf({u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {{40000, 30000, 20000, 10000, X, X}}),
                t.toString(u"M/d H:mm"_s), t);
        // A night without a hanchan is no night of the season.
        all << SeasonNightOf(nightOf({u"a"_s}, {}), u"empty"_s, times[0]);

        const Season season = BuildSeason(all, from, to, {});
        QStringList folders;
        for (const SeasonNight& n : season.nights)
            folders << n.folder;
        QCOMPARE(folders, nights); // oldest first
        if (!nights.isEmpty())
            QCOMPARE(season.players.constFirst().nights, nights.size());
    }

    // A night that cannot be read is in the season with its problem (the window lists it)
    // and stops the report, but only when its date lies in the range.
    void damagedNightIsReportedNeverSkipped()
    {
        QTemporaryDir dir;
        const QDateTime may(QDate(2024, 5, 3), QTime(23, 0));
        const QDateTime june(QDate(2024, 6, 7), QTime(23, 0));
        test::WriteNight(test::ArchivedNightFolder(dir.path(), may),
                         {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, 5, 1);
        const QString broken = test::ArchivedNightFolder(dir.path(), june);
        test::WriteNight(broken, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, 5, 2);
        QFile scores(SessionStore(broken).scoreFilePath());
        QVERIFY(scores.open(QIODevice::Append));
        scores.write("6,1,2,3\r\n");
        scores.close();

        // A broken veskrule.ini beside it: the night is named for its score file still, as
        // 過去のセッション lists it.
        QFile rules(QDir(broken).filePath(SessionStore::houseRulesFileName()));
        QVERIFY(rules.open(QIODevice::WriteOnly));
        rules.write("[rules]\r\nreturn=many\r\n");
        rules.close();

        const QList<SeasonNight> nights =
            ReadArchivedNights(SeasonArchiveFolder(dir.path()), QString());
        QCOMPARE(nights.size(), 2);
        QVERIFY(nights[0].problem.isEmpty());
        QVERIFY(nights[1].problem.contains(u"7 行目"_s));
        QCOMPARE(nights[1].problem,
                 ListArchivedSessions(SeasonArchiveFolder(dir.path())).constFirst().problem);
        const Season season = BuildSeason(nights, {}, {}, {});
        QCOMPARE(season.damagedNights(), QList<int>{1});

        const QDateTime now(QDate(2024, 7, 1), QTime(12, 0));
        try {
            ReadSeason(dir.path(), {}, {}, now);
            QFAIL("the report went on");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(broken)),
                     qPrintable(e.message()));
        }
        const Season may2024 = ReadSeason(dir.path(), QDate(2024, 5, 1), QDate(2024, 5, 31), now);
        QCOMPARE(may2024.nights.size(), 1);
        QCOMPARE(may2024.players.constFirst().hanchans, 5);
    }

    // An archive that cannot be listed is no empty archive: the report stops naming it, and
    // the window's nights carry the problem. (A folder others may not read is the usual
    // case; it needs another user, which tst_season_report runs. Here: a file in its place.)
    void unlistableArchiveIsNoEmptyArchive()
    {
        QTemporaryDir dir;
        test::WriteNight(dir.path(), {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, 3, 1);
        const QString archive = SeasonArchiveFolder(dir.path());
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        try {
            ReadSeason(dir.path(), {}, {}, QDateTime::currentDateTime());
            QFAIL("the report went on with the current night alone");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(archive)),
                     qPrintable(e.message()));
        }
        ArchivedNights nights(archive);
        nights.refresh(QString());
        QVERIFY(nights.problem().contains(QDir::toNativeSeparators(archive)));

        // A folder again: nothing to say.
        QVERIFY(QFile::remove(archive));
        QVERIFY(QDir().mkdir(archive));
        nights.refresh(QString());
        QVERIFY(nights.problem().isEmpty());
        QCOMPARE(ReadSeason(dir.path(), {}, {}, QDateTime::currentDateTime()).nights.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSeason)
#include "tst_season.moc"
