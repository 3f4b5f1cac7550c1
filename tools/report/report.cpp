/*
 * Turns a command line into Arguments and one folder into vesk-report's output. The session forms
 * read the night once with ReadNight, and the season form reads the folder with ReadSeason. The
 * *Report functions pair UTF-8 bytes with settings warnings, while Standings, ScoreboardCsv and
 * AmountsCsv give the bare text. standingsOf lays the standings out as columns whose widths come
 * from DisplayWidth. ParseArguments must run first, because its Arguments choose which report runs
 * and supply the folder and the date range.
 */
#include "report.h"

#include "app/night.h"
#include "app/night_export.h"
#include "app/read_night.h"
#include "app/season.h"
#include "core/settings_limits.h"
#include "formats/yen_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace vesk::report {

namespace {

// Text already as wide as `width`, or wider, comes back unchanged: the count is clamped at zero.
QString padRight(const QString& text, int width)
{
    return text + QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' '));
}

QString padLeft(const QString& text, int width)
{
    return QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' ')) + text;
}

} // namespace

// Each UTF-16 unit in the listed ranges counts two columns and any other unit counts one. A
// surrogate pair counts two through its high half, and the low half is skipped. For example, "名前"
// gives 4 and "収支ab" gives 6.
int DisplayWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6);
        if (c.isLowSurrogate())
            continue;
        width += wide || c.isHighSurrogate() ? 2 : 1;
    }
    return width;
}

namespace {

// One warning per flagged setting, each worded by SettingsFlagText with the settings file's path.
// A setting with no flags adds nothing.
QStringList settingsWarnings(const QString& settingsFile, const SessionSettings& settings)
{
    QStringList warnings;
    for (const SettingsFlag& flag : FlaggedSettings(settings))
        warnings.append(SettingsFlagText(settingsFile, flag));
    return warnings;
}

// Declared here so the public functions below can call it before its definition further down.
QString standingsOf(const Night& night);

} // namespace

QString Standings(const SessionStore& store)
{
    return standingsOf(ReadNight(store));
}

// The night is read once, so the table and the warnings describe the same state of the folder.
Report StandingsReport(const SessionStore& store)
{
    const Night night = ReadNight(store);
    return {standingsOf(night).toUtf8(),
            settingsWarnings(store.settingsFilePath(), night.settings())};
}

Report ScoreboardCsvReport(const SessionStore& store, CsvFlavour flavour)
{
    const Night night = ReadNight(store);
    return {vesk::ScoreboardCsvBytes(night, flavour),
            settingsWarnings(store.settingsFilePath(), night.settings())};
}

Report AmountsCsvReport(const SessionStore& store)
{
    const Night night = ReadNight(store);
    return {vesk::AmountsCsvBytes(night),
            settingsWarnings(store.settingsFilePath(), night.settings())};
}

namespace {

QString standingsOf(const Night& night)
{
    // With a chip or a table fee the balance is the hanchans' money, and the chips, the fee
    // and what each player takes home follow it.
    const bool endOfNight = night.hasChipsOrFee();

    // The heading list fixes the column count, and every row built below has exactly as many cells
    // as it.
    QStringList heads = {QStringLiteral("#"), QStringLiteral("名前"), QStringLiteral("収支")};
    if (endOfNight)
        heads << QStringLiteral("チップ") << QStringLiteral("場代") << QStringLiteral("合計");
    heads << QStringLiteral("半荘数");
    QList<QStringList> rows;
    // Players are numbered from 1 to PlayerCount, and those not taking part get no row.
    for (int p = 1; p <= PlayerCount; ++p) {
        if (!night.takesPart(p))
            continue;
        const QString& name = night.name(p);
        const std::optional<Night::EndOfNightRow> end = night.endOfNight(p);
        const auto balance = night.balance(p);
        // A player without a balance gets an empty cell rather than a zero.
        QStringList row = {QString::number(p), name, balance ? YenText(*balance) : QString()};
        // A missing end-of-night row still fills the three columns with empty cells, so the
        // indexing by column in the width loop stays in range.
        if (endOfNight) {
            row << (end ? YenText(end->chips) : QString()) << (end ? YenText(end->fee) : QString())
                << (end ? YenText(end->total) : QString());
        }
        row << QString::number(night.hanchansPlayed(p));
        rows.append(row);
    }
    // Each column is as wide as its widest cell, heading included. For example, a name column with
    // "名前" (4), "田中" (4) and "Bob" (3) gets width 4.
    QList<int> widths;
    for (int c = 0; c < heads.size(); ++c) {
        int w = DisplayWidth(heads[c]);
        for (const QStringList& row : rows)
            w = std::max(w, DisplayWidth(row[c]));
        widths.append(w);
    }
    auto line = [&](const QStringList& cells) {
        // Names left, numbers right.
        QString text;
        for (int c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += QStringLiteral("  ");
            // Column 1 is the name and is padded on the right; every other column is padded on the
            // left.
            text += c == 1 ? padRight(cells[c], widths[c]) : padLeft(cells[c], widths[c]);
        }
        return text;
    };
    // Only the heading line is trimmed, so spaces at either end of it are dropped, while the rows
    // keep their padding.
    QString out = line(heads).trimmed() + QLatin1Char('\n');
    for (const QStringList& row : rows)
        out += line(row) + QLatin1Char('\n');
    return out;
}

} // namespace

QString ScoreboardCsv(const SessionStore& store)
{
    return vesk::ScoreboardCsv(ReadNight(store));
}

QString AmountsCsv(const SessionStore& store)
{
    return vesk::AmountsCsv(ReadNight(store));
}

namespace {

// Uses the same translation context as main.cpp, and the source strings are the Japanese texts
// themselves.
QString reportText(const char* text)
{
    return QCoreApplication::translate("vesk-report", text);
}

} // namespace

// `out` starts as Action::Wrong, and every early return hands it back so. Only the last step turns
// it into a Report.
Arguments ParseArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    // With this mode a single-dash word such as "-csv" is read as the long option --csv.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption csv(QStringLiteral("csv"));
    const QCommandLineOption amounts(QStringLiteral("amounts"));
    const QCommandLineOption season(QStringLiteral("season"));
    const QCommandLineOption excel(QStringLiteral("excel"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("date"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("date"));
    parser.addOptions({help, version, csv, amounts, season, excel, from, to});

    Arguments out;
    // A parse failure, such as an unknown option or a missing value, leaves `problem` empty, so
    // main prints only the usage.
    if (!parser.parse(arguments))
        return out;
    // Help and version are checked before any other rule, so "--csv --amounts -h" still gives
    // Help. Help wins when both are given.
    if (parser.isSet(help) || parser.isSet(version)) {
        out.action = parser.isSet(help) ? Arguments::Action::Help : Arguments::Action::Version;
        return out;
    }
    // For example, "--csv --season" counts 2 and is refused.
    const int forms =
        int(parser.isSet(csv)) + int(parser.isSet(amounts)) + int(parser.isSet(season));
    if (forms > 1)
        return out;
    out.form = parser.isSet(csv)       ? Arguments::Form::Csv
               : parser.isSet(amounts) ? Arguments::Form::Amounts
               : parser.isSet(season)  ? Arguments::Form::Season
                                       : Arguments::Form::Standings;
    // The loop uses values() rather than value(), so a repeated "--from a --from b" yields two
    // values and is refused.
    for (const auto& [option, date] :
         {std::pair{&from, &out.season.from}, std::pair{&to, &out.season.to}}) {
        const QStringList values = parser.values(*option);
        if (values.isEmpty())
            continue;
        if (out.form != Arguments::Form::Season || values.size() > 1)
            return out;
        *date = QDate::fromString(values.first(), QStringLiteral("yyyy-MM-dd"));
        // The problem text names the option without dashes and the value as typed, e.g. "from" and
        // "2026-13-01".
        if (!date->isValid()) {
            out.problem = reportText("--%1 の「%2」は日付（yyyy-MM-dd）ではありません。")
                              .arg(option->names().constFirst(), values.first());
            return out;
        }
    }
    // Equal dates pass, giving a one-day season. The check runs only when both ends are given.
    if (out.season.from.isValid() && out.season.to.isValid() && out.season.from > out.season.to) {
        out.problem =
            reportText("--from の %1 が --to の %2 より後です。")
                .arg(out.season.from.toString(Qt::ISODate), out.season.to.toString(Qt::ISODate));
        return out;
    }
    out.excel = parser.isSet(excel);
    // --excel is accepted only with --csv or --season.
    if (out.excel && out.form != Arguments::Form::Csv && out.form != Arguments::Form::Season)
        return out;
    const QStringList folders = parser.positionalArguments();
    // A positional starting with "--" is refused. An empty folder name is refused only for
    // --season.
    if (folders.size() != 1 || folders.first().startsWith(QLatin1String("--")) ||
        (out.form == Arguments::Form::Season && folders.first().isEmpty()))
        return out;
    out.season.folder = folders.first();
    out.action = Arguments::Action::Report;
    return out;
}

QString UsageText()
{
    return reportText("使い方: vesk-report [--csv [--excel] | --amounts] フォルダ\n"
                      "        vesk-report --season [--excel] フォルダ [--from yyyy-MM-dd] "
                      "[--to yyyy-MM-dd]\n");
}

QString HelpText()
{
    return UsageText() +
           reportText("\n"
                      "フォルダのセッションを、プログラムと同じ精算で表示します。\n"
                      "ファイルは読むだけで、何も書きません。\n"
                      "\n"
                      "  （なし）            順位表: 収支と半荘数\n"
                      "  --csv               点数表を CSV で\n"
                      "  --amounts           半荘ごとの金額を CSV で\n"
                      "  --season            通算成績を CSV で（archive の全セッション）\n"
                      "  --excel             --csv、--season で、表計算ソフトで開く CSV に\n"
                      "                      （プログラムの「Excel 用」と同じ。BOM 付き、\n"
                      "                      数式や数として開かれる文字の欄の前に '）\n"
                      "  --from yyyy-MM-dd   --season で、この日より前を除く\n"
                      "  --to yyyy-MM-dd     --season で、この日より後を除く\n"
                      "  -h, --help          この説明\n"
                      "  -v, --version       版\n"
                      "\n"
                      "終了コード: 0 表示した、1 ファイルが読めない・壊れている・出力できない、"
                      "2 引数の誤り\n");
}

namespace {

Season readSeason(const SeasonArguments& season)
{
    // The current date and time are passed to ReadSeason for dating the session in progress.
    return ReadSeason(season.folder, season.from, season.to, QDateTime::currentDateTime());
}

} // namespace

QString SeasonCsv(const SeasonArguments& season)
{
    return vesk::SeasonCsv(readSeason(season));
}

Report SeasonCsvReport(const SeasonArguments& season, CsvFlavour flavour)
{
    // The season bytes are produced first, and any Error from reading the season propagates to the
    // caller. The warnings below are added only when they can be read.
    Report report{vesk::SeasonCsvBytes(readSeason(season), flavour), {}};
    // The session in progress is the one whose settings the user can still correct. A
    // settings file the season had no need to read (no hanchan yet) stops nothing here.
    const SessionStore store(season.folder);
    // Without a settings file the warnings stay empty. A read that throws Error is ignored, which
    // also leaves them empty.
    if (QFileInfo::exists(store.settingsFilePath())) {
        try {
            report.warnings = settingsWarnings(store.settingsFilePath(), store.ReadSettings());
        } catch (const Error&) {
        }
    }
    return report;
}

} // namespace vesk::report
