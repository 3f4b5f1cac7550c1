// vesk-report's command line, read in-process: every form it takes, in any order and with
// either way of giving a date, and the lines it refuses.
#include "tools/report/report.h"

#include <QTest>

using namespace vesk::report;
using Action = Arguments::Action;
using Form = Arguments::Form;
using namespace Qt::StringLiterals;

class TestReportArguments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row holds the arguments after the program name, the expected form as an int, and the
    // season's from and to dates; a null QDate marks an open end of the range.
    void acceptedForms_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("form");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate none;
        const QDate jan1(2026, 1, 1);
        const QDate mar31(2026, 3, 31);
        QTest::newRow("standings") << QStringList{u"f"_s} << int(Form::Standings) << none << none;
        QTest::newRow("csv") << QStringList{u"--csv"_s, u"f"_s} << int(Form::Csv) << none << none;
        QTest::newRow("amounts after the folder")
            << QStringList{u"f"_s, u"--amounts"_s} << int(Form::Amounts) << none << none;
        // Dates may come as separate arguments or after "=", and options may come before or after
        // the folder, as the next row shows with --from leading.
        QTest::newRow("season, dates as separate arguments")
            << QStringList{u"--season"_s,   u"f"_s,    u"--from"_s,
                           u"2026-01-01"_s, u"--to"_s, u"2026-03-31"_s}
            << int(Form::Season) << jan1 << mar31;
        QTest::newRow("season, dates after =")
            << QStringList{u"--from=2026-01-01"_s, u"--season"_s, u"f"_s, u"--to=2026-03-31"_s}
            << int(Form::Season) << jan1 << mar31;
        // Only --to is given, so from stays a null QDate and the range is open at its start.
        QTest::newRow("season, one end open")
            << QStringList{u"--season"_s, u"f"_s, u"--to"_s, u"2026-03-31"_s} << int(Form::Season)
            << none << mar31;
    }
    void acceptedForms()
    {
        QFETCH(QStringList, args);
        QFETCH(int, form);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // ParseArguments takes the whole argv, program name included, so every row is prefixed
        // with "vesk-report"; every accepted row names the folder "f", given alone or after
        // --season.
        const Arguments parsed = ParseArguments(QStringList{u"vesk-report"_s} + args);
        QCOMPARE(parsed.action, Action::Report);
        // The form is compared as an int because the data column is declared int.
        QCOMPARE(int(parsed.form), form);
        QCOMPARE(parsed.season.folder, u"f"_s);
        QCOMPARE(parsed.season.from, from);
        QCOMPARE(parsed.season.to, to);
    }

    // refusedLines checks only that each of these rows ends in Action::Wrong, not the problem
    // text.
    void refusedLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("two folders") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("two forms") << QStringList{u"--csv"_s, u"--amounts"_s, u"f"_s};
        // --from and --to are refused unless --season is also given.
        QTest::newRow("a date without --season") << QStringList{u"--from=2026-01-01"_s, u"f"_s};
        QTest::newRow("a date twice")
            << QStringList{u"--season"_s, u"f"_s, u"--to=2026-01-01"_s, u"--to=2026-01-02"_s};
        QTest::newRow("not a date") << QStringList{u"--season"_s, u"f"_s, u"--from=2026-13-01"_s};
        QTest::newRow("a date missing") << QStringList{u"--season"_s, u"f"_s, u"--from"_s};
        QTest::newRow("an unknown option") << QStringList{u"--csvv"_s, u"f"_s};
        // A null QString counts as a folder argument that is empty, and is refused.
        QTest::newRow("an empty season folder") << QStringList{u"--season"_s, QString()};
        QTest::newRow("--excel without a CSV") << QStringList{u"--excel"_s, u"f"_s};
        QTest::newRow("--excel with the amounts")
            << QStringList{u"--amounts"_s, u"--excel"_s, u"f"_s};
    }

    // A date that is not one, or a range that ends before it starts, is named.
    void wrongDatesAreNamed_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");
        QTest::newRow("a day that does not exist")
            << QStringList{u"--season"_s, u"f"_s, u"--from"_s, u"2026-02-30"_s}
            << u"--from の「2026-02-30」"_s;
        QTest::newRow("another form of date")
            << QStringList{u"--season"_s, u"f"_s, u"--to=2026/03/01"_s}
            << u"--to の「2026/03/01」"_s;
        QTest::newRow("a reversed range")
            << QStringList{u"--season"_s, u"f"_s, u"--from=2026-03-01"_s, u"--to=2026-02-01"_s}
            << u"2026-03-01 が --to の 2026-02-01 より後"_s;
    }
    // The problem text must contain the expected fragment, which quotes the option and the bad
    // value; on failure QVERIFY2 prints the whole problem.
    void wrongDatesAreNamed()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        const Arguments parsed = ParseArguments(QStringList{u"vesk-report"_s} + args);
        QCOMPARE(parsed.action, Action::Wrong);
        QVERIFY2(parsed.problem.contains(named), qPrintable(parsed.problem));
    }

    // --excel is accepted before either CSV-producing form, --csv or --season, and sets the flag;
    // a plain --csv leaves excel false.
    void excelGoesWithEitherCsv()
    {
        for (const QString& form : {u"--csv"_s, u"--season"_s}) {
            const Arguments parsed = ParseArguments({u"vesk-report"_s, u"--excel"_s, form, u"f"_s});
            QCOMPARE(parsed.action, Action::Report);
            QVERIFY(parsed.excel);
        }
        QVERIFY(!ParseArguments({u"vesk-report"_s, u"--csv"_s, u"f"_s}).excel);
    }
    void refusedLines()
    {
        QFETCH(QStringList, args);
        QCOMPARE(ParseArguments(QStringList{u"vesk-report"_s} + args).action, Action::Wrong);
    }

    // --help or -h gives Help even after another valid option such as --csv, and --version gives
    // Version; the help text must begin with the usage text.
    void helpAndVersionWinOverTheRest()
    {
        QCOMPARE(ParseArguments({u"vesk-report"_s, u"--help"_s}).action, Action::Help);
        QCOMPARE(ParseArguments({u"vesk-report"_s, u"--csv"_s, u"-h"_s}).action, Action::Help);
        QCOMPARE(ParseArguments({u"vesk-report"_s, u"--version"_s}).action, Action::Version);
        QVERIFY(HelpText().startsWith(UsageText()));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application, and the .moc include supplies the
// Q_OBJECT code for a class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestReportArguments)
#include "tst_report_arguments.moc"
