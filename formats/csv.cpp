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

// What a spreadsheet takes for the start of a formula (or, for a tab or a carriage return,
// what some of them skip before looking for one).
bool startsFormula(QStringView cell)
{
    if (cell.isEmpty())
        return false;
    const QChar c = cell.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// A number as the exports write one: an optional minus, digits, an optional fraction.
bool isNumber(QStringView cell)
{
    qsizetype i = cell.startsWith(u'-') ? 1 : 0;
    const qsizetype digitsStart = i;
    while (i < cell.size() && cell[i].isDigit() && cell[i].unicode() < 0x80)
        ++i;
    if (i == digitsStart)
        return false;
    if (i < cell.size() && cell[i] == u'.') {
        const qsizetype fraction = ++i;
        while (i < cell.size() && cell[i].isDigit() && cell[i].unicode() < 0x80)
            ++i;
        if (i == fraction)
            return false;
    }
    return i == cell.size();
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
    if (flavour_ == CsvFlavour::Excel && startsFormula(cell) && !isNumber(cell))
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
