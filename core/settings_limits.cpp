/*
 * Checks the rate, starting points, both umas and the tie rule against SettingsLimits and words
 * each value that falls outside. FlaggedSettings yields the flags in file order. SettingsFlagText
 * turns one flag into a full sentence, using SettingsFieldName for the field's label and ending
 * with how the value is still used.
 */
#include "settings_limits.h"

#include "number_text.h"

#include <QCoreApplication>
#include <QDir>

namespace vesk {

namespace {

QString text(const char* sentence)
{
    return QCoreApplication::translate("vesk::SettingsLimits", sentence);
}

} // namespace

QList<SettingsFlag> FlaggedSettings(const SessionSettings& settings)
{
    using Field = SettingsFlag::Field;
    QList<SettingsFlag> flags;
    // Flags a value that is not a whole number or lies outside min to max: rate "-50" parses to
    // -50, below 0, and "12.5" does not parse at all, so both are flagged with 0 and 100000.
    const auto whole = [&flags](Field field, const QString& value, qint64 min, qint64 max) {
        const std::optional<qint64> number = ParseWholeNumber(value);
        if (!number || *number < min || *number > max)
            flags.append({field, value, min, max});
    };
    whole(Field::Rate, settings.rate, 0, SettingsLimits::MaxRate);
    whole(Field::StartingPoints, settings.startingPoints, SettingsLimits::MinStartingPoints,
          SettingsLimits::MaxStartingPoints);
    // Only the exact text "0" for both counts as uma off, and then neither uma is checked.
    const bool umaOff =
        settings.umaFirst == QLatin1String("0") && settings.umaSecond == QLatin1String("0");
    if (!umaOff) {
        whole(Field::UmaFirst, settings.umaFirst, 0, SettingsLimits::MaxUma);
        whole(Field::UmaSecond, settings.umaSecond, 0, SettingsLimits::MaxUma);
    }
    // Compared as text, so "１" or " 1" is flagged; the stored 0 and 1 are not shown by the
    // tie-rule sentence.
    if (settings.tieRule != QLatin1String("0") && settings.tieRule != QLatin1String("1"))
        flags.append({Field::TieRule, settings.tieRule, 0, 1});
    return flags;
}

QString SettingsFieldName(SettingsFlag::Field field)
{
    switch (field) {
    case SettingsFlag::Field::Rate:
        return text(QT_TRANSLATE_NOOP("vesk::SettingsLimits", "レート"));
    case SettingsFlag::Field::StartingPoints:
        return text(QT_TRANSLATE_NOOP("vesk::SettingsLimits", "持点"));
    case SettingsFlag::Field::UmaFirst:
        return text(QT_TRANSLATE_NOOP("vesk::SettingsLimits", "１位のウマ"));
    case SettingsFlag::Field::UmaSecond:
        return text(QT_TRANSLATE_NOOP("vesk::SettingsLimits", "２位のウマ"));
    case SettingsFlag::Field::TieRule:
        return text(QT_TRANSLATE_NOOP("vesk::SettingsLimits", "同点者がいる場合のウマ設定"));
    }
    return {};
}

QString SettingsFlagText(const QString& settingsFile, const SettingsFlag& flag)
{
    const QString file = QDir::toNativeSeparators(settingsFile);
    // Starting points only check the score-entry total, while every other field is still settled
    // as the file has it.
    const QString how =
        flag.field == SettingsFlag::Field::StartingPoints
            ? text(
                  QT_TRANSLATE_NOOP("vesk::SettingsLimits", "点数入力の合計はこの値で確かめます。"))
            : text(QT_TRANSLATE_NOOP("vesk::SettingsLimits", "ファイルのとおりに精算しています。"));
    if (flag.field == SettingsFlag::Field::TieRule)
        return text(QT_TRANSLATE_NOOP(
                        "vesk::SettingsLimits",
                        "「%1」の%2「%3」は、設定画面が書く 0 と 1 のどちらでもありません。%4"))
            .arg(file, SettingsFieldName(flag.field), flag.value, how);
    // The bounds are turned into strings first because the multi-argument .arg accepts only
    // strings.
    return text(QT_TRANSLATE_NOOP(
                    "vesk::SettingsLimits",
                    "「%1」の%2「%3」は、設定画面で入力できる範囲（%4～%5 の整数）の外です。%6"))
        .arg(file, SettingsFieldName(flag.field), flag.value, QString::number(flag.min),
             QString::number(flag.max), how);
}

} // namespace vesk
