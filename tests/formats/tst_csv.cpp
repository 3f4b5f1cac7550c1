// The two CSV flavours over hostile names: the Excel one puts "'" before every text cell a
// spreadsheet would take for a formula or a number, number cells stay numbers, and the plain
// one is the text as it stands.
#include "formats/csv.h"

#include <QTest>
#include <charconv>
#include <limits>

using namespace vesk;
using namespace Qt::StringLiterals;

class TestCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void excelCellsOpenAsWhatTheyAre_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("plain"); // the field in each flavour
        QTest::addColumn<QString>("excel");
        const auto row = [](const char* name, const QString& cell, const QString& excel) {
            QTest::newRow(name) << cell << cell << excel;
        };
        row("formula", u"=1+2"_s, u"'=1+2"_s);
        row("plus", u"+1+2"_s, u"'+1+2"_s);
        row("minus then a formula", u"-1+2"_s, u"'-1+2"_s);
        row("at sign", u"@SUM(A1)"_s, u"'@SUM(A1)"_s);
        row("tab first", u"\t=1"_s, u"'\t=1"_s);
        row("tab before a name", u"\tBob"_s, u"'\tBob"_s);
        row("space before a formula", u" =2+2"_s, u"' =2+2"_s);
        row("spaces of either width before a sign", u" \u3000@x"_s, u"' \u3000@x"_s);
        row("full-width equals", u"＝1+2"_s, u"'＝1+2"_s);
        row("full-width plus", u"＋1"_s, u"'＋1"_s);
        row("full-width minus", u"－1"_s, u"'－1"_s);
        row("full-width at sign", u"＠x"_s, u"'＠x"_s);
        row("a name that is a negative number", u"-15"_s, u"'-15"_s);
        row("a name that is a number", u"15"_s, u"'15"_s);
        row("leading zeros", u"007"_s, u"'007"_s);
        row("full-width digits", u"１５"_s, u"'１５"_s);
        row("a fraction", u".5"_s, u"'.5"_s);
        row("an exponent", u"1e5"_s, u"'1e5"_s);
        row("a percentage", u"50%"_s, u"'50%"_s);
        row("a date", u"1/2"_s, u"'1/2"_s);
        row("a time", u"12:30"_s, u"'12:30"_s);
        row("yen", u"¥1500"_s, u"'¥1500"_s);
        row("a number after a space", u" 15"_s, u"' 15"_s);
        row("a number then a word", u"3号"_s, u"3号"_s);
        row("a word then a number", u"東1"_s, u"東1"_s);
        row("formula sign inside", u"a=b"_s, u"a=b"_s);
        row("Japanese name", u"田中"_s, u"田中"_s);
        row("spaces alone", u"  "_s, u"  "_s);
        row("empty", QString(), QString());
        QTest::newRow("carriage return first, quoted")
            << u"\r=1"_s << u"\"\r=1\""_s << u"\"'\r=1\""_s;
        QTest::newRow("formula with a comma, quoted")
            << u"=HYPERLINK(\"x\",1)"_s << u"\"=HYPERLINK(\"\"x\"\",1)\""_s
            << u"\"'=HYPERLINK(\"\"x\"\",1)\""_s;
        QTest::newRow("a quote first, then a formula")
            << u"\"=1"_s << u"\"\"\"=1\""_s << u"\"\"\"=1\""_s;
        QTest::newRow("a line break in a name")
            << u"東\n南"_s << u"\"東\n南\""_s << u"\"東\n南\""_s;
    }
    void excelCellsOpenAsWhatTheyAre()
    {
        QFETCH(QString, cell);
        QFETCH(QString, plain);
        QFETCH(QString, excel);
        // The cell between numbers and at the end of a line, on two lines.
        for (const CsvFlavour flavour : {CsvFlavour::Plain, CsvFlavour::Excel}) {
            CsvWriter writer(flavour, 1); // grows as it goes
            writer.number(-19500);
            writer.comma();
            writer.text(cell);
            writer.comma();
            writer.number(2);
            writer.lineEnd();
            writer.text(cell);
            writer.lineEnd();
            const QString field = flavour == CsvFlavour::Excel ? excel : plain;
            const QByteArray mark = flavour == CsvFlavour::Excel ? "\xEF\xBB\xBF" : "";
            QCOMPARE(writer.take(),
                     mark + (u"-19500,"_s + field + u",2\r\n"_s + field + u"\r\n"_s).toUtf8());
        }
    }

    // Numbers of every length and sign, the ends of both widths among them.
    void numbersAreWrittenAsQStringWritesThem()
    {
        QList<qint64> numbers{0,
                              std::numeric_limits<qint32>::min(),
                              std::numeric_limits<qint32>::max(),
                              qint64(std::numeric_limits<qint32>::min()) - 1,
                              qint64(std::numeric_limits<qint32>::max()) + 1,
                              std::numeric_limits<qint64>::min(),
                              std::numeric_limits<qint64>::max()};
        for (qint64 power = 1; power <= 1000000000; power *= 10) {
            for (const qint64 n : {power - 1, power, power + 1, 7 * power, 99 * power + 1})
                numbers << n << -n;
        }
        CsvWriter writer(CsvFlavour::Plain, 1);
        QString expected;
        for (const qint64 n : numbers) {
            writer.number(n);
            writer.comma();
            expected += QString::number(n) + u',';
        }
        QCOMPARE(writer.take(), expected.toUtf8());
    }

    // Below a million a number's digits come from a fixed-point fraction, whose rounding
    // could go wrong for any one of them: every one is compared, either sign.
    void everyNumberBelowAMillionIsItsDigits()
    {
        char written[16];
        char expected[16];
        for (qint32 n = -999999; n <= 999999; ++n) {
            char* const end = CsvWriter::WriteNumber(written, n);
            char* const expectedEnd = std::to_chars(expected, expected + sizeof expected, n).ptr;
            if (QByteArrayView(written, end - written) !=
                QByteArrayView(expected, expectedEnd - expected))
                QFAIL(qPrintable(QStringLiteral("%1 written as %2")
                                     .arg(n)
                                     .arg(QLatin1StringView(written, end - written))));
        }
    }
};

QTEST_APPLESS_MAIN(TestCsv)
#include "tst_csv.moc"
