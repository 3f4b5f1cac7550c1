#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vesk {

// The text forms of the exports: one CSV or TSV field, and a CSV file's bytes.

// A CSV field as RFC 4180 has it: quoted, quotes doubled, when it holds a comma, a quote or
// a line break.
QString CsvField(const QString& text);

// A tab-separated field: a spreadsheet would split a cell at a tab or a line break, so
// those become spaces.
QString TsvField(QString text);

// A CSV file's bytes: UTF-8 either way. Excel on a Japanese Windows machine reads a CSV file
// without a byte-order mark in the system's code page and garbles the names, so the Excel
// flavour starts with one; the plain flavour, which scripts read, never does. A spreadsheet
// runs a cell that starts with "=", "+", "-" or "@" (or a tab or CR before one) as a
// formula, so in the Excel flavour such a text cell starts with "'" and opens as text;
// numbers (-19500) stay numbers. The plain flavour is the text as it is.
enum class CsvFlavour { Plain, Excel };
QByteArray CsvFileBytes(const QString& csv, CsvFlavour flavour);

// A CSV file written cell by cell straight into its bytes, as CsvFileBytes would make them
// of the same cells joined as text: an export of thirty thousand hanchans is a few
// megabytes, and a temporary string per cell (then the whole text converted once more)
// costs several times what reading the night does.
class CsvWriter {
public:
    // `expectedBytes` is room made at once; the buffer grows past it when needed.
    explicit CsvWriter(CsvFlavour flavour, qsizetype expectedBytes = 0);

    // A text cell: quoted as CsvField quotes it and, in the Excel flavour, made safe to open.
    void text(QStringView cell);
    // Text known to need neither quotes nor "'" (a heading): copied as it is.
    void plain(const char* ascii, qsizetype size);
    template <qsizetype N> void plain(const char (&ascii)[N]) { plain(ascii, N - 1); }
    void number(qint64 value)
    {
        if (value >= -0x7fffffff && value <= 0x7fffffff)
            number32(qint32(value));
        else
            number64(value);
    }
    void comma() { put(','); }
    // A run of empty cells: `count` commas.
    void commas(qsizetype count)
    {
        if (count == 1)
            put(',');
        else if (count > 1)
            manyCommas(count);
    }
    void lineEnd()
    {
        room(2);
        *at_++ = '\r';
        *at_++ = '\n';
    }

    // A run of cells written without a check each: room for `bytes` more, written at the
    // cursor returned, whose end is handed back by filled().
    char* cursor(qsizetype bytes)
    {
        room(bytes);
        return at_;
    }
    void filled(char* end) { at_ = end; }
    // A number written at `at`, which has room for eleven bytes; its end returned.
    static char* WriteNumber(char* at, qint32 value)
    {
        quint32 magnitude = quint32(value);
        if (value < 0) {
            *at++ = '-';
            magnitude = 0u - magnitude;
        }
        const int digits = magnitude < 10           ? 1
                           : magnitude < 100        ? 2
                           : magnitude < 1000       ? 3
                           : magnitude < 10000      ? 4
                           : magnitude < 100000     ? 5
                           : magnitude < 1000000    ? 6
                           : magnitude < 10000000   ? 7
                           : magnitude < 100000000  ? 8
                           : magnitude < 1000000000 ? 9
                                                    : 10;
        char* const end = at + digits;
        char* p = end;
        while (magnitude >= 100) {
            const char* pair = DigitPairs + 2 * (magnitude % 100);
            magnitude /= 100;
            *--p = pair[1];
            *--p = pair[0];
        }
        if (magnitude >= 10) {
            *--p = DigitPairs[2 * magnitude + 1];
            *--p = DigitPairs[2 * magnitude];
        } else {
            *--p = char('0' + magnitude);
        }
        return end;
    }

    // The file's bytes; the writer is empty afterwards.
    QByteArray take();

private:
    void put(char c)
    {
        room(1);
        *at_++ = c;
    }
    // At least `bytes` free after at_.
    void room(qsizetype bytes)
    {
        if (end_ - at_ < bytes)
            grow(bytes);
    }
    void grow(qsizetype bytes);
    void manyCommas(qsizetype count);
    void number64(qint64 value);

    // The cells of a night's export are scores and yen: written two digits at a time from a
    // table, without a call, since they are most of the file.
    void number32(qint32 value)
    {
        room(11);
        at_ = WriteNumber(at_, value);
    }
    static const char DigitPairs[201];

    CsvFlavour flavour_;
    QByteArray bytes_;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

} // namespace vesk
