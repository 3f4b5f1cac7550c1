#include "csv.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace vesk {

QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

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

// The CSV with a "'" before every text cell that a spreadsheet would run as a formula, so
// that it opens as the text it is. Fields are found as a reader of RFC 4180 finds them.
QString withFormulasDefused(const QString& csv)
{
    QString out;
    out.reserve(csv.size() + 16);
    qsizetype i = 0;
    const qsizetype n = csv.size();
    while (i <= n) {
        // One field, starting at i.
        if (i < n && csv[i] == u'"') {
            qsizetype j = i + 1;
            QString cell;
            while (j < n) {
                if (csv[j] == u'"') {
                    if (j + 1 < n && csv[j + 1] == u'"') {
                        cell += u'"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                cell += csv[j++];
            }
            out += u'"';
            if (startsFormula(cell) && !isNumber(cell))
                out += u'\'';
            out += QStringView(csv).sliced(i + 1, std::min(j + 1, n) - (i + 1));
            i = std::min(j + 1, n);
        } else {
            qsizetype j = i;
            while (j < n && csv[j] != u',' && csv[j] != u'\n' &&
                   !(csv[j] == u'\r' && j + 1 < n && csv[j + 1] == u'\n'))
                ++j;
            const QStringView cell = QStringView(csv).sliced(i, j - i);
            if (startsFormula(cell) && !isNumber(cell))
                out += u'\'';
            out += cell;
            i = j;
        }
        // What ends it: a comma, a line end, or the end of the text.
        if (i >= n)
            break;
        if (csv[i] == u',') {
            out += u',';
            ++i;
        } else if (csv[i] == u'\r' && i + 1 < n && csv[i + 1] == u'\n') {
            out += QStringLiteral("\r\n");
            i += 2;
            if (i == n)
                break;
        } else if (csv[i] == u'\n') {
            out += u'\n';
            ++i;
            if (i == n)
                break;
        } else {
            out += csv[i++]; // text after a closing quote: kept as it is
        }
    }
    return out;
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
    QString field;
    if (quoted)
        field += u'"';
    if (flavour_ == CsvFlavour::Excel && startsFormula(cell) && !isNumber(cell))
        field += u'\'';
    if (quoted) {
        for (const QChar c : cell) {
            if (c == u'"')
                field += u'"';
            field += c;
        }
        field += u'"';
    } else {
        field += cell;
    }
    const QByteArray utf8 = field.toUtf8();
    plain(utf8.constData(), utf8.size());
}

QByteArray CsvWriter::take()
{
    bytes_.truncate(at_ - bytes_.data());
    at_ = end_ = nullptr;
    return std::exchange(bytes_, QByteArray());
}

QByteArray CsvFileBytes(const QString& csv, CsvFlavour flavour)
{
    if (flavour == CsvFlavour::Plain)
        return csv.toUtf8();
    return "\xEF\xBB\xBF" + withFormulasDefused(csv).toUtf8();
}

} // namespace vesk
