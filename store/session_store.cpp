#include "session_store.h"

#include "whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <limits>
#include <sys/statvfs.h>
#include <unistd.h>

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

// The settings file's text as DecodeText reads it. DecodeText looks for a Shift_JIS reading
// of valid UTF-8 only when the text is something beyond ASCII with nothing Japanese in it;
// a settings line is nearly always ASCII or Japanese names, and then the UTF-8 reading is
// the answer without that search (a BOM is left to DecodeText as well).
QString settingsText(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            bool beyondAscii = false;
            for (const QChar c : std::as_const(text)) {
                // Surrogates are none of these, as no character beyond U+FFFF is.
                if (c.unicode() >= 0x2000 && isJapaneseOrAscii(c.unicode()))
                    return text;
                beyondAscii = beyondAscii || c.unicode() >= 0x80;
            }
            if (!beyondAscii)
                return text;
        }
    }
    return SessionStore::DecodeText(bytes);
}

// The settings line as the program writes it, read straight from the bytes: valid UTF-8
// that DecodeText takes as it is (ASCII, or something Japanese in it; no BOM), one line
// ended by CR LF or LF, eleven quoted fields. Nothing for anything else, which the careful
// reading decides on and names. In such a file the quotes, commas and line ends are single
// bytes, as the careful reading finds them in the decoded text.
std::optional<SessionSettings> parseUsualSettings(const QByteArray& bytes)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* const end = begin + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    bool ascii = true;
    bool japanese = false;
    for (const unsigned char* q = begin; q < end;) {
        const unsigned char c = *q;
        if (c < 0x80) {
            ++q;
        } else if (c >= 0xC2 && c <= 0xDF && end - q >= 2 && (q[1] & 0xC0) == 0x80) {
            ascii = false; // below U+0800: nothing Japanese
            q += 2;
        } else if (c >= 0xE0 && c <= 0xEF && end - q >= 3 && (q[1] & 0xC0) == 0x80 &&
                   (q[2] & 0xC0) == 0x80) {
            const char32_t u =
                char32_t(c & 0x0F) << 12 | char32_t(q[1] & 0x3F) << 6 | char32_t(q[2] & 0x3F);
            // Overlong forms, surrogates and noncharacters are left to the careful reading.
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xFDD0 && u <= 0xFDEF) ||
                u >= 0xFFFE)
                return std::nullopt;
            ascii = false;
            japanese = japanese || (u >= 0x2000 && isJapaneseOrAscii(u));
            q += 3;
        } else {
            return std::nullopt;
        }
    }
    if (!ascii && !japanese)
        return std::nullopt;

    const auto* newline = static_cast<const unsigned char*>(std::memchr(begin, '\n', bytes.size()));
    if (!newline)
        return std::nullopt;
    const unsigned char* lineEnd = newline > begin && newline[-1] == '\r' ? newline - 1 : newline;
    if (std::memchr(begin, '\r', size_t(lineEnd - begin)))
        return std::nullopt;

    SessionSettings s;
    QString* const fields[SettingsFieldCount] = {
        &s.names[0], &s.names[1],       &s.names[2], &s.names[3],  &s.names[4], &s.names[5],
        &s.rate,     &s.startingPoints, &s.umaFirst, &s.umaSecond, &s.tieRule};
    const unsigned char* p = begin;
    for (int count = 0; count < SettingsFieldCount; ++count) {
        if (p >= lineEnd || *p != '"')
            return std::nullopt;
        const auto* close =
            static_cast<const unsigned char*>(std::memchr(p + 1, '"', size_t(lineEnd - p - 1)));
        if (!close)
            return std::nullopt;
        const auto* const text = reinterpret_cast<const char*>(p + 1);
        const qsizetype size = close - p - 1;
        // A field that holds its default (an empty name, a rule as a new session has it)
        // keeps the default's text, which costs no copy.
        if (count < 6 ? size > 0 : QLatin1StringView(text, size) != *fields[count])
            *fields[count] = QString::fromUtf8(text, size);
        p = close + 1;
        if (p < lineEnd) {
            if (*p != ',')
                return std::nullopt;
            ++p;
        } else if (count + 1 < SettingsFieldCount) {
            return std::nullopt;
        }
    }
    return s; // what follows the eleventh field is not read, as ever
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
    const int count = std::countr_zero(notDigit) / 8; // eight when all are digits: 64 / 8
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
bool parseUsualLineByBytes(const char*& p, HanchanRecord& record, bool& canonical)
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
        // As the program writes a number: no leading zero, no "-0".
        canonical &= (*start != '0' || q - start == 1) && !(negative && value == 0);
        values[std::size_t(field)] = negative ? -qint32(value) : qint32(value);
        if (field < 6) {
            if (*q != ',')
                return false;
            ++q;
        }
    }
    if (*q == '\r' && q[1] == '\n') {
        q += 2;
    } else if (*q == '\n') {
        canonical = false;
        ++q;
    } else {
        return false;
    }
    if (values[0] > std::numeric_limits<qint16>::max() || values[0] < 0)
        return false;
    record.number = qint16(values[0]);
    std::copy(values.begin() + 1, values.end(), record.scores.begin());
    p = q;
    return true;
}

// Four bytes at `q` as one number, the first in the lowest byte whatever the machine.
inline quint32 fourBytes(const char* q)
{
    quint32 bytes;
    std::memcpy(&bytes, q, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big)
        bytes = qbswap(bytes);
    return bytes;
}

// An absent seat's score and what follows it, as fourBytes reads them.
constexpr quint32 AbsentThenComma = '9' | '9' << 8 | '9' << 16 | quint32(',') << 24;
constexpr quint32 AbsentThenCr = '9' | '9' << 8 | '9' << 16 | quint32('\r') << 24;
static_assert(AbsentScore == 999);

// The same, each number's digits read eight bytes at a time.
inline bool parseUsualLine(const char*& p, const char* end, HanchanRecord& record, bool& canonical)
{
    // The longest usual line, and the eight bytes read at its last number, fit in 80; a
    // shorter line read as far as that cannot pass the end either.
    if (end - p < 80) [[unlikely]]
        return parseUsualLineByBytes(p, record, canonical);
    const char* q = p;
    qint32 number = 0;
#pragma GCC unroll 7
    for (int field = 0; field < 7; ++field) {
        // Two of the six seats on every line sit out: their 999 is told by four bytes at once.
        if (field > 0 && fourBytes(q) == (field < 6 ? AbsentThenComma : AbsentThenCr)) {
            record.scores[std::size_t(field - 1)] = AbsentScore;
            q += field < 6 ? 4 : 3; // the comma too; the line end is looked at below
            continue;
        }
        bool negative = false;
        if (*q == '-') [[unlikely]] {
            negative = true;
            ++q;
        }
        quint32 value;
        const int count = eightDigits(q, value);
        if (unsigned(count - 1) >= 7u) [[unlikely]]
            return count != 0 && parseUsualLineByBytes(p, record, canonical);
        // As the program writes a number: no leading zero, no "-0"; either starts with a 0.
        if (*q == '0') [[unlikely]]
            canonical &= count == 1 && !negative;
        q += count;
        // Straight into the record, which holds nothing of use when false is returned.
        const qint32 v = negative ? -qint32(value) : qint32(value);
        if (field == 0)
            number = v;
        else
            record.scores[std::size_t(field - 1)] = v;
        if (field < 6) {
            if (*q != ',')
                return false;
            ++q;
        }
    }
    if (*q == '\r' && q[1] == '\n') {
        q += 2;
    } else if (*q == '\n') {
        canonical = false;
        ++q;
    } else {
        return false;
    }
    if (number > std::numeric_limits<qint16>::max() || number < 0)
        return false;
    record.number = qint16(number);
    p = q;
    return true;
}

StoreError crOnlyError(const QString& fileName, int line)
{
    return StoreError(StoreError::Kind::Malformed, fileName, line,
                      QCoreApplication::translate(
                          "vesk::SessionStore", "行末が CR だけです（行末は CR LF か LF です）。"));
}

// The longest line: "-32768" and six times ",-2147483648", then CR LF.
constexpr qsizetype MaxRecordLength = 6 + 6 * 12 + 2;

constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233"
                              "34353637383940414243444546474849505152535455565758596061626364656667"
                              "6869707172737475767778798081828384858687888990919293949596979899";

int digitCount(quint32 u)
{
    int n = 1;
    for (; u >= 10000; u /= 10000)
        n += 4;
    return n + (u >= 10) + (u >= 100) + (u >= 1000);
}

// Writes `value` in decimal at `out`, two digits at a time from the end: the formats' numbers
// are written for every record of a whole file, so no temporary string per number.
char* putNumber(char* out, qint32 value)
{
    quint32 u = quint32(value);
    if (value < 0) {
        *out++ = '-';
        u = 0u - u;
    }
    char* const end = out + digitCount(u);
    char* p = end;
    while (u >= 100) {
        const quint32 pair = u % 100;
        u /= 100;
        p -= 2;
        std::memcpy(p, DigitPairs + 2 * pair, 2);
    }
    if (u >= 10) {
        p -= 2;
        std::memcpy(p, DigitPairs + 2 * u, 2);
    } else {
        *--p = char('0' + u);
    }
    return end;
}

// One line of the score file at `out`, which has room for MaxRecordLength bytes.
char* putRecord(char* out, const HanchanRecord& record)
{
    out = putNumber(out, record.number);
    for (const qint32 score : record.scores) {
        *out++ = ',';
        out = putNumber(out, score);
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// Enough of the end of the score file for its whole last line and the line end before it.
constexpr qsizetype TailSize = 2 * MaxRecordLength;

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

void stamp(ScoreFileMark& mark, const struct stat& info)
{
    mark.device = quint64(info.st_dev);
    mark.inode = quint64(info.st_ino);
    mark.size = qint64(info.st_size);
    mark.modified = nanoseconds(info.st_mtim);
    mark.changed = nanoseconds(info.st_ctim);
}

// The file's last bytes, as the tail of a mark holds them.
std::optional<QByteArray> readTail(int fd, qint64 size)
{
    QByteArray tail(qsizetype(std::min<qint64>(size, TailSize)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < tail.size()) {
        const ssize_t got = ::pread(fd, tail.data() + filled, size_t(tail.size() - filled),
                                    off_t(size - tail.size() + filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        filled += got;
    }
    return tail;
}

// The open file is the one `mark` was taken of, unchanged, and has no other name.
bool matches(int fd, const ScoreFileMark& mark)
{
    struct stat info {};
    if (mark.size < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return false;
    ScoreFileMark now;
    stamp(now, info);
    if (now.device != mark.device || now.inode != mark.inode || now.size != mark.size ||
        now.modified != mark.modified || now.changed != mark.changed)
        return false;
    return readTail(fd, mark.size) == mark.tail;
}

class OpenFile {
public:
    OpenFile(const QString& path, int flags)
        : fd_(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOCTTY))
    {
    }
    ~OpenFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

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

// `canonical`, when given, tells whether the bytes are exactly as FormatScoreFile makes them.
QList<HanchanRecord> parseScores(ScoreBytes& in, const QString& fileName,
                                 SessionStore::TornLine torn, bool* canonical)
{
    const char* p = in.begin();
    while (in.end() - p < 3 && !in.atEnd())
        p = in.more(p);
    bool exact = true;
    if (QByteArrayView(p, in.end() - p).startsWith("\xEF\xBB\xBF")) {
        p += 3;
        exact = false;
    }

    // Room for as many lines as the shortest line ("1,0,0,0,0,0,0" LF) allows, but never
    // for more than a file can hold: the sentinel and hanchans 1 … 32767, each numbered
    // above the one before. Filled in place; what is left over is cut off at the end but
    // kept as room: under a megabyte at most, and the night that takes the list grows into
    // it without a copy of every record. Room runs out only when the file grew after it was
    // measured.
    constexpr qsizetype ShortestLine = 14;
    constexpr qsizetype MostLines = std::numeric_limits<qint16>::max() + 1;
    QList<HanchanRecord> records(std::min(qsizetype(in.size() / ShortestLine + 1), MostLines));
    HanchanRecord* out = records.data();
    qsizetype filled = 0;
    qint16 lastNumber = 0;
    const auto keep = [&](const HanchanRecord& record) {
        if (filled == records.size()) [[unlikely]] {
            records.resize(std::min(2 * records.size(), MostLines));
            out = records.data();
        }
        out[filled++] = record;
        lastNumber = record.number;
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
            if (const char* after = p; parseUsualLine(after, complete, record, exact)) {
                if (filled == 0 ? record == HanchanRecord{} : record.number > lastNumber)
                    [[likely]] {
                    keep(record);
                    p = after;
                    continue;
                }
                // A first line that is not the sentinel, or a number out of order: judged
                // below, as any line is.
            }
            exact = false; // whatever the careful reading lets pass is not as the program writes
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
            } else if (record.number <= lastNumber) {
                refuse(malformed(QCoreApplication::translate(
                                     "vesk::SessionStore",
                                     "半荘番号 %1 が前の行の %2 より大きくありません。")
                                     .arg(record.number)
                                     .arg(lastNumber)),
                       next);
            }
            keep(record);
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
    if (canonical)
        *canonical = exact && tornPart.isEmpty() && !empty;
    records.resize(qMax(filled, qsizetype(1))); // nothing complete: the new-session file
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
    if (std::optional<SessionSettings> usual = parseUsualSettings(bytes))
        return *std::move(usual);
    const QString text = settingsText(bytes);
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

    // Each field straight into its place. A field that holds its default keeps the default's
    // text, which costs no copy.
    SessionSettings s;
    QString* const fields[SettingsFieldCount] = {
        &s.names[0], &s.names[1],       &s.names[2], &s.names[3],  &s.names[4], &s.names[5],
        &s.rate,     &s.startingPoints, &s.umaFirst, &s.umaSecond, &s.tieRule};
    int count = 0;
    qsizetype pos = 0;
    while (count < SettingsFieldCount && pos < line.size()) {
        if (line[pos] != QLatin1Char('"'))
            throw StoreError(
                StoreError::Kind::Malformed, fileName, 1,
                QCoreApplication::translate("vesk::SessionStore", "%1が「\"」で始まっていません。")
                    .arg(describeField(count)));
        const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
        if (close < 0)
            throw StoreError(
                StoreError::Kind::Malformed, fileName, 1,
                QCoreApplication::translate("vesk::SessionStore", "%1の「\"」が閉じていません。")
                    .arg(describeField(count)));
        const QStringView field = line.sliced(pos + 1, close - pos - 1);
        QString& into = *fields[count];
        if (field != into)
            into = field.toString();
        ++count;
        pos = close + 1;
        if (pos < line.size()) {
            if (line[pos] != QLatin1Char(','))
                throw StoreError(
                    StoreError::Kind::Malformed, fileName, 1,
                    QCoreApplication::translate("vesk::SessionStore", "%1の後に「,」がありません。")
                        .arg(describeField(count - 1)));
            ++pos;
        }
    }
    if (count < SettingsFieldCount)
        throw StoreError(StoreError::Kind::Malformed, fileName, 1,
                         QCoreApplication::translate(
                             "vesk::SessionStore", "項目が %1 個しかありません（11 個必要です）。")
                             .arg(count));
    return s;
}

qint64 ScoreFileMark::lastLineStart() const
{
    if (tail.size() < 2)
        return -1;
    const qsizetype previousEnd = tail.lastIndexOf('\n', tail.size() - 2);
    if (previousEnd < 0)
        return tail.size() == size ? 0 : -1;
    return size - tail.size() + previousEnd + 1;
}

QByteArray SessionStore::FormatRecord(const HanchanRecord& record)
{
    char line[MaxRecordLength];
    return QByteArray(line, putRecord(line, record) - line);
}

QList<HanchanRecord> SessionStore::ParseScores(const QByteArray& bytes, const QString& fileName,
                                               TornLine torn, bool* canonical)
{
    ScoreBytes in(bytes);
    return parseScores(in, fileName, torn, canonical);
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

QList<HanchanRecord> SessionStore::ReadHanchanRecords(TornLine torn, ScoreFileMark* mark) const
{
    const QString path = scoreFilePath();
    FileInPieces file(path, MaxScoreFileSize);
    ScoreBytes in(file);
    if (!mark)
        return parseScores(in, path, torn, nullptr);
    bool canonical = false;
    QList<HanchanRecord> records = parseScores(in, path, torn, &canonical);
    *mark = ScoreFileMark{};
    // A file that grew or shrank while it was read is not the one the stamp tells of.
    if (file.bytesRead() == file.size()) {
        if (auto tail = readTail(file.descriptor(), file.size())) {
            stamp(*mark, file.opened());
            mark->tail = std::move(*tail);
            mark->canonical = canonical;
        }
    }
    return records;
}

bool SessionStore::ScoreFileIs(const ScoreFileMark& mark) const
{
    const OpenFile file(scoreFilePath(), O_RDONLY | O_NONBLOCK);
    return file.get() >= 0 && matches(file.get(), mark);
}

ScoreFileMark SessionStore::AppendHanchanRecord(const HanchanRecord& record,
                                                const ScoreFileMark& mark) const
{
    const QString path = scoreFilePath();
    const auto failed = [&path](int error) {
        return StoreError(StoreError::Kind::WriteFailed, path, 0, SystemErrorText(error));
    };
    // Read too: the tail is compared through the very descriptor that writes.
    const OpenFile file(path, O_RDWR | O_APPEND | O_NONBLOCK);
    if (file.get() < 0)
        throw failed(errno);
    if (!matches(file.get(), mark))
        throw StoreError(
            StoreError::Kind::WriteFailed, path, 0,
            QCoreApplication::translate("vesk::SessionStore", "読み込んだ後に変更されています。"));
    char line[MaxRecordLength];
    const qsizetype length = putRecord(line, record) - line;
    // A line written in part, or not known to be on disk, is taken off again: the file
    // stays as it was, as a rewrite that fails leaves it.
    const auto cutBack = [&](int error) {
        while (::ftruncate(file.get(), off_t(mark.size)) != 0 && errno == EINTR) {
        }
        return failed(error);
    };
    qsizetype written = 0;
    while (written < length) {
        const ssize_t done = ::write(file.get(), line + written, size_t(length - written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            throw cutBack(done < 0 ? errno : ENOSPC);
        written += done;
    }
    if (::fsync(file.get()) != 0)
        throw cutBack(errno);
    ScoreFileMark after = mark;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || info.st_size != mark.size + length) {
        after.size = -1; // written, but nothing to tell the next change by
        return after;
    }
    stamp(after, info);
    QByteArray tail = mark.tail;
    tail.append(line, length);
    after.tail = tail.right(TailSize);
    return after;
}

bool SessionStore::CouldRewriteScoreFile(const ScoreFileMark& mark) const
{
    const QByteArray folder = QFile::encodeName(folder_);
    struct statvfs disk {};
    return ::access(folder.constData(), W_OK) == 0 && ::statvfs(folder.constData(), &disk) == 0 &&
           qint64(disk.f_bavail) * qint64(disk.f_frsize) > mark.size + MaxRecordLength;
}

std::optional<ScoreFileMark> SessionStore::MarkScoreFile(bool canonical) const
{
    const OpenFile file(scoreFilePath(), O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    ScoreFileMark mark;
    stamp(mark, info);
    auto tail = readTail(file.get(), mark.size);
    if (!tail)
        return std::nullopt;
    mark.tail = std::move(*tail);
    mark.canonical = canonical;
    return mark;
}

ScoreFileMark SessionStore::AppendHanchanRecord(const HanchanRecord& record) const
{
    const QString path = scoreFilePath();
    QByteArray bytes = ReadWholeFile(path, MaxScoreFileSize);
    // Appended only to a file that reads, and so that it still reads afterwards.
    bool canonical = false;
    const QList<HanchanRecord> records = ParseScores(bytes, path, TornLine::Refuse, &canonical);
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
    return MarkScoreFile(canonical).value_or(ScoreFileMark{});
}

QByteArray SessionStore::FormatScoreFile(const QList<HanchanRecord>& records)
{
    // The file ends with exactly one CR LF, like an appended file; an empty list still
    // writes that line end.
    if (records.isEmpty())
        return QByteArrayLiteral("\r\n");
    QByteArray bytes(records.size() * MaxRecordLength, Qt::Uninitialized);
    char* out = bytes.data();
    for (const HanchanRecord& record : records)
        out = putRecord(out, record);
    bytes.truncate(out - bytes.data());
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
