#pragma once

#include <QString>
#include <optional>

namespace vesk {

// The one conversion from typed text to a whole number that every window and reader uses.
// Accepts ASCII and full-width digits ("１６８００"), an optional leading sign ("-", "+",
// the full-width "－" / "＋" and U+2212); refuses everything else: an empty text, blanks,
// a decimal point, a lone sign, "--5", letters. Returns nothing when the text is not a
// whole number or does not fit the requested range.
std::optional<qint64> ParseWholeNumber(QStringView text);
std::optional<qint32> ParseInt32(QStringView text);

// Full-width digits and signs replaced by their ASCII forms; everything else unchanged.
QString NormalizeDigits(QStringView text);

// The decimal conversion the settlement applies to a settings value ("50", "12.5",
// "１００"): a finite decimal number with an optional sign, or nothing.
std::optional<double> ParseDecimal(QStringView text);

} // namespace vesk
