#pragma once

#include <QDateTime>
#include <QStringView>

namespace vesk {

// A local time written by the program in one of its fixed layouts of numbers and signs
// ("yyyyMMdd-HHmmss" for an archive folder, "yyyy-MM-ddTHH:mm:ss" in vesknight.ini), read
// as QDateTime::fromString(text, layout) reads it. Every folder of the archive is named by
// one, and the general parser costs tens of thousands of instructions a time (more than
// reading the night's files): text in the exact layout is read digit by digit, and anything
// else (a date that does not exist, a hand-edited value) is left to QDateTime::fromString,
// which gives the verdict it always gave. `layout` may hold only the fields yyyy, MM, dd,
// HH, mm and ss and signs that stand for themselves.
QDateTime ReadLocalTime(QStringView text, QStringView layout);

} // namespace vesk
