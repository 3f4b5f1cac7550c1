// veskrule.ini: every key read and written, every bad value refused with its key, and the
// file kept in the form QSettings reads, since scripts write it that way.
#include "formats/house_rules_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;

namespace {

// Writes the bytes unchanged, with no text-mode translation, so line endings and a leading BOM
// reach the reader exactly as each data row spells them; a failed open or a short write fails the
// current test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array instead of failing here, and the comparison
// that follows decides the outcome.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What QSettings makes of the same file, key by key, as text.
void compareWithQSettings(const QString& path, const HouseRules& expected)
{
    QSettings ini(path, QSettings::IniFormat);
    // Any status other than NoError is a format error to QSettings, which is why the rows with a
    // BOM or a # comment are marked false and never reach this helper.
    QCOMPARE(ini.status(), QSettings::NoError);
    // Each fallback is the default as text, so a key the file leaves out must still equal the
    // matching member of expected; a file without return gives "30000", which a default HouseRules
    // also has.
    auto text = [&](const char* key, const QString& fallback) {
        return ini.value(QLatin1String(key), fallback).toString();
    };
    QCOMPARE(text("rules/return", "30000"), QString::number(expected.returnPoints));
    // Rounding and settle are compared by name, so the words the reader accepts must be exactly
    // what RoundingName and SettleModeName give.
    QCOMPARE(text("rules/rounding", "standard"), RoundingName(expected.rounding));
    QCOMPARE(text("rules/settle", "standard"), SettleModeName(expected.settle));
    QCOMPARE(text("rules/tobi", "0"), QString::number(expected.tobi));
    QCOMPARE(text("rules/chip", "0"), QString::number(expected.chip));
    QCOMPARE(text("rules/fee", "0"), QString::number(expected.fee));
    // Key pN pairs with chips[N - 1], so p1 is chips[0] and, with the six values the data rows
    // give, p6 is chips[5].
    for (int p = 1; p <= PlayerCount; ++p)
        QCOMPARE(text(qPrintable(QStringLiteral("chips/p%1").arg(p)), "0"),
                 QString::number(expected.chips[p - 1]));
}

} // namespace

// Every test works on a file in its own QTemporaryDir, so no row sees a file left by another.
class TestHouseRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEveryKey_data();
    void readsEveryKey();
    void refusesBadValues_data();
    void refusesBadValues();
    void writesWhatItReads_data();
    void writesWhatItReads();
    void defaultsAreNoFile();
    void writeRefusesWhatReadWouldRefuse_data();
    void writeRefusesWhatReadWouldRefuse();
    void readsOnlyRegularFiles();
};

void TestHouseRules::readsEveryKey_data()
{
    QTest::addColumn<QByteArray>("text");
    // The column needs HouseRules to be a registered metatype with operator==; designated
    // initializers in the rows leave every member they do not name at its default.
    QTest::addColumn<HouseRules>("expected");
    // Whether QSettings reads the same texts (it keeps full-width digits and a plus sign
    // as typed, and flags "#" comments and a BOM as format errors).
    QTest::addColumn<bool>("sameInQSettings");

    QTest::newRow("empty file: defaults") << QByteArray() << HouseRules{} << true;
    QTest::newRow("return 0") << QByteArray("[rules]\nreturn=0\n") << HouseRules{.returnPoints = 0}
                              << true;
    QTest::newRow("return 25000") << QByteArray("[rules]\r\nreturn=25000\r\n")
                                  << HouseRules{.returnPoints = 25000} << true;
    QTest::newRow("return 1000000")
        << QByteArray("[rules]\nreturn=1000000\n") << HouseRules{.returnPoints = 1000000} << true;
    QTest::newRow("rounding standard") << QByteArray("[rules]\nrounding=standard\n")
                                       << HouseRules{.rounding = Rounding::Standard} << true;
    QTest::newRow("rounding none")
        << QByteArray("[rules]\nrounding=none\n") << HouseRules{.rounding = Rounding::None} << true;
    QTest::newRow("rounding half-up") << QByteArray("[rules]\nrounding=half-up\n")
                                      << HouseRules{.rounding = Rounding::HalfUp} << true;
    QTest::newRow("rounding five-down") << QByteArray("[rules]\nrounding=five-down\n")
                                        << HouseRules{.rounding = Rounding::FiveDown} << true;
    QTest::newRow("rounding down")
        << QByteArray("[rules]\nrounding=down\n") << HouseRules{.rounding = Rounding::Down} << true;
    QTest::newRow("settle standard") << QByteArray("[rules]\nsettle=standard\n")
                                     << HouseRules{.settle = SettleMode::Standard} << true;
    QTest::newRow("settle zero-sum") << QByteArray("[rules]\nsettle=zero-sum\n")
                                     << HouseRules{.settle = SettleMode::ZeroSum} << true;
    QTest::newRow("tobi, chip and fee at 0")
        << QByteArray("[rules]\ntobi=0\nchip=0\nfee=0\n") << HouseRules{} << true;
    QTest::newRow("tobi, chip and fee at their limit")
        << QByteArray("[rules]\ntobi=100000\nchip=100000\nfee=100000\n")
        << HouseRules{.tobi = 100000, .chip = 100000, .fee = 100000} << true;
    // 12 - 5 + 0 - 10 + 3 + 0 = 0, which is what lets these chips through while chip is 100.
    QTest::newRow("chips summing to 0 with chip set")
        << QByteArray("[rules]\nchip=100\n[chips]\np1=12\np2=-5\np3=0\np4=-10\np5=3\np6=0\n")
        << HouseRules{.chip = 100, .chips = {12, -5, 0, -10, 3, 0}} << true;
    // A sum of 7 passes only because chip stays 0; the refused row with chip=100 and chips summing
    // to 1 is the other side of this rule.
    QTest::newRow("chips need not sum to 0 while chip is 0")
        << QByteArray("[chips]\np6=7\n") << HouseRules{.chips = {0, 0, 0, 0, 0, 7}} << true;
    // tobi is set to 5 and then to 6, and the last one wins, while the two [chips] blocks add p1
    // and p2 rather than one replacing the other.
    QTest::newRow("sections in any order, a section twice, later key wins")
        << QByteArray("[chips]\np1=1\n[rules]\ntobi=5\n[chips]\np2=2\n[rules]\ntobi=6\n")
        << HouseRules{.tobi = 6, .chips = {1, 2, 0, 0, 0, 0}} << true;
    // Section names and keys are trimmed, quotes around a value are dropped, text after ";" is
    // ignored, and a lone \r ends a line just as \n does.
    QTest::newRow("blanks, quotes, a comment after the value, LF and lone CR")
        << QByteArray("\n  [ rules ]  \r  return = \"25000\" ; the house line\r\n"
                      "; comment\nrounding =down\n")
        << HouseRules{.returnPoints = 25000, .rounding = Rounding::Down} << true;
    // Keys before any section and whole sections other than [rules] and [chips] are skipped,
    // unlike a misspelt key inside [rules], which is refused.
    QTest::newRow("other sections and general keys are someone else's")
        << QByteArray("top=1\n[General]\nreturn=1\n[rules]\nfee=300\n[window]\nx=2\n")
        << HouseRules{.fee = 300} << true;
    // QSettings would hand these values back as typed, so the comparison with it is skipped for
    // this row.
    QTest::newRow("full-width digits and a plus sign, as the number fields take them")
        << QByteArray("[rules]\ntobi=\xEF\xBC\x95\xEF\xBC\x90\xEF\xBC\x90\n[chips]\np1=+3\n")
        << HouseRules{.tobi = 500, .chips = {3, 0, 0, 0, 0, 0}} << false;
    QTest::newRow("a # comment and a BOM")
        << QByteArray("\xEF\xBB\xBF# written by hand\n[rules]\nreturn=35000\n")
        << HouseRules{.returnPoints = 35000} << false;
}

void TestHouseRules::readsEveryKey()
{
    QFETCH(QByteArray, text);
    QFETCH(HouseRules, expected);
    QFETCH(bool, sameInQSettings);

    QTemporaryDir dir;
    writeBytes(HouseRulesFilePath(dir.path()), text);
    // ReadHouseRules takes the folder, not the file; HouseRulesFilePath gives the path inside it
    // where the reader looks.
    QCOMPARE(ReadHouseRules(dir.path()), expected);
    if (sameInQSettings)
        compareWithQSettings(HouseRulesFilePath(dir.path()), expected);
}

void TestHouseRules::refusesBadValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("named"); // the key as the message names it

    QTest::newRow("return below 0") << QByteArray("[rules]\nreturn=-1\n") << 2 << "return「-1」";
    QTest::newRow("return above 1000000")
        << QByteArray("[rules]\nreturn=1000001\n") << 2 << "return「1000001」";
    QTest::newRow("return with a fraction")
        << QByteArray("[rules]\nreturn=30000.5\n") << 2 << "return「30000.5」";
    QTest::newRow("return with a thousands comma (a list to QSettings)")
        << QByteArray("[rules]\nreturn=30,000\n") << 2 << "return「30,000」";
    QTest::newRow("return empty") << QByteArray("[rules]\n\nreturn=\n") << 3 << "return「」";
    QTest::newRow("rounding unknown")
        << QByteArray("[rules]\nrounding=up\n") << 2 << "rounding「up」";
    QTest::newRow("rounding in capitals")
        << QByteArray("[rules]\nrounding=Half-Up\n") << 2 << "rounding「Half-Up」";
    QTest::newRow("settle unknown")
        << QByteArray("[rules]\nsettle=zerosum\n") << 2 << "settle「zerosum」";
    QTest::newRow("tobi above 100000")
        << QByteArray("[rules]\ntobi=100001\n") << 2 << "tobi「100001」";
    QTest::newRow("chip below 0") << QByteArray("[rules]\nchip=-100\n") << 2 << "chip「-100」";
    QTest::newRow("fee not a number") << QByteArray("[rules]\nfee=¥500\n") << 2 << "fee「¥500」";
    // The reader does not unescape values, so this stays text that is not a number and is refused.
    QTest::newRow("fee with an escape QSettings would read")
        << QByteArray("[rules]\nfee=\\x35\n") << 2 << "fee「\\x35」";
    QTest::newRow("chips not a whole number")
        << QByteArray("[chips]\np3=1.5\n") << 2 << "p3「1.5」";
    QTest::newRow("chips beyond 32 bits")
        << QByteArray("[chips]\np1=2147483648\n") << 2 << "p1「2147483648」";
    // For a range error the detail also states the bounds, here -99999 to 99999.
    QTest::newRow("chips beyond what 精算 takes")
        << QByteArray("[chips]\np2=-100000\n") << 2 << "p2「-100000」は -99999 から 99999";
    QTest::newRow("chips whose yen at this chip would not fit")
        << QByteArray("[chips]\np1=30000\np2=-30000\n[rules]\nchip=100000\n") << 2
        << "p1「30000」は -21474 から 21474";
    QTest::newRow("chips not summing to 0 while chip is set")
        << QByteArray("[rules]\nchip=100\n[chips]\np1=3\np2=-2\n") << 5 << "p1～p6 の合計が 1";
    QTest::newRow("a seventh player") << QByteArray("[chips]\np7=1\n") << 2 << "p7";
    QTest::newRow("a misspelt key") << QByteArray("[rules]\nrouding=down\n") << 2 << "rouding";
    QTest::newRow("a line that is not key=value")
        << QByteArray("[rules]\nreturn 25000\n") << 2 << "return 25000";
    QTest::newRow("a section without its bracket")
        << QByteArray("[rules\nreturn=1\n") << 1 << "[rules";
}

void TestHouseRules::refusesBadValues()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, named);

    QTemporaryDir dir;
    const QString path = HouseRulesFilePath(dir.path());
    writeBytes(path, text);
    try {
        ReadHouseRules(dir.path());
        // QFAIL is reached only if ReadHouseRules returns instead of throwing.
        QFAIL("no error");
    } catch (const StoreError& e) {
        QCOMPARE(e.kind(), StoreError::Kind::Malformed);
        QCOMPARE(e.line(), line);
        // message() carries the file path in native separators, while detail() names the key and
        // its value.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        QVERIFY2(e.detail().contains(named), qPrintable(e.message()));
    }
}

void TestHouseRules::writesWhatItReads_data()
{
    QTest::addColumn<HouseRules>("rules");

    QTest::newRow("one key off its default") << HouseRules{.rounding = Rounding::FiveDown};
    QTest::newRow("every key set") << HouseRules{.returnPoints = 25000,
                                                 .rounding = Rounding::None,
                                                 .settle = SettleMode::ZeroSum,
                                                 .tobi = 1000,
                                                 .chip = 100,
                                                 .fee = 500,
                                                 .chips = {30, -10, -25, 0, 5, 0}};
    // The upper end of every range at once; the chips also sum to 0, though with chip at 0 they
    // need not.
    QTest::newRow("limits") << HouseRules{.returnPoints = 1000000,
                                          .tobi = 100000,
                                          .chip = 0,
                                          .fee = 100000,
                                          .chips = {99999, -99999, 0, 0, 0, 0}};
    // 21474 is the largest count allowed at chip=100000, the same bound the refused row tests from
    // the other side.
    QTest::newRow("chips at their limit at a high chip")
        << HouseRules{.chip = 100000, .chips = {21474, -21474, 0, 0, 0, 0}};
}

void TestHouseRules::writesWhatItReads()
{
    QFETCH(HouseRules, rules);

    QTemporaryDir dir;
    WriteHouseRules(dir.path(), rules);
    const QString path = HouseRulesFilePath(dir.path());
    // The file must equal FormatHouseRules byte for byte, so WriteHouseRules adds nothing to the
    // formatted text; it is then read back by both the reader and QSettings.
    QCOMPARE(readBytes(path), FormatHouseRules(rules));
    QCOMPARE(ReadHouseRules(dir.path()), rules);
    compareWithQSettings(path, rules);
}

void TestHouseRules::defaultsAreNoFile()
{
    QTemporaryDir dir;
    const QString path = HouseRulesFilePath(dir.path());
    QCOMPARE(ReadHouseRules(dir.path()), HouseRules{});

    // Writing all defaults leaves no file at all, not a file full of default values.
    WriteHouseRules(dir.path(), HouseRules{});
    QVERIFY(!QFile::exists(path));

    // The layout scripts can rely on: [rules] in full, [chips] only once someone has chips.
    WriteHouseRules(dir.path(), HouseRules{.tobi = 500});
    // CRLF line ends, the [rules] keys in this fixed order with defaults written out, and no
    // [chips] section because every chip count is 0.
    QCOMPARE(readBytes(path), QByteArray("[rules]\r\nreturn=30000\r\nrounding=standard\r\n"
                                         "settle=standard\r\ntobi=500\r\nchip=0\r\nfee=0\r\n"));

    // Returning to defaults removes the file written just before, and reading again gives the
    // defaults.
    WriteHouseRules(dir.path(), HouseRules{});
    QVERIFY(!QFile::exists(path));
    QCOMPARE(ReadHouseRules(dir.path()), HouseRules{});
}

void TestHouseRules::writeRefusesWhatReadWouldRefuse_data()
{
    QTest::addColumn<HouseRules>("rules");
    QTest::addColumn<QString>("named");

    QTest::newRow("return") << HouseRules{.returnPoints = -1} << "return「-1」";
    // A value outside the named enumerators appears in the message as its number.
    QTest::newRow("rounding") << HouseRules{.rounding = Rounding(9)} << "rounding「9」";
    QTest::newRow("settle") << HouseRules{.settle = SettleMode(2)} << "settle「2」";
    QTest::newRow("tobi") << HouseRules{.tobi = 100001} << "tobi「100001」";
    QTest::newRow("chip") << HouseRules{.chip = -1} << "chip「-1」";
    QTest::newRow("fee") << HouseRules{.fee = 200000} << "fee「200000」";
    QTest::newRow("chips") << HouseRules{.chip = 10, .chips = {1, 0, 0, 0, 0, 0}}
                           << "p1～p6 の合計が 1";
}

void TestHouseRules::writeRefusesWhatReadWouldRefuse()
{
    QFETCH(HouseRules, rules);
    QFETCH(QString, named);

    QTemporaryDir dir;
    // The fee=300 file is written first, so the read at the end shows that a refused write leaves
    // the old file as it was.
    const HouseRules before{.fee = 300};
    WriteHouseRules(dir.path(), before);
    try {
        WriteHouseRules(dir.path(), rules);
        QFAIL("no error");
    } catch (const StoreError& e) {
        // A refusal on write is WriteFailed, not Malformed as on read, though detail() names the
        // key in the same form.
        QCOMPARE(e.kind(), StoreError::Kind::WriteFailed);
        QVERIFY2(e.detail().contains(named), qPrintable(e.message()));
    }
    QCOMPARE(ReadHouseRules(dir.path()), before);
}

// The same reader as the other session files: a folder or a special file in the file's
// place is an error, not a night without house rules.
void TestHouseRules::readsOnlyRegularFiles()
{
    QTemporaryDir dir;
    // A directory stands where the file would be.
    QVERIFY(QDir(dir.path()).mkdir(HouseRulesFileName()));
    QVERIFY_THROWS_EXCEPTION(StoreError, ReadHouseRules(dir.path()));
    // Both kinds of write throw: writing the defaults, which would otherwise remove the file, and
    // writing a rule off its default, which would otherwise write it.
    QVERIFY_THROWS_EXCEPTION(StoreError, WriteHouseRules(dir.path(), HouseRules{}));
    QVERIFY_THROWS_EXCEPTION(StoreError, WriteHouseRules(dir.path(), HouseRules{.tobi = 1}));
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestHouseRules)
#include "tst_house_rules.moc"
