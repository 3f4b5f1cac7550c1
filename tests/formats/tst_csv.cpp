// The two CSV flavours over hostile names: the Excel one puts "'" before every text cell a
// spreadsheet would run as a formula, numbers stay numbers, and the plain one is the text
// as it stands; a file written cell by cell is the same bytes.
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
        QTest::addColumn<QString>("excel"); // the field in the Excel flavour
        QTest::newRow("formula") << u"=1+2"_s << u"'=1+2"_s;
        QTest::newRow("plus") << u"+1+2"_s << u"'+1+2"_s;
        QTest::newRow("minus then a formula") << u"-1+2"_s << u"'-1+2"_s;
        QTest::newRow("at sign") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
        QTest::newRow("tab first") << u"\t=1"_s << u"'\t=1"_s;
        QTest::newRow("carriage return first, quoted") << u"\r=1"_s << u"\"'\r=1\""_s;
        QTest::newRow("formula with a comma, quoted")
            << u"=HYPERLINK(\"x\",1)"_s << u"\"'=HYPERLINK(\"\"x\"\",1)\""_s;
        QTest::newRow("negative number") << u"-19500"_s << u"-19500"_s;
        QTest::newRow("negative fraction") << u"-1.5"_s << u"-1.5"_s;
        QTest::newRow("a quote first, then a formula") << u"\"=1"_s << u"\"\"\"=1\""_s;
        QTest::newRow("formula sign inside") << u"a=b"_s << u"a=b"_s;
        QTest::newRow("Japanese name") << u"田中"_s << u"田中"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void excelCellsOpenAsWhatTheyAre()
    {
        QFETCH(QString, cell);
        QFETCH(QString, excel);
        // The cell in the middle of a line and at the end of one, on two lines.
        const QString csv = u"1,"_s + CsvField(cell) + u",2\r\n"_s + CsvField(cell) + u"\r\n"_s;
        const QString expected = u"1,"_s + excel + u",2\r\n"_s + excel + u"\r\n"_s;
        QCOMPARE(CsvFileBytes(csv, CsvFlavour::Excel), "\xEF\xBB\xBF" + expected.toUtf8());
        QCOMPARE(CsvFileBytes(csv, CsvFlavour::Plain), csv.toUtf8());

        // Written cell by cell, the same bytes in either flavour.
        for (const CsvFlavour flavour : {CsvFlavour::Plain, CsvFlavour::Excel}) {
            CsvWriter writer(flavour, 1); // grows as it goes
            writer.number(1);
            writer.comma();
            writer.text(cell);
            writer.comma();
            writer.number(2);
            writer.lineEnd();
            writer.text(cell);
            writer.lineEnd();
            QCOMPARE(writer.take(), CsvFileBytes(csv, flavour));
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
