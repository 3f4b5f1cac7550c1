#include "csv.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace vesk {

QString TsvField(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

namespace {

bool isDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

// A number, a date or a time as a spreadsheet reads one: digits of either width, after an
// opening parenthesis, a currency sign or a decimal point if any ("(¥1,500)", ".5", "007",
// "１５"), with nothing after them but digits, spaces and the marks of numbers, dates and
// times ("1.5e3", "50%", "1/2", "12:30").
bool readsAsNumber(QStringView cell)
{
    if (cell.startsWith(u'(') || cell.startsWith(u'（'))
        cell = cell.sliced(1);
    if (!cell.isEmpty() && QStringView(u"¥￥$＄").contains(cell.front()))
        cell = cell.sliced(1);
    const QStringView digits =
        cell.startsWith(u'.') || cell.startsWith(u'．') ? cell.sliced(1) : cell;
    if (digits.isEmpty() || !isDigit(digits.front().unicode()))
        return false;
    return std::all_of(cell.begin(), cell.end(), [](QChar c) {
        return isDigit(c.unicode()) || c.isSpace() ||
               QStringView(u".,/:-+%eE)．，／：－＋％ｅＥ）").contains(c);
    });
}

// Whether a spreadsheet would open the text cell as something other than its text: a
// formula, whose sign some spreadsheets find after spaces or a tab and, in Japan, in its
// full-width form too (a cell that starts with a tab or a carriage return counts whatever
// follows), or a number.
bool opensAsOtherThanText(QStringView cell)
{
    if (cell.isEmpty())
        return false;
    if (cell.front() == u'\t' || cell.front() == u'\r')
        return true;
    qsizetype i = 0;
    while (i < cell.size() && cell[i].isSpace())
        ++i;
    if (i == cell.size())
        return false;
    if (QStringView(u"=+-@＝＋－＠").contains(cell[i]))
        return true;
    return readsAsNumber(cell.sliced(i));
}

} // namespace

CsvWriter::CsvWriter(CsvFlavour flavour, qsizetype expectedBytes) : flavour_(flavour)
{
    bytes_.resize(std::max<qsizetype>(expectedBytes, 256));
    at_ = bytes_.data();
    end_ = at_ + bytes_.size();
    if (flavour_ == CsvFlavour::Excel)
        plain("\xEF\xBB\xBF");
}

void CsvWriter::grow(qsizetype bytes)
{
    const qsizetype used = at_ - bytes_.data();
    bytes_.resize(std::max(2 * bytes_.size(), used + bytes + 256));
    at_ = bytes_.data() + used;
    end_ = bytes_.data() + bytes_.size();
}

void CsvWriter::plain(const char* ascii, qsizetype size)
{
    room(size);
    std::memcpy(at_, ascii, size_t(size));
    at_ += size;
}

const char CsvWriter::DigitPairs[201] = "00010203040506070809"
                                        "10111213141516171819"
                                        "20212223242526272829"
                                        "30313233343536373839"
                                        "40414243444546474849"
                                        "50515253545556575859"
                                        "60616263646566676869"
                                        "70717273747576777879"
                                        "80818283848586878889"
                                        "90919293949596979899";

char* CsvWriter::writeLarge(char* at, quint32 magnitude)
{
    const int digits = magnitude < 10000000     ? 7
                       : magnitude < 100000000  ? 8
                       : magnitude < 1000000000 ? 9
                                                : 10;
    char* const end = at + digits;
    char* p = end;
    while (magnitude >= 100) {
        p -= 2;
        writePair(p, magnitude % 100);
        magnitude /= 100;
    }
    if (magnitude >= 10)
        writePair(p - 2, magnitude);
    else
        p[-1] = char('0' + magnitude);
    return end;
}

void CsvWriter::number64(qint64 value)
{
    room(20);
    at_ = std::to_chars(at_, end_, value).ptr;
}

void CsvWriter::manyCommas(qsizetype count)
{
    room(count);
    std::memset(at_, ',', size_t(count));
    at_ += count;
}

void CsvWriter::text(QStringView cell)
{
    const bool quoted =
        cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
    if (quoted)
        put('"');
    if (flavour_ == CsvFlavour::Excel && opensAsOtherThanText(cell))
        put('\'');
    const QByteArray utf8 = cell.toUtf8();
    if (quoted) {
        // A quote is one byte in UTF-8, never part of another character's bytes.
        for (const char c : utf8) {
            if (c == '"')
                put('"');
            put(c);
        }
        put('"');
    } else {
        plain(utf8.constData(), utf8.size());
    }
}

QByteArray CsvWriter::take()
{
    bytes_.truncate(at_ - bytes_.data());
    at_ = end_ = nullptr;
    return std::exchange(bytes_, QByteArray());
}

} // namespace vesk
