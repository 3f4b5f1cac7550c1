/*
 * Tests of SessionStore's settings file and score file, and of the number readers in
 * core/number_text. Each test builds a session in a QTemporaryDir, puts exact bytes there with
 * writeBytes or copySample, and checks what the store reads or writes against fixed bytes or
 * against what the static ParseScores, ParseSettings, FormatRecord and DecodeText give for the
 * same bytes. A score file here always starts with the sentinel line "0,0,0,0,0,0,0\r\n". Refusals
 * are checked through the StoreError they throw: its kind, line, file, message and detail. Several
 * tests use POSIX calls (stat, link, utimensat, setrlimit) and so need such a system.
 */
#include "core/number_text.h"
#include "store/session_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vesk;
using namespace Qt::StringLiterals;

// Lets HanchanRecord be a QTest data column, as formatWritesEachNumberInFull_data uses it.
Q_DECLARE_METATYPE(HanchanRecord)

namespace {

// VESK_SAMPLES_DIR is a macro that must be defined when this file is built; copySample and the
// sample-based rows read the folders six-players, empty and legacy-shift-jis under it.
const QString SamplesDir = QStringLiteral(VESK_SAMPLES_DIR);

// Gives an empty array for a file that cannot be opened, so a missing file and an empty one
// compare the same here.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY inside this helper returns only from the helper: a failed open is recorded as a failure,
// but the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Copies both session files of one sample folder into `to`. QFile::copy does not overwrite, so
// `to` must not already hold either file.
void copySample(const QString& sample, const QString& to)
{
    for (const QString& name : {SessionStore::settingsFileName(), SessionStore::scoreFileName()})
        QVERIFY(QFile::copy(SamplesDir + u'/' + sample + u'/' + name, to + u'/' + name));
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows its namesake runs once per
// row.
class TestSessionStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new session is exactly eleven quoted fields (six empty names, then 50, 25000, 500, 250, 0)
    // ending in CR LF, and a score file that holds only the sentinel.
    void newSessionFilesAreByteExact()
    {
        QTemporaryDir dir;
        SessionStore store(dir.path());
        store.WriteSettings(SessionSettings::NewSession());
        store.ResetScoreFile();
        QCOMPARE(
            readBytes(store.settingsFilePath()),
            QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n"));
        QCOMPARE(readBytes(store.scoreFilePath()), QByteArray("0,0,0,0,0,0,0\r\n"));

        // The fresh score file reads back as a single record, and that record is the sentinel.
        const auto records = store.ReadHanchanRecords();
        QCOMPARE(records.size(), 1);
        QVERIFY(records[0].isSentinel());
        QCOMPARE(store.ReadSettings(), SessionSettings::NewSession());
    }

    // Names holding a comma, a lone space or nothing must survive the quoting and come back
    // unchanged.
    void settingsRoundTripKeepsTextsAsTyped()
    {
        QTemporaryDir dir;
        SessionStore store(dir.path());
        SessionSettings s;
        s.names = {QStringLiteral("東家"),
                   QStringLiteral("a,b"),
                   QStringLiteral(" "),
                   QStringLiteral("d"),
                   QString(),
                   QStringLiteral("六")};
        s.rate = QStringLiteral("75");
        s.tieRule = QStringLiteral("1");
        store.WriteSettings(s);
        QCOMPARE(store.ReadSettings(), s);
        // The bytes start with the opening quote and then the UTF-8 of 東家, which shows no byte
        // order mark is written before a kanji name.
        QVERIFY(readBytes(store.settingsFilePath())
                    .startsWith("\"\xE6\x9D\xB1\xE5\xAE\xB6\",\"a,b\",\" \""));
    }

    void shiftJisSettingsShowTheirNames_data()
    {
        QTest::addColumn<QByteArray>("line"); // the settings line, as saved on Japanese Windows
        QTest::addColumn<QStringList>("names");
        // Taken from the legacy sample, so its bytes are exactly those of a file saved in
        // Shift_JIS.
        QTest::newRow("kanji: not valid UTF-8")
            << readBytes(SamplesDir + u"/legacy-shift-jis/"_s + SessionStore::settingsFileName())
            << QStringList{u"東家"_s, u"南家"_s, u"西家"_s, u"北家"_s};
        // ﾐｷ ﾕｷ ﾏｷ ﾚｲ in Shift_JIS are also valid UTF-8, where they read as з շ Ϸ ڲ.
        QTest::newRow("half-width katakana: valid UTF-8 too")
            << QByteArray("\"\xD0\xB7\",\"\xD5\xB7\",\"\xCF\xB7\",\"\xDA\xB2\",\"\",\"\","
                          "\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n")
            << QStringList{u"ﾐｷ"_s, u"ﾕｷ"_s, u"ﾏｷ"_s, u"ﾚｲ"_s};
        // ﾂｶ ﾂｷ ﾂｱ ﾂｿ are C2 B6, C2 B7, C2 B1, C2 BF: in UTF-8 the Latin-1 signs ¶ · ± ¿.
        QTest::newRow("half-width katakana: Latin-1 signs in UTF-8")
            << QByteArray("\"\xC2\xB6\",\"\xC2\xB7\",\"\xC2\xB1\",\"\xC2\xBF\",\"\",\"\","
                          "\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n")
            << QStringList{u"ﾂｶ"_s, u"ﾂｷ"_s, u"ﾂｱ"_s, u"ﾂｿ"_s};
        // The ASCII names a and b read the same in either encoding, so only the first two fields
        // decide the reading; each holds pairs of bytes that are also valid UTF-8.
        QTest::newRow("half-width katakana: ﾂ and ﾃ pairs")
            << QByteArray("\"\xC2\xB6\xC2\xB7\",\"\xC3\xB1\",\"a\",\"b\",\"\",\"\","
                          "\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n")
            << QStringList{u"ﾂｶﾂｷ"_s, u"ﾃｱ"_s, u"a"_s, u"b"_s};
    }
    void shiftJisSettingsShowTheirNames()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        SessionStore store(dir.path());
        writeBytes(store.settingsFilePath(), line);
        SessionSettings s = store.ReadSettings();
        // Only the first four names are compared; the other two are empty in every row.
        QCOMPARE(QStringList(s.names.begin(), s.names.begin() + 4), names);
        // Saved again (in UTF-8), they read back as themselves.
        store.WriteSettings(s);
        QCOMPARE(store.ReadSettings(), s);
    }

    // A settings file's names read as DecodeText reads the whole file, whichever encoding
    // that settles on: names beside Japanese ones, foreign letters, a BOM, no valid UTF-8.
    void settingsNamesReadAsDecodeTextReadsThem_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("ASCII") << QByteArray("Sato");
        QTest::newRow("kanji") << QByteArray("\xE6\x9D\xB1\xE5\xAE\xB6");
        QTest::newRow("Cyrillic: half-width katakana in Shift_JIS") << QByteArray("\xD0\xB7");
        QTest::newRow("Cyrillic beside kanji") << QByteArray("\xD0\xB7\xE6\x9D\xB1");
        QTest::newRow("Latin-1 signs") << QByteArray("\xC2\xB6\xC2\xB7");
        QTest::newRow("a yen sign") << QByteArray("\xC2\xA5");
        QTest::newRow("full-width letters") << QByteArray("\xEF\xBC\xA1");
        QTest::newRow("beyond U+FFFF") << QByteArray("\xF0\x9F\x80\x84");
        QTest::newRow("beyond U+FFFF beside kanji") << QByteArray("\xF0\x9F\x80\x84\xE6\x9D\xB1");
        QTest::newRow("Shift_JIS kanji") << QByteArray("\x93\x8C\x89\xC6");
        QTest::newRow("neither encoding") << QByteArray("\xFF\xFE");
        QTest::newRow("a BOM") << QByteArray("\xEF\xBB\xBF\xD0\xB7");
        QTest::newRow("a noncharacter beside kanji") << QByteArray("\xEF\xBF\xBE\xE6\x9D\xB1");
        QTest::newRow("a surrogate beside kanji") << QByteArray("\xED\xA0\x80\xE6\x9D\xB1");
        QTest::newRow("an overlong slash beside kanji") << QByteArray("\xE0\x80\xAF\xE6\x9D\xB1");
        QTest::newRow("a cut sequence") << QByteArray("\xE6\x9D");
    }
    void settingsNamesReadAsDecodeTextReadsThem()
    {
        QFETCH(QByteArray, name);
        // A row whose bytes begin with the UTF-8 mark gets the mark in front of the whole line,
        // before the opening quote, so it stands for a file that starts with a BOM rather than a
        // name that holds one.
        const bool bom = name.startsWith("\xEF\xBB\xBF");
        const QByteArray line =
            (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + '"' + name.mid(bom ? 3 : 0) +
            "\",\"b\",\"\",\"\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n";
        // The whole line is decoded at once, so the expected name is whatever the encoding chosen
        // for the whole file makes of the first field's bytes.
        const QString decoded = SessionStore::DecodeText(line);
        const SessionSettings s = SessionStore::ParseSettings(line, u"veskini.qrl"_s);
        // section(u'"', 1, 1) takes the text between the first two quote signs. For "Sato","b",…
        // that is Sato. No row's name holds a quote byte.
        QCOMPARE(s.names[0], decoded.section(u'"', 1, 1));
        QCOMPARE(s.names[1], u"b"_s);
        QCOMPARE(s.rate, u"50"_s);
    }

    // Names the program writes in UTF-8 read back as themselves, also those whose bytes are
    // half-width katakana in Shift_JIS; the usual ones are written without a BOM.
    void writtenNamesReadBackAsThemselves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("marked");
        QTest::newRow("kanji") << u"東家"_s << false;
        QTest::newRow("half-width katakana") << u"ﾂｶ"_s << false;
        QTest::newRow("kanji and a Latin-1 sign") << u"田中¶"_s << false;
        QTest::newRow("a yen sign") << u"¥"_s << false;
        // Ç is C3 87, and in Shift_JIS ﾃ then a symbol of row 13 with the next byte.
        QTest::newRow("accented Latin") << u"Çelik"_s << true;
        QTest::newRow("Latin-1 signs alone") << u"¶·±"_s << true;
        // As earlier versions wrote them, without a mark: they must still read as themselves.
        QTest::newRow("a Latin-1 sign within a Latin name") << u"Ken·Ichi"_s << false;
        QTest::newRow("a Latin-1 sign before a Latin name") << u"©Sato"_s << false;
        QTest::newRow("a Latin-1 sign after a digit") << u"No.2½"_s << false;
    }
    void writtenNamesReadBackAsThemselves()
    {
        QFETCH(QString, name);
        QFETCH(bool, marked);
        QTemporaryDir dir;
        SessionStore store(dir.path());
        SessionSettings s;
        s.names = {name, u"b"_s, u"c"_s, u"d"_s, {}, {}};
        store.WriteSettings(s);
        QCOMPARE(store.ReadSettings(), s);
        // A byte order mark is written exactly when the row is marked: for names whose UTF-8 bytes
        // could also be read as Shift_JIS, and never for the usual ones.
        QCOMPARE(readBytes(store.settingsFilePath()).startsWith("\xEF\xBB\xBF"), marked);
    }

    void rewriteOfWhatWasReadIsByteIdentical_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::newRow("six players") << QStringLiteral("six-players");
        QTest::newRow("empty") << QStringLiteral("empty");
        QTest::newRow("legacy") << QStringLiteral("legacy-shift-jis");
    }
    // Each sample's score file, read and written again whole, must come out byte for byte as it
    // was, the legacy Shift_JIS one included.
    void rewriteOfWhatWasReadIsByteIdentical()
    {
        QFETCH(QString, sample);
        QTemporaryDir dir;
        copySample(sample, dir.path());
        SessionStore store(dir.path());
        const QByteArray before = readBytes(store.scoreFilePath());
        store.RewriteScoreFile(store.ReadHanchanRecords());
        QCOMPARE(readBytes(store.scoreFilePath()), before);
    }

    // Every number as its decimal text, the longest and most negative included.
    void formatWritesEachNumberInFull_data()
    {
        QTest::addColumn<HanchanRecord>("record");
        // A default HanchanRecord is the sentinel, as the isSentinel check below relies on.
        QTest::newRow("sentinel") << HanchanRecord{};
        QTest::newRow("one digit to ten") << HanchanRecord{9, {1, 9, 10, 99, 100, 999}};
        QTest::newRow("powers of ten and one less")
            << HanchanRecord{10, {1000, 9999, 10000, 99999, 100000, 999999999}};
        QTest::newRow("negatives") << HanchanRecord{100, {-1, -10, -99, -100, -16800, -1000000000}};
        QTest::newRow("32-bit ends") << HanchanRecord{32767,
                                                      {std::numeric_limits<qint32>::max(),
                                                       std::numeric_limits<qint32>::min(),
                                                       2147483646, -2147483647, 1000000000, 0}};
    }
    void formatWritesEachNumberInFull()
    {
        QFETCH(HanchanRecord, record);
        // The expected line is built on its own with QByteArray::number, so FormatRecord is
        // checked against plain decimal text: the number, then a comma and each score, then CR LF.
        QByteArray expected = QByteArray::number(record.number);
        for (const qint32 score : record.scores)
            expected += ',' + QByteArray::number(score);
        expected += "\r\n";
        QCOMPARE(SessionStore::FormatRecord(record), expected);
        // FormatScoreFile adds no sentinel of its own: the list given starts with one, and its
        // line is the first of the expected bytes.
        QCOMPARE(SessionStore::FormatScoreFile({HanchanRecord{}, record}),
                 "0,0,0,0,0,0,0\r\n" + expected);
        // The sentinel row is not parsed back: a second line numbered 0 after the sentinel is
        // refused, as the row "hanchan number 0 after the sentinel" shows.
        if (!record.isSentinel())
            QCOMPARE(SessionStore::ParseScores(
                         SessionStore::FormatScoreFile({HanchanRecord{}, record}), {})
                         .constLast(),
                     record);
    }

    // Only a file exactly as the program writes it may be appended to or cut in place as
    // if it had been written again whole.
    void parseTellsAFileAsTheProgramWritesIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("canonical");
        const QByteArray written = "0,0,0,0,0,0,0\r\n1,40000,-5000,999,0,35000,30000\r\n";
        QTest::newRow("as written") << written << true;
        QTest::newRow("the sentinel alone") << QByteArray("0,0,0,0,0,0,0\r\n") << true;
        QTest::newRow("LF line ends") << QByteArray(written).replace("\r\n", "\n") << false;
        QTest::newRow("one LF line end")
            << QByteArray("0,0,0,0,0,0,0\r\n1,40000,-5000,999,0,35000,30000\n") << false;
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + written << false;
        QTest::newRow("leading zero") << QByteArray(written).replace(",35000", ",035000") << false;
        QTest::newRow("minus zero") << QByteArray(written).replace(",0,", ",-0,") << false;
        QTest::newRow("blank line at the end") << written + "\r\n" << false;
        QTest::newRow("ten digits") << QByteArray(written).replace("40000", "0000040000") << false;
        // Lines with more lines after them are read eight digits at a time.
        QByteArray after;
        // Four more lines, numbered 2 to 5, so the rows marked long reach the quicker reading of
        // lines that have lines after them.
        for (int n = 2; n <= 5; ++n)
            after += QByteArray::number(n) + ",31000,29000,-2000,999,42000,0\r\n";
        QTest::newRow("long, as written") << written + after << true;
        QTest::newRow("long, LF line end")
            << QByteArray(written).replace("30000\r\n", "30000\n") + after << false;
        QTest::newRow("long, leading zero")
            << QByteArray(written).replace(",35000", ",035000") + after << false;
        QTest::newRow("long, minus zero")
            << QByteArray(written).replace(",0,", ",-0,") + after << false;
        // A zero before the hanchan number itself, "01", is enough to make the file not as
        // written.
        QTest::newRow("long, leading zero number")
            << QByteArray(written).replace("\n1,", "\n01,") + after << false;
    }
    void parseTellsAFileAsTheProgramWritesIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, canonical);
        // Set to the opposite of what is expected, so the check below proves ParseScores sets the
        // flag in both directions and does not just leave it.
        bool told = !canonical;
        const QList<HanchanRecord> records =
            SessionStore::ParseScores(bytes, {}, SessionStore::TornLine::Refuse, &told);
        QCOMPARE(told, canonical);
        // A file reported as written by the program must format back to exactly its bytes; that is
        // what makes an append or a cut in place safe.
        if (canonical)
            QCOMPARE(SessionStore::FormatScoreFile(records), bytes);
    }

    // A change in place goes only to the file as it was read: one changed since, even to the
    // same size and time, or one that shares its bytes with another name, is left alone.
    void inPlaceChangesNeedTheFileAsItWasRead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("unchanged") << QString();
        QTest::newRow("grown") << u"grown"_s;
        QTest::newRow("same size, time set back") << u"same size"_s;
        QTest::newRow("replaced by a copy") << u"replaced"_s;
        QTest::newRow("a second name") << u"linked"_s;
    }
    void inPlaceChangesNeedTheFileAsItWasRead()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        const QByteArray written = "0,0,0,0,0,0,0\r\n1,40000,30000,20000,10000,999,999\r\n";
        writeBytes(store.scoreFilePath(), written);
        // ReadHanchanRecords fills the mark with what it learned of the file as read; the mark is
        // then held against the file before anything is changed in place.
        ScoreFileMark mark;
        store.ReadHanchanRecords({}, &mark);
        QVERIFY(mark.canonical);
        // 15 is the length of the sentinel line "0,0,0,0,0,0,0\r\n" (seven digits, six commas, CR
        // LF), where the second and last line begins.
        QCOMPARE(mark.lastLineStart(), qint64(15));

        const QByteArray path = QFile::encodeName(store.scoreFilePath());
        struct stat was {};
        QCOMPARE(::stat(path.constData(), &was), 0);
        QByteArray now = written;
        if (change == u"grown") {
            now += "2,40000,30000,20000,10000,999,999\r\n";
            writeBytes(store.scoreFilePath(), now);
        } else if (change == u"same size") {
            // Swapping two five-digit scores keeps the size the same; the utimensat call below
            // then puts back the old access and modification times, so only the content differs.
            now.replace("40000,30000", "30000,40000");
            writeBytes(store.scoreFilePath(), now);
            const timespec times[2] = {was.st_atim, was.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        } else if (change == u"replaced") {
            // The old file is kept under another name and a new one with the same bytes takes its
            // place: same content, but a different file.
            QVERIFY(QFile::rename(store.scoreFilePath(), dir.filePath(u"old"_s)));
            writeBytes(store.scoreFilePath(), now);
        } else if (change == u"linked") {
            // A hard link gives the same file a second name; an append in place would then change
            // what "kept" holds as well.
            QCOMPARE(
                ::link(path.constData(), QFile::encodeName(dir.filePath(u"kept"_s)).constData()),
                0);
        }

        const HanchanRecord next{2, {25000, 25000, 25000, 25000, 999, 999}};
        // The mark matches only the untouched file; each change, even one with equal size and
        // times, is told.
        QCOMPARE(store.ScoreFileIs(mark), change.isEmpty());
        if (!change.isEmpty()) {
            // Every changed case is refused, and the file keeps the bytes the test last gave it.
            QVERIFY_THROWS_EXCEPTION(StoreError, store.AppendHanchanRecord(next, mark));
            QCOMPARE(readBytes(store.scoreFilePath()), now);
            return;
        }
        // The append returns a fresh mark for the grown file, which matches it, while the old mark
        // no longer does.
        const ScoreFileMark after = store.AppendHanchanRecord(next, mark);
        QCOMPARE(readBytes(store.scoreFilePath()), written + SessionStore::FormatRecord(next));
        QVERIFY(store.ScoreFileIs(after));
        QVERIFY(!store.ScoreFileIs(mark));
        QCOMPARE(after.lastLineStart(), qint64(written.size()));
    }

    void appendNumbersAndFormatsTheLine()
    {
        QTemporaryDir dir;
        SessionStore store(dir.path());
        // LF-only, with a blank line at the end, as an edited file may be.
        writeBytes(store.scoreFilePath(), "0,0,0,0,0,0,0\n7,40000,30000,20000,10000,999,999\n\n");
        // The blank line at the end is not a record, so there are two: the sentinel and hanchan 7.
        auto records = store.ReadHanchanRecords();
        QCOMPARE(records.size(), 2);
        // The next number is one more than the last one read, 7 + 1 = 8.
        HanchanRecord next{qint16(records.last().number + 1),
                           {-16800, 999, 50000, 41800, 25000, 999}};
        store.AppendHanchanRecord(next);
        // The appended line ends in CR LF while the earlier lines keep their LF, and the blank
        // line that ended the file is gone.
        QCOMPARE(readBytes(store.scoreFilePath()),
                 QByteArray("0,0,0,0,0,0,0\n7,40000,30000,20000,10000,999,999\n"
                            "8,-16800,999,50000,41800,25000,999\r\n"));
        records = store.ReadHanchanRecords();
        QCOMPARE(records.last(), next);
        // 999 is the score of an absent seat, which isPresent tells apart.
        QVERIFY(!HanchanRecord::isPresent(records.last().scores[1]));

        // A number that would not read back is refused, and nothing is written.
        const QByteArray before = readBytes(store.scoreFilePath());
        // Number 8 once more would not be greater than the last line's 8, so the file could not be
        // read back; the append throws.
        QVERIFY_THROWS_EXCEPTION(StoreError, store.AppendHanchanRecord(next));
        QCOMPARE(readBytes(store.scoreFilePath()), before);
    }

    void malformedFilesNameFileAndLine_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("problem"); // part of the message, when it matters

        // The kinds are kept as ints so they fit a plain int data column.
        const int malformed = int(StoreError::Kind::Malformed);
        QTest::newRow("six numbers") << false << QByteArray("0,0,0,0,0,0,0\r\n1,1,2,3,4,5\r\n")
                                     << malformed << 2 << QString();
        QTest::newRow("eight numbers")
            << false << QByteArray("0,0,0,0,0,0,0,0\r\n") << malformed << 1 << QString();
        QTest::newRow("letter") << false << QByteArray("0,0,0,0,0,0,0\r\n1,2,3,x,5,6,7\r\n")
                                << malformed << 2 << QString();
        QTest::newRow("decimal") << false << QByteArray("0,0,0,0,0,0,0\r\n1,2.5,3,4,5,6,7\r\n")
                                 << malformed << 2 << QString();
        QTest::newRow("spaces") << false << QByteArray("0, 0,0,0,0,0,0\r\n") << malformed << 1
                                << QString();
        QTest::newRow("number beyond 16 bits")
            << false << QByteArray("0,0,0,0,0,0,0\r\n32768,1,2,3,4,5,6\r\n") << malformed << 2
            << QString();
        QTest::newRow("score beyond 32 bits")
            << false << QByteArray("0,0,0,0,0,0,0\r\n\r\n1,2147483648,0,0,0,0,0\r\n") << malformed
            << 2 << QString();
        QTest::newRow("score far beyond 32 bits")
            << false << QByteArray("0,0,0,0,0,0,0\r\n1,99999999999999999999999,0,0,0,0,0\r\n")
            << malformed << 2 << QString();
        QTest::newRow("blank line inside")
            << false << QByteArray("0,0,0,0,0,0,0\r\n\r\n1,1,2,3,4,5,6\r\n") << malformed << 2
            << QString();
        QTest::newRow("ten settings fields")
            << true
            << QByteArray("\"a\",\"b\",\"c\",\"d\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\"\r\n")
            << malformed << 1 << QString();
        QTest::newRow("unquoted settings field")
            << true
            << QByteArray(
                   "\"a\",\"b\",\"c\",\"d\",\"\",\"\",50,\"25000\",\"500\",\"250\",\"0\"\r\n")
            << malformed << 1 << QString();
        QTest::newRow("empty settings file: torn")
            << true << QByteArray() << int(StoreError::Kind::TornLine) << 1 << QString();

        // One verdict for every reader, naming the real problem.
        const QByteArray sentinel = "0,0,0,0,0,0,0\r\n";
        QTest::newRow("comma after the seventh number")
            << false << sentinel + "1,40000,30000,20000,10000,999,999,\r\n"
            << malformed << 2 << u"余分な「,」"_s;
        QTest::newRow("line ends CR only")
            << false << QByteArray("0,0,0,0,0,0,0\r1,40000,30000,20000,10000,999,999\r")
            << malformed << 1 << u"CR だけ"_s;
        QTest::newRow("settings line ends CR only")
            << true
            << QByteArray(
                   "\"a\",\"b\",\"c\",\"d\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\r")
            << malformed << 1 << u"CR だけ"_s;
        QTest::newRow("no sentinel first")
            << false << QByteArray("1,40000,30000,20000,10000,999,999\r\n") << malformed << 1
            << u"0,0,0,0,0,0,0"_s;
        QTest::newRow("sentinel with a score")
            << false << QByteArray("0,0,0,0,0,0,5\r\n") << malformed << 1 << u"0,0,0,0,0,0,0"_s;
        QTest::newRow("blank first line")
            << false << "\r\n" + sentinel << malformed << 1 << u"0,0,0,0,0,0,0"_s;
        QTest::newRow("hanchan number 0 after the sentinel")
            << false << sentinel + "0,40000,30000,20000,10000,999,999\r\n"
            << malformed << 2 << u"1 以上"_s;
        QTest::newRow("negative hanchan number")
            << false << sentinel + "-3,40000,30000,20000,10000,999,999\r\n"
            << malformed << 2 << u"1 以上"_s;
        QTest::newRow("repeated hanchan number")
            << false
            << sentinel +
                   "1,40000,30000,20000,10000,999,999\r\n1,40000,30000,20000,10000,999,999\r\n"
            << malformed << 3 << u"前の行の 1 より大きくありません"_s;
        QTest::newRow("hanchan numbers out of order")
            << false
            << sentinel +
                   "2,40000,30000,20000,10000,999,999\r\n1,40000,30000,20000,10000,999,999\r\n"
            << malformed << 3 << u"前の行の 2 より大きくありません"_s;
        QTest::newRow("damaged line before a torn one")
            << false << sentinel + "1,4OOOO,30000,20000,10000,999,999\r\n2,1" << malformed << 2
            << QString();
        QTest::newRow("missing score file")
            << false << QByteArray("<none>") << int(StoreError::Kind::Missing) << 0 << QString();
        QTest::newRow("missing settings file")
            << true << QByteArray("<none>") << int(StoreError::Kind::Missing) << 0 << QString();
    }
    void malformedFilesNameFileAndLine()
    {
        QFETCH(bool, settings);
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(int, line);
        QFETCH(QString, problem);

        QTemporaryDir dir;
        SessionStore store(dir.path());
        const QString path = settings ? store.settingsFilePath() : store.scoreFilePath();
        if (content != "<none>")
            writeBytes(path, content);
        try {
            if (settings)
                store.ReadSettings();
            else
                store.ReadHanchanRecords();
            QFAIL("no error");
        } catch (const StoreError& e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.line(), line);
            QCOMPARE(e.file(), path);
            // The message names the file by its path with the system's separators.
            QVERIFY(e.message().contains(QDir::toNativeSeparators(path)));
            if (line > 0)
                QVERIFY(e.message().contains(QStringLiteral(" %1 行目").arg(line)));
            QVERIFY2(e.message().contains(problem), qPrintable(e.message()));
            if (problem.contains(u"CR"_s)) // nothing else is wrong with such a file
                QVERIFY2(!e.message().contains(u"7 番目"_s), qPrintable(e.message()));
        }
        if (!settings && content == "<none>") {
            // Appending to a missing score file must not create a file without its sentinel.
            QVERIFY_THROWS_EXCEPTION(StoreError, store.AppendHanchanRecord(HanchanRecord{1, {}}));
            QVERIFY(!QFile::exists(path));
        }
    }

    // A score reads as its digits say in every seat, whether the line is read quickly (more
    // lines follow) or carefully (the last line), with either line end: the absent seat's
    // 999, which is told by its bytes at once, and numbers that only begin like it.
    void everySeatReadsItsScore_data()
    {
        QTest::addColumn<QByteArray>("score");
        QTest::addColumn<qint32>("value");
        QTest::newRow("absent") << QByteArray("999") << 999;
        QTest::newRow("four nines") << QByteArray("9999") << 9999;
        QTest::newRow("two nines") << QByteArray("99") << 99;
        QTest::newRow("nines, then more digits") << QByteArray("99900") << 99900;
        QTest::newRow("minus 999") << QByteArray("-999") << -999;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("eight digits") << QByteArray("12345678") << 12345678;
        QTest::newRow("nine digits") << QByteArray("-123456789") << -123456789;
    }
    void everySeatReadsItsScore()
    {
        QFETCH(QByteArray, score);
        QFETCH(qint32, value);
        QByteArray after;
        for (int n = 2; n <= 4; ++n)
            after += QByteArray::number(n) + ",25000,25000,999,25000,999,25000\r\n";
        // The tested score is put in each seat in turn, with 1000 in all the others.
        for (int seat = 0; seat < PlayerCount; ++seat) {
            // One field for the hanchan number, then one per seat.
            QByteArrayList fields(1 + PlayerCount, "1000");
            fields[0] = "1";
            fields[seat + 1] = score;
            for (const QByteArray lineEnd : {"\r\n", "\n"}) {
                // With the last flag the line ends the file; without it three sound lines follow,
                // so both the quick and the careful way of reading a line are covered.
                for (const bool last : {false, true}) {
                    const QByteArray bytes =
                        "0,0,0,0,0,0,0\r\n" + fields.join(',') + lineEnd + (last ? "" : after);
                    Scores expected;
                    expected.fill(1000);
                    expected[std::size_t(seat)] = value;
                    // Record 0 is the sentinel; record 1 is the line under test.
                    QCOMPARE(SessionStore::ParseScores(bytes, {}).at(1).scores, expected);
                }
            }
        }
    }

    // A long score file is read a piece at a time, a large one never whole: wherever a fault
    // falls, a line or a CR LF split between two pieces included, the file gets the verdict
    // the bytes get when parsed whole, and a sound file the same records.
    void longFileReadsAsItsBytesParse_data()
    {
        QTest::addColumn<QByteArray>("tail"); // after a quarter of a megabyte of sound lines

        // 2000 sound lines numbered 20000 to 21999, which follow the quarter megabyte of lines
        // numbered from 1 and so keep the numbers rising.
        const QByteArray later = [] {
            QByteArray lines;
            for (int n = 20000; n < 22000; ++n)
                lines += QByteArray::number(n) + ",41000,29000,19000,11000,999,999\r\n";
            return lines;
        }();
        QTest::newRow("sound") << QByteArray();
        QTest::newRow("blank lines at the end") << QByteArray("\r\n\n\r\n");
        QTest::newRow("blank lines, then a lone CR") << QByteArray("\r\n\r\n\r");
        QTest::newRow("blank lines, then a line") << QByteArray("\r\n\r\n") + later;
        QTest::newRow("torn last line") << QByteArray("20000,4100");
        QTest::newRow("torn after a long stretch") << later + "22000,1";
        QTest::newRow("line ends CR only") << QByteArray("20000,1,2,3,4,5,6\r20001,1");
        QTest::newRow("damaged line, CR only far after")
            << QByteArray("20000,x,2,3,4,5,6\r\n") + later + "22000,1,2,3,4,5,6\r\r\n";
        QTest::newRow("damaged line, sound after") << QByteArray("20000,x,2,3,4,5,6\r\n") + later;
        QTest::newRow("number out of order") << QByteArray("5,1,2,3,4,5,6\r\n") + later;
        // The ten-digit score makes this line one the program would not write; the fault comes
        // later, a line numbered 1 after 21999.
        QTest::newRow("careful line read, then a fault")
            << QByteArray("20000,0000000001,2,3,4,5,6\r\n") + later + "1,1,1,1,1,1,1\r\n";
        // One line of 300 KiB, more than the 256 KiB first stretch, so the line cannot be taken in
        // one piece.
        QTest::newRow("a line longer than a piece")
            << QByteArray("20000,") + QByteArray(300 * 1024, '1') + ",2,3,4,5,6\r\n" + later;
    }
    void longFileReadsAsItsBytesParse()
    {
        QFETCH(QByteArray, tail);
        // Line `number` with scores of `digits` digits in all (6 to 54).
        const auto line = [](int number, int digits) {
            QByteArray text = QByteArray::number(number);
            for (int field = 0; field < 6; ++field) {
                const int here = std::clamp(digits - (5 - field), 1, 9);
                text += ',' + QByteArray(here, '7');
                digits -= here;
            }
            return text + "\r\n";
        };
        // The offset the test places its tail around, from 40 bytes before to 7 after.
        constexpr qsizetype FirstPiece = 256 * 1024;
        QByteArray head = "0,0,0,0,0,0,0\r\n";
        int number = 1;
        // Lines of 30 score digits until the head is within 200 bytes of FirstPiece; `number` goes
        // on from where the head stops.
        while (head.size() < FirstPiece - 200)
            head += line(number++, 30);
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        const QString path = store.scoreFilePath();
        // The tail starts from 40 bytes before the end of the first piece to 7 after it, so
        // that the piece ends inside its first line and inside the CR LF before it.
        for (int shift = 0; shift < 48; ++shift) {
            QByteArray filler;
            // What is left to reach FirstPiece - 40 + shift exactly, so the tail begins at a known
            // offset for each shift.
            qsizetype room = FirstPiece - 40 + shift - head.size();
            int n = number;
            // While more than 60 bytes remain, whole 30-digit lines are added.
            for (; room > 60; ++n) {
                filler += line(n, 30);
                room -= line(n, 30).size();
            }
            // The last filler line fills what is left to the byte: its number, six commas and CR
            // LF take the number's length plus 8, and the scores get the rest. With 50 left and a
            // five-digit number that is 37 digits, and 5 + 6 + 37 + 2 = 50.
            filler += line(n, int(room) - int(QByteArray::number(n).size()) - 8);
            // Checks the filler landed exactly on the planned offset before the tail is added.
            QCOMPARE(head.size() + filler.size(), FirstPiece - 40 + shift);
            const QByteArray bytes = head + filler + tail;
            writeBytes(path, bytes);
            // Both ways of treating a torn last line must agree with the whole-bytes parse.
            for (const auto torn :
                 {SessionStore::TornLine::Refuse, SessionStore::TornLine::LeaveOut}) {
                std::optional<QList<HanchanRecord>> expected, actual;
                std::optional<StoreError> expectedError, actualError;
                try {
                    // ParseScores on the bytes in memory is the reference; the file read below
                    // must give the same records, or the same error with the same kind, line and
                    // message.
                    expected = SessionStore::ParseScores(bytes, path, torn);
                } catch (const StoreError& e) {
                    expectedError = e;
                }
                try {
                    actual = store.ReadHanchanRecords(torn);
                } catch (const StoreError& e) {
                    actualError = e;
                }
                // Equal when both hold the same records, or when both are empty because both
                // threw.
                QCOMPARE(actual, expected);
                QCOMPARE(actualError.has_value(), expectedError.has_value());
                if (expectedError) {
                    QCOMPARE(actualError->kind(), expectedError->kind());
                    QCOMPARE(actualError->line(), expectedError->line());
                    QCOMPARE(actualError->message(), expectedError->message());
                }
            }
        }
    }

    // Cut anywhere, a file is read up to its last line end and no further: a cut right after
    // a line end leaves a shorter sound file, any other cut a torn last line, which is
    // refused with its number and what it holds, or left out on request.
    void cutAtEveryByte_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("settings");
        for (const char* sample : {"six-players", "legacy-shift-jis", "empty"}) {
            QTest::addRow("%s, score file", sample) << QString::fromLatin1(sample) << false;
            QTest::addRow("%s, settings file", sample) << QString::fromLatin1(sample) << true;
        }
    }
    void cutAtEveryByte()
    {
        QFETCH(QString, sample);
        QFETCH(bool, settings);
        const QString name =
            settings ? SessionStore::settingsFileName() : SessionStore::scoreFileName();
        const QByteArray whole = readBytes(SamplesDir + u'/' + sample + u'/' + name);
        // The sample must end in a line end, so every shorter cut below is either just after a
        // line end or inside a line.
        QVERIFY(whole.endsWith("\r\n"));
        // The settings file has no records; the score file's records are those of the uncut file.
        const QList<HanchanRecord> allRecords =
            settings ? QList<HanchanRecord>() : SessionStore::ParseScores(whole, name);

        for (qsizetype cut = 0; cut < whole.size(); ++cut) {
            const QByteArray bytes = whole.first(cut);
            // Each '\n' before the cut closes a line, so this counts the lines that are complete.
            const int completeLines = int(bytes.count('\n'));
            const QList<HanchanRecord> before =
                allRecords.mid(0, std::max(completeLines, 1)); // the sentinel at least
            // The bytes after the last line end; with no '\n' at all, lastIndexOf gives -1, so
            // this is all the bytes.
            const QByteArray partial = bytes.sliced(bytes.lastIndexOf('\n') + 1);
            const auto read = [&](SessionStore::TornLine torn) {
                if (settings)
                    SessionStore::ParseSettings(bytes, name, torn);
                else
                    SessionStore::ParseScores(bytes, name, torn);
            };
            if (cut > 0 && partial.isEmpty()) {
                QCOMPARE(SessionStore::ParseScores(bytes, name), before);
                continue;
            }
            try {
                read(SessionStore::TornLine::Refuse);
                QFAIL(qPrintable(u"cut at %1 read"_s.arg(cut)));
            } catch (const StoreError& e) {
                QCOMPARE(e.kind(), StoreError::Kind::TornLine);
                // The torn line is the one after the complete lines.
                QCOMPARE(e.line(), completeLines + 1);
                QByteArray shown = partial;
                // A CR left just before the cut is not shown as part of the line.
                if (shown.endsWith('\r'))
                    shown.chop(1);
                // What the line holds, shortened for a message.
                const QString text = SessionStore::DecodeText(shown);
                QString detail = e.detail();
                // A shortened detail ends in an ellipsis, which is dropped before it is compared.
                if (detail.endsWith(u'…'))
                    detail.chop(1);
                // The detail is the start of the torn line's text, and at least its first 20
                // characters or all of a shorter one.
                QVERIFY(text.startsWith(detail));
                QVERIFY(detail.size() >= std::min<qsizetype>(text.size(), 20));
            }
            // A torn settings line, left out, gives the new-session settings, since that file has
            // just the one line.
            if (settings)
                QCOMPARE(SessionStore::ParseSettings(bytes, name, SessionStore::TornLine::LeaveOut),
                         SessionSettings::NewSession());
            else
                QCOMPARE(SessionStore::ParseScores(bytes, name, SessionStore::TornLine::LeaveOut),
                         before);
        }
        // An uncut settings file reads the same whether a torn line would be refused or left out.
        if (settings)
            QCOMPARE(SessionStore::ParseSettings(whole, name, SessionStore::TornLine::LeaveOut),
                     SessionStore::ParseSettings(whole, name));

        // The same through the files; an append refuses the torn file and writes nothing.
        QTemporaryDir dir;
        copySample(sample, dir.path());
        const SessionStore store(dir.path());
        const QString path = settings ? store.settingsFilePath() : store.scoreFilePath();
        // Four bytes off the end tear the last line of either file, since each line is longer than
        // its CR LF.
        const QByteArray torn = whole.first(whole.size() - 4);
        // The file is cut in place, so no other copy of it stays in the folder.
        QVERIFY(QFile::resize(path, torn.size()));
        QVERIFY_THROWS_EXCEPTION(StoreError, settings ? void(store.ReadSettings())
                                                      : void(store.ReadHanchanRecords()));
        if (!settings) {
            // An append to a file whose last line is torn is refused.
            QVERIFY_THROWS_EXCEPTION(StoreError, store.AppendHanchanRecord(HanchanRecord{
                                                     999, {25000, 25000, 25000, 25000, 999, 999}}));
            // Left out, the torn last line is missing from the records, but the sentinel always
            // stays.
            QCOMPARE(store.ReadHanchanRecords(SessionStore::TornLine::LeaveOut),
                     allRecords.mid(0, std::max<qsizetype>(allRecords.size() - 1, 1)));
        }
        // Neither the reads nor the failed append changed the file.
        QCOMPARE(readBytes(path), torn);
    }

    void failedWriteLeavesTheFile()
    {
        QTemporaryDir dir;
        SessionStore store(dir.path());
        // A folder standing where the score file should be makes every write of that file fail.
        QVERIFY(QDir(dir.path()).mkdir(SessionStore::scoreFileName()));
        QVERIFY_THROWS_EXCEPTION(StoreError, store.ResetScoreFile());
        // The failed reset leaves the folder there.
        QVERIFY(QFileInfo(store.scoreFilePath()).isDir());
        QVERIFY_THROWS_EXCEPTION(StoreError, store.ReadHanchanRecords());
    }

    // A write the system refuses part-way (the file-size limit here, as a full disk would)
    // throws and leaves the old content and no temporary file, whatever the operation.
    void refusedWriteKeepsOldContent_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* operation : {"WriteSettings", "ResetScoreFile", "AppendHanchanRecord",
                                      "RewriteScoreFile", "AppendHanchanRecord in place"})
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }
    void refusedWriteKeepsOldContent()
    {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        copySample(QStringLiteral("six-players"), dir.path());
        const SessionStore store(dir.path());
        const QByteArray settingsBefore = readBytes(store.settingsFilePath());
        const QByteArray scoresBefore = readBytes(store.scoreFilePath());
        ScoreFileMark mark;
        const QList<HanchanRecord> records = store.ReadHanchanRecords({}, &mark);

        // The old limit is kept so it can be put back after the operation.
        rlimit previous{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = previous;
        // A soft limit of 0 bytes lets no write make any file longer, and each operation below has
        // to write.
        none.rlim_cur = 0;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
        std::optional<StoreError::Kind> failure;
        try {
            if (operation == u"WriteSettings")
                store.WriteSettings(SessionSettings::NewSession());
            else if (operation == u"ResetScoreFile")
                store.ResetScoreFile();
            else if (operation == u"AppendHanchanRecord")
                store.AppendHanchanRecord(
                    HanchanRecord{15, {25000, 25000, 25000, 25000, 999, 999}});
            else if (operation == u"AppendHanchanRecord in place")
                store.AppendHanchanRecord(HanchanRecord{15, {25000, 25000, 25000, 25000, 999, 999}},
                                          mark);
            else
                store.RewriteScoreFile(records.first(2));
        } catch (const StoreError& e) {
            failure = e.kind();
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        // Each operation reports WriteFailed and no other kind.
        QCOMPARE(failure, std::optional(StoreError::Kind::WriteFailed));
        QCOMPARE(readBytes(store.settingsFilePath()), settingsBefore);
        QCOMPARE(readBytes(store.scoreFilePath()), scoresBefore);
        // Exactly the two session files remain, hidden ones counted, so no temporary file was left
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        // ParseWholeNumber takes a leading zero, a plus sign, and full-width digits and minus, but
        // no blank anywhere, and no value outside the 64-bit range.
        QTest::newRow("plain") << QStringLiteral("16800") << true << qint64(16800);
        QTest::newRow("leading zero") << QStringLiteral("016800") << true << qint64(16800);
        QTest::newRow("negative") << QStringLiteral("-5000") << true << qint64(-5000);
        QTest::newRow("plus") << QStringLiteral("+100") << true << qint64(100);
        QTest::newRow("full-width") << QStringLiteral("１６８００") << true << qint64(16800);
        QTest::newRow("full-width minus") << QStringLiteral("－５０００") << true << qint64(-5000);
        QTest::newRow("empty") << QString() << false << qint64(0);
        QTest::newRow("blank") << QStringLiteral(" ") << false << qint64(0);
        QTest::newRow("inner blank") << QStringLiteral("1 000") << false << qint64(0);
        QTest::newRow("lone minus") << QStringLiteral("-") << false << qint64(0);
        QTest::newRow("double minus") << QStringLiteral("--5") << false << qint64(0);
        QTest::newRow("decimal") << QStringLiteral("1.5") << false << qint64(0);
        QTest::newRow("letters") << QStringLiteral("abc") << false << qint64(0);
        QTest::newRow("beyond 64 bits")
            << QStringLiteral("99999999999999999999") << false << qint64(0);
        QTest::newRow("64-bit largest")
            << QStringLiteral("9223372036854775807") << true << std::numeric_limits<qint64>::max();
        QTest::newRow("64-bit most negative")
            << QStringLiteral("-9223372036854775808") << true << std::numeric_limits<qint64>::min();
        QTest::newRow("below 64 bits")
            << QStringLiteral("-9223372036854775809") << false << qint64(0);
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        const auto parsed = ParseWholeNumber(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void int32Limits()
    {
        // The most negative value is written as -2147483647 - 1 because 2147483648 alone is no int
        // literal.
        QCOMPARE(ParseInt32(u"2147483647"), std::optional<qint32>(2147483647));
        QCOMPARE(ParseInt32(u"-2147483648"), std::optional<qint32>(-2147483647 - 1));
        QVERIFY(!ParseInt32(u"2147483648"));
        QVERIFY(!ParseInt32(u"99999999999"));
        // ParseDecimal takes full-width digits but refuses a lone point, an exponent and empty
        // text.
        QCOMPARE(ParseDecimal(u"12.5"), std::optional<double>(12.5));
        QCOMPARE(ParseDecimal(u"１００"), std::optional<double>(100));
        QVERIFY(!ParseDecimal(u"."));
        QVERIFY(!ParseDecimal(u"1e5"));
        QVERIFY(!ParseDecimal(u""));
    }

    // Whole numbers in ASCII take a road of their own; every text reads as toDouble reads its
    // digits, to the bit (a zero's sign included), or is refused as before.
    void decimalsReadAsToDouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        const QStringList valid =
            QStringLiteral("0 -0 +0 7 007 -10 +20 50 999999999999999 -999999999999999 "
                           "9999999999999999 12345678901234567 -9007199254740993 "
                           "2147483648 0.5 -0.0 10. .5 \uFF11\uFF10 \uFF0D\uFF15")
                .split(u' ');
        for (const QString& text : valid)
            QTest::newRow(qPrintable(text)) << text << true;
        QTest::newRow("nothing") << QString() << false;
        for (const QString& text : QStringLiteral("+ - --1 1- 0x10 1e3 1.2.3").split(u' '))
            QTest::newRow(qPrintable(text)) << text << false;
        QTest::newRow("space before") << QStringLiteral(" 5") << false;
        QTest::newRow("space after") << QStringLiteral("5 ") << false;
    }
    void decimalsReadAsToDouble()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<double> parsed = ParseDecimal(text);
        QCOMPARE(parsed.has_value(), valid);
        if (!valid)
            return;
        bool ok = false;
        const double expected = NormalizeDigits(text).toDouble(&ok);
        QVERIFY(ok);
        // A plain == check, since QCOMPARE on doubles allows a small difference and this must
        // match to the bit.
        QVERIFY(*parsed == expected);
        // -0 and 0 are equal under ==, so the sign is compared on its own.
        QCOMPARE(std::signbit(*parsed), std::signbit(expected));
    }
};

QTEST_GUILESS_MAIN(TestSessionStore)
#include "tst_session_store.moc"
