#pragma once

#include "core/errors.h"
#include "core/house_rules.h"

#include <QByteArray>
#include <QString>

namespace vesk {

// veskrule.ini, the file of the house rules beside the two session files.
// The file is an INI file that QSettings (IniFormat) reads, so scripts can write it:
//
//   [rules]
//   return=30000        whole points, 0 to 1000000
//   rounding=standard   standard | none | half-up | five-down | down
//   settle=standard     standard | zero-sum
//   tobi=0              whole yen, 0 to 100000
//   chip=0              whole yen per chip, 0 to 100000
//   fee=0               whole yen per hanchan per player who played it, 0 to 100000
//   [chips]
//   p1=0 … p6=0         chips won (+) or lost (−); they sum to 0 when chip is not 0
//
// A missing file or key is the default. A value is read exactly as QSettings reads it, or
// refused: escapes, lists and other forms QSettings would turn into something else are
// never given a meaning of their own here.

// The words of the file.
QString RoundingName(Rounding rounding);
QString SettleModeName(SettleMode settle);

// The first value a reader would refuse, as "[section] の key「value」は…" (naming the key),
// or an empty text when every value is in range.
QString HouseRulesProblem(const HouseRules& rules);

QString HouseRulesFileName(); // veskrule.ini
QString HouseRulesFilePath(const QString& folder);

// The file's bytes: every [rules] key, and [chips] when some player has chips. CR LF line
// ends, like the other session files.
QByteArray FormatHouseRules(const HouseRules& rules);

// Throws StoreError (Malformed, naming the file, the line and the key) for a value that
// cannot be read, an unknown key in [rules] or [chips], or chips that do not sum to 0 while
// chip is set. `fileName` only names the file in errors.
HouseRules ParseHouseRules(const QByteArray& bytes, const QString& fileName);

// Reads the folder's veskrule.ini with the same checks as the other session files; a
// missing file gives the defaults.
HouseRules ReadHouseRules(const QString& folder);

// Writes veskrule.ini through the session files' atomic writer, or removes it when every
// value is at its default. Refuses (StoreError, WriteFailed, naming the key) rules that
// ReadHouseRules would refuse, writing nothing.
void WriteHouseRules(const QString& folder, const HouseRules& rules);

} // namespace vesk
