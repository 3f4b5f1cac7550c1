// The line under the score fields of score entry and the editor: the count of filled
// fields and their sum against four times the starting points, as the user types.
#include "ui/common/score_fields.h"

#include <QTest>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

using Fields = std::array<QString, PlayerCount>;
// Registers the six-field array as a metatype so QTest can hold it in a data column;
// addColumn<Fields> needs this to compile.
Q_DECLARE_METATYPE(Fields)

class TestScoreFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs the typed fields and the starting points with the exact line expected. The
    // target is four times the starting points, so 25000 gives 100,000 and 30000 gives 120,000.
    void sumLine_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("startingPoints");
        QTest::addColumn<QString>("line");

        QTest::newRow("nothing typed yet")
            << Fields{} << u"25000"_s << u"0人 合計 0 / 100,000（あと 100,000）"_s;
        QTest::newRow("short of the target")
            << Fields{u"40000"_s, u"30000"_s, u"19000"_s, u"10000"_s} << u"25000"_s
            << u"4人 合計 99,000 / 100,000（あと 1,000）"_s;
        QTest::newRow("over the target")
            << Fields{u"40000"_s, u"30000"_s, u"21000"_s, u"10000"_s} << u"25000"_s
            << u"4人 合計 101,000 / 100,000（1,000 多い）"_s;
        // Empty fields are not counted. Four of the six fields hold numbers, and 60000 + 30000 -
        // 5000 + 15000 = 100,000, so the count is 4 and the line reports a match.
        QTest::newRow("on the target, negative score and sixth field")
            << Fields{u"60000"_s, u"30000"_s, {}, u"-5000"_s, {}, u"15000"_s} << u"25000"_s
            << u"4人 合計 100,000 / 100,000（一致）"_s;
        QTest::newRow("a negative sum")
            << Fields{u"-30000"_s} << u"25000"_s << u"1人 合計 -30,000 / 100,000（あと 130,000）"_s;
        QTest::newRow("full-width digits count as typed")
            << Fields{u"１６８００"_s} << u"30000"_s
            << u"1人 合計 16,800 / 120,000（あと 103,200）"_s;
        QTest::newRow("a lone minus sign is not a number yet")
            << Fields{u"40000"_s, u"-"_s, u"20000"_s} << u"25000"_s
            << u"3人 合計 ？ / 100,000（2人目が数字ではありません）"_s;
        // Both "2万" and "1.5" fail to read, and the line names only player 3, the earlier of the
        // two.
        QTest::newRow("the first of two bad fields is named")
            << Fields{u"40000"_s, {}, u"2万"_s, u"1.5"_s} << u"25000"_s
            << u"3人 合計 ？ / 100,000（3人目が数字ではありません）"_s;
        QTest::newRow("starting points not a number")
            << Fields{u"40000"_s} << u"abc"_s << u"1人 合計 40,000（持ち点が数値ではありません）"_s;
        // 4 × 25000.5 is exactly 100,002, which whole points can reach. 4 × 25000.3 is 100,001.2,
        // so a sum of 100,001 leaves 0.2 to go and can never match.
        QTest::newRow("fractional starting points, whole target")
            << Fields{u"100002"_s} << u"25000.5"_s << u"1人 合計 100,002 / 100,002（一致）"_s;
        QTest::newRow("a target no whole points meet")
            << Fields{u"100001"_s} << u"25000.3"_s << u"1人 合計 100,001 / 100,001.2（あと 0.2）"_s;
    }
    void sumLine()
    {
        QFETCH(Fields, fields);
        QFETCH(QString, startingPoints);
        QFETCH(QString, line);
        QCOMPARE(SumLineText(fields, startingPoints), line);
    }

    // "一致" promises what OK decides.
    void onTargetExactlyWhenTheCheckPasses_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("startingPoints");
        QTest::newRow("integer target") << u"10000"_s << u"25000"_s;
        QTest::newRow("100 short") << u"9900"_s << u"25000"_s;
        QTest::newRow("fractional target") << u"10002"_s << u"25000.25"_s;
        QTest::newRow("fractional target, nearly met") << u"10001"_s << u"25000.3"_s;
    }
    // Ties the line to the save check: with 40000 + 30000 + 20000 fixed, the sum is 90000 plus the
    // last field. The line ends in 一致 exactly when CheckTotal's result tests false. For "10001"
    // against 25000.3 the sum falls 0.2 short, so both must reject it.
    void onTargetExactlyWhenTheCheckPasses()
    {
        QFETCH(QString, last);
        QFETCH(QString, startingPoints);
        const Fields fields{u"40000"_s, u"30000"_s, u"20000"_s, last};
        // Every field here is a whole number, so reading reports no problem and the sum it gives
        // is fit to pass to CheckTotal.
        const ScoreFields read = ReadScoreFields(fields, {});
        QVERIFY(!read.problem);
        QCOMPARE(SumLineText(fields, startingPoints).endsWith(u"（一致）"_s),
                 !CheckTotal(read.sum, startingPoints));
    }
};

QTEST_GUILESS_MAIN(TestScoreFields)
#include "tst_score_fields.moc"
