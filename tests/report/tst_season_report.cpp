// vesk-report --season over generated archives, run as a script would run it: the season
// against the nights' own --csv one by one, the range, the aliases, the arguments, and a
// night that cannot be read.
#include "../season_fixture.h"
#include "app/season.h"
#include "app/session.h"
#include "formats/season_aliases.h"
#include "store/session_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run report(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VESK_REPORT_EXE), args);
    Run run;
    if (!process.waitForFinished(20000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList csvLines(const QString& text)
{
    QStringList lines = text.split(u"\r\n"_s);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

const QString Header = u"name,nights,hanchans,balance,first,second,third,fourth,chips,fee,total"_s;

struct Sum {
    qint64 balance = 0;
    int hanchans = 0;
    int nights = 0;
};

// Adds what `vesk-report --csv FOLDER` says of one night to the sums by name.
void addNight(std::map<QString, Sum>& sums, const QString& folder)
{
    const Run night = report({u"--csv"_s, folder});
    QCOMPARE(night.exitCode, 0);
    for (const QString& line : csvLines(night.out).mid(1)) {
        const QStringList f = line.split(u',');
        if (f[2].isEmpty())
            continue; // never played
        const int played = int(
            std::count_if(f.begin() + 3, f.end(), [](const QString& s) { return !s.isEmpty(); }));
        Sum& sum = sums[f[1].isEmpty() ? u"プレーヤー"_s + f[0] : f[1]];
        sum.balance += f[2].toLongLong();
        sum.hanchans += played;
        ++sum.nights;
    }
}

// The season's lines checked against the sums, and their order: by balance, then by name.
void compareSeason(const QString& folder, const std::map<QString, Sum>& sums)
{
    const Run season = report({u"--season"_s, folder});
    QCOMPARE(season.exitCode, 0);
    QVERIFY(season.err.isEmpty());
    const QStringList lines = csvLines(season.out);
    QCOMPARE(lines.first(), Header);
    QCOMPARE(lines.size() - 1, int(sums.size()));
    qint64 previous = std::numeric_limits<qint64>::max();
    QString previousName;
    for (const QString& line : lines.mid(1)) {
        const QStringList f = line.split(u',');
        QCOMPARE(f.size(), 11);
        QVERIFY2(sums.count(f[0]), qPrintable(f[0]));
        const Sum& sum = sums.at(f[0]);
        QCOMPARE(f[3].toLongLong(), sum.balance);
        QCOMPARE(f[2].toInt(), sum.hanchans);
        QCOMPARE(f[1].toInt(), sum.nights);
        QCOMPARE(f[4].toInt() + f[5].toInt() + f[6].toInt() + f[7].toInt(), sum.hanchans);
        // The total is what the nights took home: balance, chips and fee.
        QCOMPARE(f[10].toLongLong(), f[3].toLongLong() + f[8].toLongLong() + f[9].toLongLong());
        QVERIFY(f[3].toLongLong() < previous ||
                (f[3].toLongLong() == previous && previousName < f[0]));
        previous = f[3].toLongLong();
        previousName = f[0];
    }
}

qint64 yenOf(QString text)
{
    return text.remove(u'¥').toLongLong();
}

// 佐藤 every night, four of six others in turn beside him, one night with a blank sixth seat.
QStringList namesOfNight(int k)
{
    static const QStringList others{u"鈴木"_s, u"高橋"_s, u"田中"_s,
                                    u"伊藤"_s, u"渡辺"_s, u"山本"_s};
    QStringList names{u"佐藤"_s};
    for (int i = 0; i < 4; ++i)
        names << others[(k + i) % others.size()];
    if (k == 2)
        names << QString();
    return names;
}

// Every folder under `root` (itself included) open to others, every file readable.
bool readableByOthers(const QString& root)
{
    bool ok = ::chmod(QFile::encodeName(root).constData(), 0755) == 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        ok = ok && ::chmod(QFile::encodeName(info.filePath()).constData(),
                           info.isDir() ? 0755 : 0644) == 0;
    }
    return ok;
}

} // namespace

class TestSeasonReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        nights_.clear();
        const QDateTime first(QDate(2024, 3, 29), QTime(23, 30));
        for (int k = 0; k < 6; ++k) {
            const QString folder = test::ArchivedNightFolder(dir_->path(), first.addDays(7 * k));
            test::WriteNight(folder, namesOfNight(k), 8 + k, quint32(100 + k),
                             QString::number(k % 2));
            nights_ << folder;
        }
    }
    void cleanup() { dir_.reset(); }

    // Every player's balance and hanchans are the sums of the nights' own scoreboards,
    // the session in progress included; rows by balance, then by name.
    void seasonIsTheSumOfTheNightsOneByOne()
    {
        test::WriteNight(dir_->path(), namesOfNight(6), 5, 999);
        std::map<QString, Sum> sums;
        for (const QString& folder : nights_ + QStringList{dir_->path()})
            addNight(sums, folder);
        compareSeason(dir_->path(), sums);
    }

    // Drawn sequences of what a night goes through: recording, undo, deletion, correction,
    // 新規開始 and restoring a night or a version. However many copies they keep, the
    // season counts each night once, as its newest form holds it.
    void seasonCountsEachNightOnceInItsNewestForm_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u})
            QTest::newRow(qPrintable(u"sequence %1"_s.arg(seed))) << seed;
    }
    void seasonCountsEachNightOnceInItsNewestForm()
    {
        QFETCH(quint32, seed);
        QTemporaryDir dir;
        QDateTime now(QDate(2024, 6, 1), QTime(19, 0));
        Session session(dir.path());
        session.setClock([&now] { return now = now.addSecs(600); });
        session.LoadSession();
        std::mt19937 random(seed);
        const auto draw = [&random](int n) { return int(random() % unsigned(n)); };
        const auto nameTheNight = [&] {
            SessionSettings settings;
            const QStringList names = namesOfNight(draw(6));
            for (int i = 0; i < names.size(); ++i)
                settings.names[std::size_t(i)] = names[i];
            session.SaveSettings(settings);
        };
        nameTheNight();
        QStringList done;
        for (int step = 0; step < 40; ++step) {
            const Night& night = session.night();
            const int count = night.hanchanCount();
            const int what = draw(10);
            if (what < 4 || count == 0) {
                Scores scores;
                scores.fill(AbsentScore);
                const int first = draw(30) * 1000 + 25000;
                const int second = draw(20) * 500 + 20000;
                const int third = draw(20) * 500 + 15000;
                const int seats[4] = {0, 1 + draw(2), 3, 4};
                scores[std::size_t(seats[0])] = first;
                scores[std::size_t(seats[1])] = second;
                scores[std::size_t(seats[2])] = third;
                scores[std::size_t(seats[3])] = 100000 - first - second - third;
                session.RecordHanchan(scores, {});
                done << u"record"_s;
            } else if (what == 4) {
                session.RemoveHanchan(count, night.hanchan(count - 1), KeptReason::Undo);
                done << u"undo"_s;
            } else if (what == 5) {
                const int index = 1 + draw(count);
                session.RemoveHanchan(index, night.hanchan(index - 1));
                done << u"delete"_s;
            } else if (what == 6) {
                const int index = 1 + draw(count);
                Scores scores = night.hanchan(index - 1).scores;
                std::swap(scores[0], scores[3]);
                session.CorrectHanchan(index, night.hanchan(index - 1), scores);
                done << u"correct"_s;
            } else if (what == 7) {
                session.StartNewSession();
                nameTheNight();
                done << u"new session"_s;
            } else {
                QStringList copies;
                for (const ArchivedNight& n :
                     ListArchivedNights(session.archiveFolder(), session.currentNightId())) {
                    for (const ArchivedSession& copy : n.copies)
                        copies << copy.folder;
                }
                if (copies.isEmpty())
                    continue;
                session.RestoreArchivedSession(copies[draw(int(copies.size()))]);
                done << u"restore"_s;
            }
        }

        // Each night's newest form: the session itself for the current night.
        std::map<QString, Sum> sums;
        addNight(sums, dir.path());
        int nights = 1;
        for (const ArchivedNight& night :
             ListArchivedNights(session.archiveFolder(), session.currentNightId())) {
            if (const ArchivedSession* newest = night.newest()) {
                addNight(sums, newest->folder);
                ++nights;
            }
        }
        QVERIFY2(nights >= 2, qPrintable(done.join(u", "_s)));
        compareSeason(dir.path(), sums);
    }

    // With chips and a table fee the season's total is, night by night, the 合計 that
    // vesk-report FOLDER shows.
    void seasonTotalIsTheNightsTotal()
    {
        QTemporaryDir dir;
        Session session(dir.path());
        session.LoadSession();
        QStringList folders;
        const auto playNight = [&](const std::array<qint32, PlayerCount>& chips) {
            SessionSettings settings;
            settings.names = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, u"伊藤"_s, {}};
            session.SaveSettings(settings);
            HouseRules rules;
            rules.chip = 100;
            rules.fee = 250;
            rules.chips = chips;
            session.SaveHouseRules(rules);
            session.RecordHanchan({40000, 30000, 20000, 10000, AbsentScore, AbsentScore}, {});
            session.RecordHanchan({AbsentScore, 41000, 29000, 15000, 15000, AbsentScore}, {});
        };
        playNight({5, -3, 0, 0, -2, 0});
        folders << session.StartNewSession();
        playNight({-4, 0, 4, 0, 0, 0});
        folders << dir.path();

        std::map<QString, qint64> totals;
        for (const QString& folder : folders) {
            const Run night = report({folder});
            QCOMPARE(night.exitCode, 0);
            const QStringList lines = night.out.split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(lines.first().contains(u"合計"_s), qPrintable(night.out));
            for (const QString& line : lines.mid(1)) {
                const QStringList cells = line.split(u' ', Qt::SkipEmptyParts);
                totals[cells[1]] += yenOf(cells[5]); // # 名前 収支 チップ 場代 合計 半荘数
            }
        }
        const QStringList season = csvLines(report({u"--season"_s, dir.path()}).out);
        QCOMPARE(season.first(), Header);
        QCOMPARE(season.size() - 1, int(totals.size()));
        for (const QString& line : season.mid(1)) {
            const QStringList f = line.split(u',');
            QCOMPARE(f[10].toLongLong(), totals.at(f[0]));
            QCOMPARE(f[10].toLongLong(), f[3].toLongLong() + f[8].toLongLong() + f[9].toLongLong());
        }
        // Someone paid a fee and someone held chips, so the total is not the balance.
        QVERIFY(std::any_of(season.begin() + 1, season.end(), [](const QString& line) {
            return line.split(u',')[8] != u"0" && line.split(u',')[9] != u"0";
        }));
    }

    void rangeIncludesBothEnds_data()
    {
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<int>("nights"); // 佐藤's, who plays every night
        QTest::newRow("everything") << QStringList{} << 6;
        QTest::newRow("the first and last day")
            << QStringList{u"--from"_s, u"2024-03-29"_s, u"--to"_s, u"2024-05-03"_s} << 6;
        QTest::newRow("a day short at each end")
            << QStringList{u"--to"_s, u"2024-05-02"_s, u"--from"_s, u"2024-03-30"_s} << 4;
        QTest::newRow("April") << QStringList{u"--from"_s, u"2024-04-01"_s, u"--to"_s,
                                              u"2024-04-30"_s}
                               << 4;
        QTest::newRow("nothing") << QStringList{u"--from"_s, u"2030-01-01"_s} << 0;
    }
    void rangeIncludesBothEnds()
    {
        QFETCH(QStringList, range);
        QFETCH(int, nights);
        const Run run = report(QStringList{u"--season"_s, dir_->path()} + range);
        QCOMPARE(run.exitCode, 0);
        int seen = 0;
        for (const QString& line : csvLines(run.out).mid(1)) {
            if (line.startsWith(u"佐藤,"_s))
                seen = line.split(u',')[1].toInt();
        }
        QCOMPARE(seen, nights);
    }

    // aliases.ini in the archive folder merges two names into one row.
    void aliasesMergeTwoNamesIntoOneRow()
    {
        const auto rows = [&] {
            std::map<QString, QStringList> byName;
            for (const QString& line : csvLines(report({u"--season"_s, dir_->path()}).out).mid(1))
                byName[line.section(u',', 0, 0)] = line.split(u',');
            return byName;
        };
        const auto before = rows();
        WriteAliases(QDir(dir_->path()).filePath(u"archive"_s), {{u"山本"_s, u"佐藤"_s}});
        const auto after = rows();
        QCOMPARE(after.size(), before.size() - 1);
        QVERIFY(!after.count(u"山本"_s));
        for (int column = 2; column < 11; ++column)
            QCOMPARE(after.at(u"佐藤"_s)[column].toLongLong(),
                     before.at(u"佐藤"_s)[column].toLongLong() +
                         before.at(u"山本"_s)[column].toLongLong());
    }

    void damagedNightStopsTheReport_data()
    {
        QTest::addColumn<QByteArray>("scores");
        QTest::newRow("malformed score line") << "0,0,0,0,0,0,0\r\n1,2,3\r\n"_ba;
        QTest::newRow("a number going back")
            << "0,0,0,0,0,0,0\r\n2,1,2,3,4,999,999\r\n1,1,2,3,4,999,999\r\n"_ba;
    }
    void damagedNightStopsTheReport()
    {
        QFETCH(QByteArray, scores);
        QFile file(SessionStore(nights_[3]).scoreFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(scores);
        file.close();

        const Run run = report({u"--season"_s, dir_->path()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(nights_[3])), qPrintable(run.err));
        // Outside the range it is no night of the season.
        QCOMPARE(report({u"--season"_s, dir_->path(), u"--to"_s, u"2024-04-12"_s}).exitCode, 0);
    }

    // The session in progress is the one whose settings can still be corrected: its
    // flagged values are warned of, as the other forms do. A settings file that is none,
    // in a session outside the range, stops nothing.
    void sessionInProgressSettings()
    {
        test::WriteNight(dir_->path(), namesOfNight(6), 5, 999);
        const QString settings = SessionStore(dir_->path()).settingsFilePath();
        const auto writeSettings = [&settings](const QByteArray& bytes) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        writeSettings(
            "\"a\",\"b\",\"c\",\"d\",\"\",\"\",\"-50\",\"25000\",\"500\",\"250\",\"0\"\r\n");
        const Run flagged = report({u"--season"_s, dir_->path()});
        QCOMPARE(flagged.exitCode, 0);
        QVERIFY2(flagged.err.contains(QDir::toNativeSeparators(settings)) &&
                     flagged.err.contains(u"レート「-50」"_s),
                 qPrintable(flagged.err));

        writeSettings("not a settings line\r\n");
        const Run outside = report({u"--season"_s, dir_->path(), u"--to"_s, u"2024-04-12"_s});
        QCOMPARE(outside.exitCode, 0);
        QVERIFY2(outside.err.isEmpty(), qPrintable(outside.err));
    }

    // An archive that cannot be listed (mode 711: others may enter, not read) would leave
    // the season with the session in progress alone: the report stops, naming the folder.
    // Root reads any folder, so the report runs as nobody.
    void unlistableArchiveStopsTheReport()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to run vesk-report as another user (nobody)");
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("no user nobody here");
        // nobody must reach the program and the folder: every folder above both searchable.
        for (const QString& path : {QStringLiteral(VESK_REPORT_EXE), dir_->path()}) {
            for (QString up = QFileInfo(path).absolutePath(); up != u"/"_s;
                 up = QFileInfo(up).absolutePath()) {
                if (!(QFile::permissions(up) & QFile::ExeOther))
                    QSKIP(qPrintable(u"nobody cannot enter "_s + up));
            }
        }
        QVERIFY(readableByOthers(dir_->path()));
        const QString archive = SeasonArchiveFolder(dir_->path());
        QCOMPARE(::chmod(QFile::encodeName(archive).constData(), 0711), 0);

        QProcess process;
        process.setChildProcessModifier([uid = nobody->pw_uid, gid = nobody->pw_gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(97);
        });
        process.start(QStringLiteral(VESK_REPORT_EXE), {u"--season"_s, dir_->path()});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QDir::toNativeSeparators(archive)) &&
                     err.contains(u"一覧できません"_s),
                 qPrintable(err));
        // Root can list it: the same season is there.
        QCOMPARE(report({u"--season"_s, dir_->path()}).exitCode, 0);
    }

    void wrongArgumentsShowTheUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no folder") << QStringList{u"--season"_s};
        QTest::newRow("two folders") << QStringList{u"--season"_s, u"a"_s, u"b"_s};
        QTest::newRow("not a date")
            << QStringList{u"--season"_s, u"a"_s, u"--from"_s, u"2024-13-01"_s};
        QTest::newRow("no date") << QStringList{u"--season"_s, u"a"_s, u"--to"_s};
        QTest::newRow("twice") << QStringList{u"--season"_s,   u"a"_s,    u"--to"_s,
                                              u"2024-01-01"_s, u"--to"_s, u"2024-01-02"_s};
        QTest::newRow("unknown option") << QStringList{u"--season"_s, u"a"_s, u"--csv"_s};
        QTest::newRow("a day that does not exist")
            << QStringList{u"--season"_s, u"a"_s, u"--from"_s, u"2026-02-30"_s};
        QTest::newRow("a reversed range") << QStringList{
            u"--season"_s, u"a"_s, u"--from"_s, u"2026-03-01"_s, u"--to"_s, u"2026-02-01"_s};
    }
    void wrongArgumentsShowTheUsage()
    {
        QFETCH(QStringList, args);
        const Run run = report(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains(u"--season"_s));
        // A date that was given and is wrong is named.
        for (const QString& arg : args) {
            if (arg.startsWith(u"2026"_s))
                QVERIFY2(run.err.contains(arg), qPrintable(run.err));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList nights_;
};

QTEST_GUILESS_MAIN(TestSeasonReport)
#include "tst_season_report.moc"
