#pragma once

#include "core/csv_flavour.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstring>

namespace vesk {

// The text forms of the exports: a TSV field, and a CSV file written cell by cell.

// A tab-separated field: a spreadsheet would split a cell at a tab or a line break, so
// those become spaces.
QString TsvField(QString text);

// A CSV file's bytes: UTF-8 either way. Excel on a Japanese Windows machine reads a CSV file
// without a byte-order mark in the system's code page and garbles the names, so the Excel
// flavour starts with one; the plain flavour, which scripts read, never does. A spreadsheet
// does not keep every text cell as text: it runs a cell that starts with "=", "+", "-" or
// "@" as a formula (in their full-width forms too, and after spaces or a tab), and reads
// "-15", "007" or "1/2" as a number or a date. In the Excel flavour such a text cell starts
// with "'" and opens as the text it is; number cells (-19500) stay numbers. The plain
// flavour is the text as it is.
//
// A CSV file written cell by cell straight into its bytes: an export of thirty thousand
// hanchans is a few megabytes, and a temporary string per cell (then the whole text
// converted once more) costs several times what reading the night does. A field is quoted
// as RFC 4180 has it (quotes doubled) when it holds a comma, a quote or a line break.
class CsvWriter {
public:
    // `expectedBytes` is room made at once; the buffer grows past it when needed.
    explicit CsvWriter(CsvFlavour flavour, qsizetype expectedBytes = 0);

    // A text cell: quoted when it must be and, in the Excel flavour, opened as text.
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
        if (magnitude < 100) [[unlikely]]
            return writeLead(at, magnitude);
        // Scores and yen are nearly all of three to six digits. Below a million the number
        // is taken as a fixed-point fraction of 10^2 or 10^4 with 32 bits below the point,
        // whose whole part is the leading one or two digits; each multiplication of the
        // fraction by 100 brings the next two into the whole part. The constants are
        // 2^32 / 10^k rounded up, whose excess stays below one in the last pair for every
        // number in range (all of them are checked by a test).
        if (magnitude < 10000) {
            const quint64 fixed = quint64(magnitude) * 42949673u; // 2^32 / 10^2
            at = writeLead(at, quint32(fixed >> 32));
            return writePair(at, quint32((fixed & 0xffffffffu) * 100 >> 32));
        }
        if (magnitude < 1000000) {
            quint64 fixed = quint64(magnitude) * 429497u; // 2^32 / 10^4
            at = writeLead(at, quint32(fixed >> 32));
            fixed = (fixed & 0xffffffffu) * 100;
            at = writePair(at, quint32(fixed >> 32));
            return writePair(at, quint32((fixed & 0xffffffffu) * 100 >> 32));
        }
        return writeLarge(at, magnitude);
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
    // 0 … 99 without a leading zero.
    static char* writeLead(char* at, quint32 lead)
    {
        if (lead < 10) {
            *at = char('0' + lead);
            return at + 1;
        }
        return writePair(at, lead);
    }
    // 0 … 99 as two digits.
    static char* writePair(char* at, quint32 pair)
    {
        std::memcpy(at, DigitPairs + 2 * pair, 2);
        return at + 2;
    }
    // A million or more, two digits at a time from the end.
    static char* writeLarge(char* at, quint32 magnitude);

    CsvFlavour flavour_;
    QByteArray bytes_;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

} // namespace vesk
