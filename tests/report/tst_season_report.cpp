// vesk-report --season over generated archives, run as a script would run it: the season
// against the nights' own --csv one by one, the range, the aliases, the arguments, and a
// night that cannot be read.
#include "../season_fixture.h"
#include "formats/season_aliases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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

const QString Header = u"name,nights,hanchans,balance,first,second,third,fourth"_s;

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
        struct Sum {
            qint64 balance = 0;
            int hanchans = 0;
            int nights = 0;
        };
        std::map<QString, Sum> sums;
        for (const QString& folder : nights_ + QStringList{dir_->path()}) {
            const Run night = report({u"--csv"_s, folder});
            QCOMPARE(night.exitCode, 0);
            for (const QString& line : csvLines(night.out).mid(1)) {
                const QStringList f = line.split(u',');
                if (f[2].isEmpty())
                    continue; // never played
                const int played = int(std::count_if(
                    f.begin() + 3, f.end(), [](const QString& s) { return !s.isEmpty(); }));
                Sum& sum = sums[f[1].isEmpty() ? u"プレーヤー"_s + f[0] : f[1]];
                sum.balance += f[2].toLongLong();
                sum.hanchans += played;
                ++sum.nights;
            }
        }

        const Run season = report({u"--season"_s, dir_->path()});
        QCOMPARE(season.exitCode, 0);
        QVERIFY(season.err.isEmpty());
        const QStringList lines = csvLines(season.out);
        QCOMPARE(lines.first(), Header);
        QCOMPARE(lines.size() - 1, int(sums.size()));
        qint64 previous = std::numeric_limits<qint64>::max();
        QString previousName;
        for (const QString& line : lines.mid(1)) {
            const QStringList f = line.split(u',');
            QCOMPARE(f.size(), 8);
            QVERIFY2(sums.count(f[0]), qPrintable(f[0]));
            const Sum& sum = sums[f[0]];
            QCOMPARE(f[3].toLongLong(), sum.balance);
            QCOMPARE(f[2].toInt(), sum.hanchans);
            QCOMPARE(f[1].toInt(), sum.nights);
            QCOMPARE(f[4].toInt() + f[5].toInt() + f[6].toInt() + f[7].toInt(), sum.hanchans);
            QVERIFY(f[3].toLongLong() < previous ||
                    (f[3].toLongLong() == previous && previousName < f[0]));
            previous = f[3].toLongLong();
            previousName = f[0];
        }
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
        for (int column = 2; column < 8; ++column)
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
    }
    void wrongArgumentsShowTheUsage()
    {
        QFETCH(QStringList, args);
        const Run run = report(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains(u"--season"_s));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QStringList nights_;
};

QTEST_GUILESS_MAIN(TestSeasonReport)
#include "tst_season_report.moc"
