#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace vesk
