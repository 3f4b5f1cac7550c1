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
    void number(qint64 value);
    void comma() { put(','); }
    // A run of empty cells: `count` commas.
    void commas(qsizetype count);
    void lineEnd()
    {
        room(2);
        *at_++ = '\r';
        *at_++ = '\n';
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

    CsvFlavour flavour_;
    QByteArray bytes_;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

} // namespace vesk
