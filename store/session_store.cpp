#include "session_store.h"

#include "whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <iconv.h>
#include <limits>

namespace vesk {

namespace {

constexpr int SettingsFieldCount = 11;
constexpr int ScoreFieldCount = 7;

QByteArrayView withoutBom(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view;
}

// Shift_JIS as Japanese Windows writes it (code page 932), through the C library's
// converter, which every Debian system has.
std::optional<QString> decodeCp932(QByteArrayView bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray out(bytes.size() * 3 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return std::nullopt;
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QString describeField(int index)
{
    return QCoreApplication::translate("vesk::SessionStore", "%1 番目の項目").arg(index + 1);
}

// Characters a Japanese session file is made of: ASCII, the Latin-1 signs and the symbols
// of JIS X 0208, kana (half-width included), kanji with their radicals, and the full-width
// forms.
bool isJapaneseOrAscii(char32_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 ||
           (c >= 0x2000 && c <= 0x27BF) || (c >= 0x2E80 && c <= 0x30FF) ||
           (c >= 0x31F0 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0xFEFF ||
           c == 0xFFFD; // as written back after a file that was neither encoding
}

bool allJapaneseOrAscii(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        if (!isJapaneseOrAscii(c))
            return false;
    }
    return true;
}

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Some character beyond ASCII, and none of them kana, kanji or another character only
// Japanese text has. The Latin-1 signs (¶, · …) alone do not count: in Shift_JIS the
// half-width katakana ﾂ and ﾃ followed by another one are exactly their UTF-8 bytes
// (C2 A1–BF). One that touches a Latin letter or digit does ("Ken·Ichi", "©Sato", as
// earlier versions wrote them without a mark): a half-width katakana name does not run into
// Latin letters. So does the yen sign, which Japanese text in UTF-8 holds far more often
// than "ﾂ･".
bool foreignOnly(const QString& text)
{
    const QList<uint> chars = text.toUcs4();
    bool beyondAscii = false;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if ((c >= 0x2000 && isJapaneseOrAscii(c)) || c == 0xA5)
            return false;
        if (c >= 0xA1 && c <= 0xBF &&
            ((i > 0 && isAsciiLetterOrDigit(chars[i - 1])) ||
             (i + 1 < chars.size() && isAsciiLetterOrDigit(chars[i + 1]))))
            return false;
        beyondAscii = beyondAscii || c >= 0x80;
    }
    return beyondAscii;
}

// What a torn line holds, short enough for a message.
QString shownLine(const QString& text)
{
    constexpr int Shown = 40;
    return text.size() > Shown ? text.first(Shown) + QStringLiteral("…") : text;
}

// The digits at `q`, eight bytes read at once (all of them before `end`): their count, 0 to
// 8, and their value. A byte is a digit when it is one of '0' … '9' once XORed with '0'
// below 10; the first byte that is not ends the number, and a carry from a byte that is not
// a digit only reaches the bytes after it.
inline int eightDigits(const char* q, quint32& value)
{
    quint64 bytes;
    std::memcpy(&bytes, q, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big)
        bytes = qbswap(bytes);
    const quint64 x = bytes ^ 0x3030303030303030u;
    const quint64 notDigit = ((x + 0x7676767676767676u) | x) & 0x8080808080808080u;
    const int count = notDigit ? std::countr_zero(notDigit) / 8 : 8;
    if (count == 0)
        return 0;
    // The digits moved to the top, zeros before them, then pairs, fours and eights joined.
    quint64 d = x << (8 * (8 - count));
    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFu;
    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFu;
    d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFu;
    value = quint32(d);
    return count;
}

// A line as the program writes it: up to nine digits a number (so no range can be passed),
// separated by single commas, ended by CR LF or LF, the hanchan number not negative. Reads
// it into `record`, moves `p` past its line end and returns true; anything else is left to
// the careful reading, which says what is wrong, and false is returned with `p` unmoved.
// The bytes must end with a line end, which stops every scan. Byte by byte: near the end of
// the bytes, and for a number of eight or nine digits.
bool parseUsualLineByBytes(const char*& p, HanchanRecord& record)
{
    const char* q = p;
    std::array<qint32, 7> values;
    for (int field = 0; field < 7; ++field) {
        const bool negative = *q == '-';
        q += negative;
        const char* const start = q;
        quint32 value = 0; // wraps harmlessly past nine digits, which are then refused
        while (unsigned(*q - '0') < 10u) {
            value = value * 10 + unsigned(*q - '0');
            ++q;
        }
        if (q == start || q - start > 9)
            return false;
        values[std::size_t(field)] = negative ? -qint32(value) : qint32(value);
        if (field < 6) {
            if (*q != ',')
                return false;
            ++q;
        }
    }
    if (*q == '\r' && q[1] == '\n')
        q += 2;
    else if (*q == '\n')
        ++q;
    else
        return false;
    if (values[0] > std::numeric_limits<qint16>::max() || values[0] < 0)
        return false;
    record.number = qint16(values[0]);
    std::copy(values.begin() + 1, values.end(), record.scores.begin());
    p = q;
    return true;
}

// The same, each number's digits read eight bytes at a time.
inline bool parseUsualLine(const char*& p, const char* end, HanchanRecord& record)
{
    // The longest usual line, and the eight bytes read at its last number, fit in 80; a
    // shorter line read as far as that cannot pass the end either.
    if (end - p < 80) [[unlikely]]
        return parseUsualLineByBytes(p, record);
    const char* q = p;
    std::array<qint32, 7> values;
    for (int field = 0; field < 7; ++field) {
        const quint32 negative = *q == '-';
        q += negative;
        quint32 value;
        const int count = eightDigits(q, value);
        if (unsigned(count - 1) >= 7u) [[unlikely]]
            return count != 0 && parseUsualLineByBytes(p, record);
        q += count;
        values[std::size_t(field)] = qint32((value ^ (0u - negative)) + negative);
        if (field < 6) {
            if (*q != ',')
                return false;
            ++q;
        }
    }
    if (*q == '\r' && q[1] == '\n')
        q += 2;
    else if (*q == '\n')
        ++q;
    else
        return false;
    if (values[0] > std::numeric_limits<qint16>::max() || values[0] < 0)
        return false;
    record.number = qint16(values[0]);
    std::copy(values.begin() + 1, values.end(), record.scores.begin());
    p = q;
    return true;
}

StoreError crOnlyError(const QString& fileName, int line)
{
    return StoreError(StoreError::Kind::Malformed, fileName, line,
                      QCoreApplication::translate(
                          "vesk::SessionStore", "行末が CR だけです（行末は CR LF か LF です）。"));
}

[[noreturn]] void throwCrOnly(const QString& fileName, int line)
{
    throw crOnlyError(fileName, line);
}

// Where a score file's bytes come from: all of them, read already, or the file a piece at a
// time. The parser holds at most a piece and the line it is in, so that a file as large as
// the store reads, refused or not, is never in memory whole beside its records.
class ScoreBytes {
public:
    explicit ScoreBytes(QByteArrayView bytes)
        : begin_(bytes.data()), end_(bytes.data() + bytes.size()), size_(bytes.size()), atEnd_(true)
    {
    }
    explicit ScoreBytes(FileInPieces& file) : file_(&file), size_(file.size()) {}

    const char* begin() const { return begin_; }
    const char* end() const { return end_; }
    // Nothing more to come after end().
    bool atEnd() const { return atEnd_; }
    // The size the file had when it was opened.
    qint64 size() const { return size_; }

    // Keeps [from, end()) and reads what follows onto it; returns where `from` now is.
    const char* more(const char* from)
    {
        if (atEnd_)
            return from;
        constexpr qsizetype Piece = 256 * 1024;
        const qsizetype kept = end_ - from;
        if (kept > 0 && from != piece_.constData())
            std::memmove(piece_.data(), from, size_t(kept));
        if (piece_.size() < kept + Piece)
            piece_.resize(kept + Piece);
        const qsizetype got = file_->read(piece_.data() + kept, Piece);
        atEnd_ = got == 0;
        begin_ = piece_.constData();
        end_ = begin_ + kept + got;
        return begin_;
    }

private:
    FileInPieces* file_ = nullptr;
    QByteArray piece_;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    qint64 size_ = 0;
    bool atEnd_ = false;
};

// What follows a line that decides the verdict, read to the end of the file: the line of
// the first CR not followed by LF (0 for none), whether everything is line ends, whether the
// last byte is a CR, and how many LF there are. A CR not followed by LF means the file's
// line ends are CR only, nothing else about it is wrong; except as the very last byte,
// which is a line end cut in half.
struct Rest {
    int crOnlyLine = 0;
    bool lineEndsOnly = true;
    bool endsWithCr = false;
    qint64 lineFeeds = 0;
};

// `linesBefore` complete lines come before `from`.
Rest readRest(ScoreBytes& in, const char* from, int linesBefore)
{
    Rest rest;
    const char* p = from;
    while (true) {
        const char* const end = in.end();
        // The last byte waits for the next piece, which says what follows a CR there.
        const char* const stop = in.atEnd() ? end : end - 1;
        for (; p < stop; ++p) {
            if (*p == '\n') {
                ++rest.lineFeeds;
            } else if (*p == '\r') {
                if (p + 1 < end && p[1] != '\n' && rest.crOnlyLine == 0)
                    rest.crOnlyLine = linesBefore + int(rest.lineFeeds) + 1;
                if (p + 1 == end)
                    rest.endsWithCr = true;
            } else {
                rest.lineEndsOnly = false;
            }
        }
        if (in.atEnd())
            return rest;
        p = in.more(p);
    }
}

// A file that can be read to its end has no CR out of place: the first one is the fault
// whatever else is wrong, so a verdict on a line waits until the rest, from `next` on, has
// been read. That read also refuses a file that grew past the cap meanwhile.
[[noreturn]] void refuseAfterRest(ScoreBytes& in, const char* next, int linesBefore,
                                  const QString& fileName, const StoreError& error)
{
    const Rest rest = readRest(in, next, linesBefore);
    if (rest.crOnlyLine)
        throwCrOnly(fileName, rest.crOnlyLine);
    throw error;
}

QList<HanchanRecord> parseScores(ScoreBytes& in, const QString& fileName,
                                 SessionStore::TornLine torn)
{
    const char* p = in.begin();
    while (in.end() - p < 3 && !in.atEnd())
        p = in.more(p);
    if (QByteArrayView(p, in.end() - p).startsWith("\xEF\xBB\xBF"))
        p += 3;

    // Room for as many lines as the shortest line ("1,0,0,0,0,0,0" LF) allows, but never
    // for more than a file can hold: the sentinel and hanchans 1 … 32767, each numbered
    // above the one before. Filled in place; what is left over is cut off, and given back
    // when it is much, at the end.
    constexpr qsizetype ShortestLine = 14;
    constexpr qsizetype MostLines = std::numeric_limits<qint16>::max() + 1;
    QList<HanchanRecord> records(std::min(qsizetype(in.size() / ShortestLine + 1), MostLines));
    HanchanRecord* out = records.data();
    qsizetype filled = 0;
    // Room runs out only when the file grew after it was measured.
    const auto makeRoom = [&] {
        if (filled == records.size()) [[unlikely]] {
            records.resize(std::min(2 * records.size(), MostLines));
            out = records.data();
        }
    };

    int lineNumber = 0;
    const auto refuse = [&](const StoreError& error, const char* next) {
        refuseAfterRest(in, next, lineNumber, fileName, error);
    };
    // Blank lines are tolerated only at the end of the file, after the sentinel; then the
    // torn part is what follows the last LF, a lone CR or nothing.
    std::optional<Rest> blankEnd;

    while (!blankEnd) {
        const char* const end = in.end();
        // Nothing to look at (an empty file's bytes may be no pointer at all): no line end.
        const char* const lastLineEnd =
            p == end ? nullptr : static_cast<const char*>(memrchr(p, '\n', size_t(end - p)));
        if (!lastLineEnd) {
            if (in.atEnd())
                break;
            p = in.more(p);
            continue;
        }
        // Every scan of a line stops at the line end that closes this stretch.
        const char* const complete = lastLineEnd + 1;
        while (p < complete) {
            ++lineNumber;
            HanchanRecord record;
            if (const char* after = p; parseUsualLine(after, complete, record)) {
                if (filled == 0 ? record == HanchanRecord{}
                                : record.number > out[filled - 1].number) [[likely]] {
                    makeRoom();
                    out[filled++] = record;
                    p = after;
                    continue;
                }
                // A first line that is not the sentinel, or a number out of order: judged
                // below, as any line is.
            }
            const char* lineEnd =
                static_cast<const char*>(std::memchr(p, '\n', size_t(complete - p)));
            const char* const next = lineEnd + 1;
            if (lineEnd > p && lineEnd[-1] == '\r')
                --lineEnd;
            // A CR inside the line: its line ends are CR only, which is said first.
            if (std::memchr(p, '\r', size_t(lineEnd - p)))
                refuseAfterRest(in, p, lineNumber - 1, fileName, crOnlyError(fileName, lineNumber));
            const auto malformed = [&](const QString& detail) {
                return StoreError(StoreError::Kind::Malformed, fileName, lineNumber, detail);
            };

            if (p == lineEnd) {
                const Rest rest = readRest(in, next, lineNumber);
                if (rest.crOnlyLine)
                    throwCrOnly(fileName, rest.crOnlyLine);
                if (rest.lineEndsOnly && filled > 0) {
                    blankEnd = rest;
                    break;
                }
                throw malformed(
                    filled == 0
                        ? QCoreApplication::translate("vesk::SessionStore",
                                                      "最初の行が 0,0,0,0,0,0,0 ではありません。")
                        : QCoreApplication::translate("vesk::SessionStore", "空の行です。"));
            }

            record = HanchanRecord{};
            const char* q = p;
            for (int field = 0; field < ScoreFieldCount; ++field) {
                const bool negative = q < lineEnd && *q == '-';
                if (negative)
                    ++q;
                const char* const digitsStart = q;
                qint64 value = 0;
                while (q < lineEnd && *q >= '0' && *q <= '9') {
                    if (value <= qint64(std::numeric_limits<qint32>::max()) + 1)
                        value = value * 10 + (*q - '0');
                    ++q;
                }
                if (q == digitsStart || (q < lineEnd && *q != ','))
                    refuse(malformed(QCoreApplication::translate("vesk::SessionStore",
                                                                 "%1が整数ではありません。")
                                         .arg(describeField(field))),
                           next);
                if (negative)
                    value = -value;
                if (field == 0) {
                    if (value < std::numeric_limits<qint16>::min() ||
                        value > std::numeric_limits<qint16>::max())
                        refuse(
                            malformed(QCoreApplication::translate(
                                          "vesk::SessionStore",
                                          "半荘番号 %1 が範囲（-32768～32767）の外です。")
                                          .arg(QString::fromLatin1(digitsStart, q - digitsStart))),
                            next);
                    record.number = qint16(value);
                } else {
                    if (value < std::numeric_limits<qint32>::min() ||
                        value > std::numeric_limits<qint32>::max())
                        refuse(malformed(QCoreApplication::translate(
                                             "vesk::SessionStore",
                                             "%1の点数が 32 ビット整数の範囲の外です。")
                                             .arg(describeField(field))),
                               next);
                    record.scores[field - 1] = qint32(value);
                }
                if (field + 1 < ScoreFieldCount) {
                    if (q == lineEnd)
                        refuse(malformed(QCoreApplication::translate(
                                             "vesk::SessionStore",
                                             "数が %1 個しかありません（7 個必要です）。")
                                             .arg(field + 1)),
                               next);
                    ++q; // the comma
                }
            }
            if (q != lineEnd) {
                refuse(malformed(q + 1 == lineEnd
                                     ? QCoreApplication::translate(
                                           "vesk::SessionStore",
                                           "7 個目の数の後に余分な「,」があります。")
                                     : QCoreApplication::translate("vesk::SessionStore",
                                                                   "数が 7 個より多くあります。")),
                       next);
            }

            if (filled == 0) {
                if (record != HanchanRecord{})
                    refuse(malformed(QCoreApplication::translate(
                               "vesk::SessionStore", "最初の行が 0,0,0,0,0,0,0 ではありません。")),
                           next);
            } else if (record.number <= 0) {
                refuse(malformed(
                           QCoreApplication::translate(
                               "vesk::SessionStore", "半荘番号 %1 は 1 以上でなければなりません。")
                               .arg(record.number)),
                       next);
            } else if (record.number <= out[filled - 1].number) {
                refuse(malformed(QCoreApplication::translate(
                                     "vesk::SessionStore",
                                     "半荘番号 %1 が前の行の %2 より大きくありません。")
                                     .arg(record.number)
                                     .arg(out[filled - 1].number)),
                       next);
            }
            makeRoom();
            out[filled++] = record;
            p = next;
        }
        // What is left has no line end; at the end of the file it is the torn part.
        if (blankEnd || in.atEnd())
            break;
        p = in.more(p);
    }

    // Whatever follows the last line end is a line cut short. It is looked at last, so that
    // a fault in a complete line is reported as what it is.
    QByteArrayView tornPart;
    qint64 lineFeeds = lineNumber;
    if (blankEnd) {
        lineFeeds += blankEnd->lineFeeds;
        if (blankEnd->endsWithCr)
            tornPart = "\r";
    } else {
        tornPart = QByteArrayView(p, in.end() - p);
        if (!tornPart.isEmpty() && tornPart.first(tornPart.size() - 1).contains('\r'))
            throwCrOnly(fileName, lineNumber + 1);
    }
    // An empty file too: it lacks even the sentinel's line end.
    const bool empty = lineNumber == 0 && tornPart.isEmpty();
    if ((!tornPart.isEmpty() || empty) && torn == SessionStore::TornLine::Refuse) {
        QByteArrayView shown = tornPart;
        if (shown.endsWith('\r'))
            shown.chop(1);
        throw StoreError(StoreError::Kind::TornLine, fileName, int(lineFeeds) + 1,
                         shownLine(SessionStore::DecodeText(shown.toByteArray())));
    }
    records.resize(qMax(filled, qsizetype(1))); // nothing complete: the new-session file
    if (records.capacity() > 2 * records.size() + 64)
        records.squeeze();
    return records;
}

} // namespace

SessionStore::SessionStore(QString folder) : folder_(std::move(folder)) {}

QString SessionStore::settingsFilePath() const
{
    return QDir(folder_).filePath(settingsFileName());
}

QString SessionStore::scoreFilePath() const
{
    return QDir(folder_).filePath(scoreFileName());
}

QString SessionStore::DecodeText(const QByteArray& bytes)
{
    const QByteArrayView view = withoutBom(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError() && view.size() != bytes.size())
        return text; // marked as UTF-8 (EncodeText)
    if (!utf8.hasError()) {
        // Half-width katakana in Shift_JIS are often valid UTF-8 too, and read as Cyrillic,
        // Greek or Arabic. The Shift_JIS reading wins only when the UTF-8 one has nothing
        // Japanese in it and the Shift_JIS one is all Japanese or ASCII, so any text with
        // Japanese in it that this program wrote in UTF-8 reads back as itself.
        if (foreignOnly(text)) {
            if (auto sjis = decodeCp932(view); sjis && allJapaneseOrAscii(*sjis))
                return *sjis;
        }
        return text;
    }
    if (auto sjis = decodeCp932(view))
        return *sjis;
    return text; // neither: show what UTF-8 makes of it, with replacement characters
}

QByteArray SessionStore::EncodeText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (DecodeText(bytes) != text)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

QByteArray SessionStore::FormatSettings(const SessionSettings& s)
{
    const QString fields[SettingsFieldCount] = {
        s.names[0], s.names[1],       s.names[2], s.names[3],  s.names[4], s.names[5],
        s.rate,     s.startingPoints, s.umaFirst, s.umaSecond, s.tieRule};
    QByteArray line;
    for (int i = 0; i < SettingsFieldCount; ++i) {
        if (i > 0)
            line += ',';
        line += '"';
        line += fields[i].toUtf8();
        line += '"';
    }
    line += "\r\n";
    return EncodeText(QString::fromUtf8(line));
}

SessionSettings SessionStore::ParseSettings(const QByteArray& bytes, const QString& fileName,
                                            TornLine torn)
{
    const QString text = DecodeText(bytes);
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    QStringView line = QStringView(text).first(end < 0 ? text.size() : end);
    // A CR inside the line, or at its end when the line goes on after it.
    const qsizetype cr = line.indexOf(QLatin1Char('\r'));
    if (cr >= 0 && (cr + 1 < line.size() || end > cr + 1))
        throwCrOnly(fileName, 1);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    if (end < 0) {
        if (torn == TornLine::LeaveOut)
            return SessionSettings::NewSession();
        throw StoreError(StoreError::Kind::TornLine, fileName, 1, shownLine(line.toString()));
    }

    QStringList fields;
    qsizetype pos = 0;
    while (fields.size() < SettingsFieldCount && pos < line.size()) {
        if (line[pos] != QLatin1Char('"'))
            throw StoreError(
                StoreError::Kind::Malformed, fileName, 1,
                QCoreApplication::translate("vesk::SessionStore", "%1が「\"」で始まっていません。")
                    .arg(describeField(int(fields.size()))));
        const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
        if (close < 0)
            throw StoreError(
                StoreError::Kind::Malformed, fileName, 1,
                QCoreApplication::translate("vesk::SessionStore", "%1の「\"」が閉じていません。")
                    .arg(describeField(int(fields.size()))));
        fields.append(line.sliced(pos + 1, close - pos - 1).toString());
        pos = close + 1;
        if (pos < line.size()) {
            if (line[pos] != QLatin1Char(','))
                throw StoreError(
                    StoreError::Kind::Malformed, fileName, 1,
                    QCoreApplication::translate("vesk::SessionStore", "%1の後に「,」がありません。")
                        .arg(describeField(int(fields.size() - 1))));
            ++pos;
        }
    }
    if (fields.size() < SettingsFieldCount)
        throw StoreError(StoreError::Kind::Malformed, fileName, 1,
                         QCoreApplication::translate(
                             "vesk::SessionStore", "項目が %1 個しかありません（11 個必要です）。")
                             .arg(fields.size()));

    SessionSettings s;
    for (int i = 0; i < 6; ++i)
        s.names[i] = fields[i];
    s.rate = fields[6];
    s.startingPoints = fields[7];
    s.umaFirst = fields[8];
    s.umaSecond = fields[9];
    s.tieRule = fields[10];
    return s;
}

QByteArray SessionStore::FormatRecord(const HanchanRecord& record)
{
    QByteArray line = QByteArray::number(record.number);
    for (qint32 score : record.scores) {
        line += ',';
        line += QByteArray::number(score);
    }
    line += "\r\n";
    return line;
}

QList<HanchanRecord> SessionStore::ParseScores(const QByteArray& bytes, const QString& fileName,
                                               TornLine torn)
{
    ScoreBytes in(bytes);
    return parseScores(in, fileName, torn);
}

SessionSettings SessionStore::ReadSettings(TornLine torn) const
{
    const QString path = settingsFilePath();
    return ParseSettings(ReadWholeFile(path, MaxSettingsFileSize), path, torn);
}

void SessionStore::WriteSettings(const SessionSettings& settings) const
{
    WriteWholeFile(settingsFilePath(), FormatSettings(settings));
}

void SessionStore::ResetScoreFile() const
{
    WriteWholeFile(scoreFilePath(), FormatRecord(HanchanRecord{}));
}

QList<HanchanRecord> SessionStore::ReadHanchanRecords(TornLine torn) const
{
    const QString path = scoreFilePath();
    FileInPieces file(path, MaxScoreFileSize);
    ScoreBytes in(file);
    return parseScores(in, path, torn);
}

void SessionStore::AppendHanchanRecord(const HanchanRecord& record) const
{
    const QString path = scoreFilePath();
    QByteArray bytes = ReadWholeFile(path, MaxScoreFileSize);
    // Appended only to a file that reads, and so that it still reads afterwards.
    const QList<HanchanRecord> records = ParseScores(bytes, path);
    if (record.number <= records.constLast().number)
        throw StoreError(
            StoreError::Kind::WriteFailed, path, 0,
            QCoreApplication::translate("vesk::SessionStore",
                                        "半荘番号 %1 が最後の行の %2 より大きくありません。")
                .arg(record.number)
                .arg(records.constLast().number));
    // Blank lines at the end are tolerated only there: the new line must not follow one.
    while (bytes.endsWith("\n\n") || bytes.endsWith("\n\r\n"))
        bytes.chop(bytes.endsWith("\n\n") ? 1 : 2);
    bytes += FormatRecord(record);
    WriteWholeFile(path, bytes);
}

QByteArray SessionStore::FormatScoreFile(const QList<HanchanRecord>& records)
{
    QByteArray bytes;
    bytes.reserve(records.size() * 48);
    for (const HanchanRecord& record : records)
        bytes += FormatRecord(record);
    // Built with a line end after every record, then the last one taken off and one
    // written again: the file ends with exactly one CR LF, like an appended file.
    bytes.chop(2);
    bytes += "\r\n";
    return bytes;
}

void SessionStore::RewriteScoreFile(const QList<HanchanRecord>& records) const
{
    const QString path = scoreFilePath();
    if (records.isEmpty())
        throw StoreError(
            StoreError::Kind::WriteFailed, path, 0,
            QCoreApplication::translate("vesk::SessionStore", "書き込む行がありません。"));
    WriteWholeFile(path, FormatScoreFile(records));
}

QByteArray ReadSessionFile(const QString& path)
{
    // The small files beside the session (house rules, aliases) are capped like settings.
    return ReadWholeFile(path, SessionStore::MaxSettingsFileSize);
}

std::optional<QByteArray> ReadSessionFileIfAny(const QString& path)
{
    return ReadWholeFileIfAny(path, SessionStore::MaxSettingsFileSize);
}

void WriteSessionFile(const QString& path, const QByteArray& bytes)
{
    WriteWholeFile(path, bytes);
}

} // namespace vesk
