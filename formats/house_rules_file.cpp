// veskrule.ini, read with the program's own INI reader rather than through QSettings: the
// file then gets the same checks as the other session files, and an unreadable value is an
// error that names its line and key instead of a silent default. The subset read here is
// the one a script or QSettings writes; anything QSettings would read differently (escapes,
// lists, quotes in the middle of a value) fails the number or word check and is refused.
#include "house_rules_file.h"

#include "core/number_text.h"
#include "ini_file.h"
#include "store/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace vesk {

namespace {

// Pairs a word of the file with an enum's int value. Each table is searched both ways, by nameOf
// and valueOf.
struct Word {
    const char* name;
    int value;
};

constexpr Word RoundingWords[] = {
    {"standard", int(Rounding::Standard)}, {"none", int(Rounding::None)},
    {"half-up", int(Rounding::HalfUp)},    {"five-down", int(Rounding::FiveDown)},
    {"down", int(Rounding::Down)},
};

constexpr Word SettleWords[] = {
    {"standard", int(SettleMode::Standard)},
    {"zero-sum", int(SettleMode::ZeroSum)},
};

// Returns an empty text for a value that is not in the table. HouseRulesProblem takes that
// emptiness as an out-of-range enum.
template <size_t N> QString nameOf(const Word (&words)[N], int value)
{
    for (const Word& word : words)
        if (word.value == value)
            return QString::fromLatin1(word.name);
    return {};
}

// The comparison is exact and case-sensitive, so "Standard" is refused. The written value it gets
// is already trimmed and has its comment dropped by the INI reader.
template <size_t N> std::optional<int> valueOf(const Word (&words)[N], QStringView text)
{
    for (const Word& word : words)
        if (text == QLatin1StringView(word.name))
            return word.value;
    return std::nullopt;
}

// The parser and HouseRulesProblem share this text, so a refused write and a refused read say the
// same thing.
QString wholeRangeProblem(const QString& section, const QString& key, const QString& value,
                          qint32 max)
{
    return QCoreApplication::translate("vesk::HouseRules",
                                       "[%1] の %2「%3」は 0 から %4 までの整数ではありません。")
        .arg(section, key, value)
        .arg(max);
}

QString roundingProblem(const QString& value)
{
    return QCoreApplication::translate(
               "vesk::HouseRules",
               "[rules] の rounding「%1」は "
               "standard、none、half-up、five-down、down のどれでもありません。")
        .arg(value);
}

QString settleProblem(const QString& value)
{
    return QCoreApplication::translate(
               "vesk::HouseRules",
               "[rules] の settle「%1」は standard、zero-sum のどちらでもありません。")
        .arg(value);
}

QString chipsProblem(int player, const QString& value, qint32 most)
{
    return QCoreApplication::translate(
               "vesk::HouseRules", "[chips] の p%1「%2」は -%3 から %3 までの整数ではありません。")
        .arg(QString::number(player), value, QString::number(most));
}

QString chipsSumProblem(qint64 sum)
{
    return QCoreApplication::translate("vesk::HouseRules",
                                       "[chips] の p1～p6 の合計が %1 です。chip が 0 "
                                       "でないときは合計を 0 にしてください。")
        .arg(sum);
}

// Summing into qint64 keeps the total exact even if every player holds the largest allowed count.
qint64 chipsSum(const HouseRules& rules)
{
    qint64 sum = 0;
    for (qint32 chips : rules.chips)
        sum += chips;
    return sum;
}

const QString RulesSection = QStringLiteral("rules");
const QString ChipsSection = QStringLiteral("chips");

// Every read failure ends here. Because it is [[noreturn]], callers can use `*number` or `*word`
// right after their checks.
[[noreturn]] void refuse(const QString& fileName, int line, const QString& problem)
{
    throw StoreError(StoreError::Kind::Malformed, fileName, line, problem);
}

// A key given twice keeps its last value, since each line overwrites the field. The value read is
// the written form, so an escape fails the number or word check.
void readRulesKey(HouseRules& rules, const QString& key, const QString& value,
                  const QString& fileName, int line)
{
    // A value that does not parse, is negative or is above `max` is refused, naming this key and
    // line.
    auto whole = [&](qint32 max) {
        const std::optional<qint64> number = ParseWholeNumber(value);
        if (!number || *number < 0 || *number > max)
            refuse(fileName, line, wholeRangeProblem(RulesSection, key, value, max));
        return qint32(*number);
    };
    if (key == QLatin1String("return")) {
        rules.returnPoints = whole(HouseRules::MaxReturn);
    } else if (key == QLatin1String("rounding")) {
        const std::optional<int> word = valueOf(RoundingWords, value);
        if (!word)
            refuse(fileName, line, roundingProblem(value));
        rules.rounding = Rounding(*word);
    } else if (key == QLatin1String("settle")) {
        const std::optional<int> word = valueOf(SettleWords, value);
        if (!word)
            refuse(fileName, line, settleProblem(value));
        rules.settle = SettleMode(*word);
    } else if (key == QLatin1String("tobi")) {
        rules.tobi = whole(HouseRules::MaxYen);
    } else if (key == QLatin1String("chip")) {
        rules.chip = whole(HouseRules::MaxYen);
    } else if (key == QLatin1String("fee")) {
        rules.fee = whole(HouseRules::MaxYen);
    } else {
        refuse(fileName, line,
               QCoreApplication::translate("vesk::HouseRules", "[rules] の %1 は知らないキーです。")
                   .arg(key));
    }
}

void readChipsKey(HouseRules& rules, const QString& key, const QString& value,
                  const QString& fileName, int line)
{
    // The key must be exactly "p1" to "p6". "P1", "p7" and "p01" leave player at 0 and are
    // refused. For "p3", player is '3' - '0' = 3, which is index 2.
    int player = 0;
    if (key.size() == 2 && key[0] == QLatin1Char('p') && key[1] >= QLatin1Char('1') &&
        key[1] <= QLatin1Char('6'))
        player = key[1].unicode() - u'0';
    if (player == 0)
        refuse(fileName, line,
               QCoreApplication::translate("vesk::HouseRules",
                                           "[chips] の %1 は知らないキーです（p1～p6）。")
                   .arg(key));
    // The range is checked once chip is known (it may come later in the file).
    const std::optional<qint32> chips = ParseInt32(value);
    // Here the value is only checked against HouseRules::MaxChips. The bound that depends on the
    // other rules is checked after the whole file is read.
    if (!chips || *chips < -HouseRules::MaxChips || *chips > HouseRules::MaxChips)
        refuse(fileName, line, chipsProblem(player, value, HouseRules::MaxChips));
    rules.chips[player - 1] = *chips;
}

} // namespace

QString RoundingName(Rounding rounding)
{
    return nameOf(RoundingWords, int(rounding));
}

QString SettleModeName(SettleMode settle)
{
    return nameOf(SettleWords, int(settle));
}

// Runs the same checks as ParseHouseRules, in the file's order, and returns the first failure.
// WriteHouseRules relies on this to refuse exactly what a read would refuse.
QString HouseRulesProblem(const HouseRules& rules)
{
    const auto inRange = [](qint32 value, qint32 max) { return value >= 0 && value <= max; };
    if (!inRange(rules.returnPoints, HouseRules::MaxReturn))
        return wholeRangeProblem(RulesSection, QStringLiteral("return"),
                                 QString::number(rules.returnPoints), HouseRules::MaxReturn);
    if (RoundingName(rules.rounding).isEmpty())
        return roundingProblem(QString::number(int(rules.rounding)));
    if (SettleModeName(rules.settle).isEmpty())
        return settleProblem(QString::number(int(rules.settle)));
    const std::pair<const char*, qint32> yen[] = {
        {"tobi", rules.tobi}, {"chip", rules.chip}, {"fee", rules.fee}};
    for (const auto& [key, value] : yen)
        if (!inRange(value, HouseRules::MaxYen))
            return wholeRangeProblem(RulesSection, QString::fromLatin1(key), QString::number(value),
                                     HouseRules::MaxYen);
    // Players are numbered from 1 so the message names "p1" to "p6", matching the file's keys.
    for (int p = 1; p <= PlayerCount; ++p) {
        const qint32 chips = rules.chips[std::size_t(p - 1)];
        if (chips < -rules.mostChips() || chips > rules.mostChips())
            return chipsProblem(p, QString::number(chips), rules.mostChips());
    }
    // Chips need to sum to zero only when chip is not 0. With chip at 0 the counts are kept as
    // they are.
    if (rules.chip != 0 && chipsSum(rules) != 0)
        return chipsSumProblem(chipsSum(rules));
    return {};
}

QString HouseRulesFileName()
{
    return SessionStore::houseRulesFileName();
}

QString HouseRulesFilePath(const QString& folder)
{
    return QDir(folder).filePath(HouseRulesFileName());
}

// Every [rules] key is always written. The values are digits or table words, so none needs
// quoting. [chips] is left out when every count is zero, and reading it back then gives the same
// zeros.
QByteArray FormatHouseRules(const HouseRules& rules)
{
    QByteArray out;
    auto line = [&out](const char* key, const QByteArray& value) {
        out += key;
        out += '=';
        out += value;
        out += "\r\n";
    };
    out += "[rules]\r\n";
    line("return", QByteArray::number(rules.returnPoints));
    line("rounding", RoundingName(rules.rounding).toLatin1());
    line("settle", SettleModeName(rules.settle).toLatin1());
    line("tobi", QByteArray::number(rules.tobi));
    line("chip", QByteArray::number(rules.chip));
    line("fee", QByteArray::number(rules.fee));
    if (rules.chips != decltype(rules.chips){}) {
        out += "\r\n[chips]\r\n";
        for (int i = 0; i < PlayerCount; ++i)
            line(QByteArray("p" + QByteArray::number(i + 1)).constData(),
                 QByteArray::number(rules.chips[i]));
    }
    return out;
}

HouseRules ParseHouseRules(const QByteArray& bytes, const QString& fileName)
{
    // Starts from a default HouseRules, so any key the file leaves out keeps its default.
    HouseRules rules;
    // The sum error is reported at the last [chips] line, where the total became known.
    int lastChipsLine = 0;
    // Holds the line of each player's key, so a range error can point at it.
    std::array<int, PlayerCount> chipsLine{};
    const QList<IniEntry> entries =
        ReadIniEntries(bytes, fileName, {RulesSection, ChipsSection},
                       QCoreApplication::translate("vesk::HouseRules", "キー=値"));
    // Numbers and words are read as written: a value QSettings would read through an escape
    // is refused, never given a meaning of its own.
    for (const IniEntry& entry : entries) {
        if (entry.section == RulesSection) {
            readRulesKey(rules, entry.key, entry.written, fileName, entry.line);
        } else {
            readChipsKey(rules, entry.key, entry.written, fileName, entry.line);
            lastChipsLine = entry.line;
            // readChipsKey has already thrown for any key other than "p1" to "p6", so this index
            // is 0 to 5.
            chipsLine[std::size_t(entry.key.back().unicode() - u'1')] = entry.line;
        }
    }
    // Rechecked here because rules.mostChips() is only final once every key has been read,
    // whatever their order in the file.
    for (int p = 1; p <= PlayerCount; ++p) {
        const qint32 chips = rules.chips[std::size_t(p - 1)];
        if (chips < -rules.mostChips() || chips > rules.mostChips())
            refuse(fileName, chipsLine[std::size_t(p - 1)],
                   chipsProblem(p, QString::number(chips), rules.mostChips()));
    }
    if (rules.chip != 0 && chipsSum(rules) != 0)
        refuse(fileName, lastChipsLine, chipsSumProblem(chipsSum(rules)));
    return rules;
}

HouseRules ReadHouseRules(const QString& folder)
{
    const QString path = HouseRulesFilePath(folder);
    const std::optional<QByteArray> bytes = ReadSessionFileIfAny(path);
    // ReadSessionFileIfAny gives no bytes when the file is missing, which yields a
    // default-constructed HouseRules.
    return bytes ? ParseHouseRules(*bytes, path) : decltype(ParseHouseRules(*bytes, path)){};
}

void WriteHouseRules(const QString& folder, const HouseRules& rules)
{
    const QString path = HouseRulesFilePath(folder);
    // Validation comes before any disk access, so a refused write leaves the old file untouched.
    const QString problem = HouseRulesProblem(rules);
    if (!problem.isEmpty())
        throw StoreError(StoreError::Kind::WriteFailed, path, 0, problem);
    if (!rules.isDefault()) {
        WriteSessionFile(path, FormatHouseRules(rules));
        return;
    }
    // Defaults are no file at all, so that a folder that never used a house rule looks
    // exactly like one that never heard of them.
    const QFileInfo info(path);
    // Nothing is there, so nothing needs removing. A dangling symlink reports exists() as false,
    // but it is still unlinked below.
    if (!info.exists() && !info.isSymLink())
        return;
    // A directory cannot be unlinked this way, so it is refused with its own message.
    if (info.isDir())
        throw StoreError(
            StoreError::Kind::WriteFailed, path, 0,
            QCoreApplication::translate("vesk::HouseRules", "同じ名前のフォルダがあります。"));
    // ENOENT is tolerated: the file may have gone between the check and the unlink, and the result
    // is still no file.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw StoreError(StoreError::Kind::WriteFailed, path, 0, SystemErrorText(errno));
}

} // namespace vesk
