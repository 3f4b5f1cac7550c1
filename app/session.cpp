#include "session.h"

#include "session_archive.h"
#include "store/number_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdlib>
#include <limits>

// Every operation here either completes or throws with the two files and the two tables
// still telling the same story: file reads and checks come first, then the writes, and
// the tables change only after the write they reflect has succeeded. Where a second write
// can fail after a first one succeeded (a new session), the tables are brought to the
// state of the files actually written.

namespace vesk {

namespace {

constexpr int NameColumn = 0;
constexpr int HeaderRow = 0;
constexpr int TotalRow = 1;
constexpr int FirstTenHanchans = 10;

// Empties every score cell and every balance, keeping names, headers and the column
// count: the state a replay must start from, since it adds onto the balances it finds.
void clearScoresAndBalances(ScoreTable& scores, MoneyTable& money)
{
    for (int column = 1; column < scores.columnCount(); ++column) {
        for (int row = 1; row <= PlayerCount; ++row)
            scores.setText(row, column, QString());
    }
    for (int player = 1; player <= PlayerCount; ++player)
        money.setBalance(player, std::nullopt);
}

} // namespace

Launcher DefaultLauncher()
{
    return [](const QString& program, const QStringList& arguments,
              const QString& workingDirectory) {
        return QProcess::startDetached(program, arguments, workingDirectory);
    };
}

Terminator DefaultTerminator()
{
    return [] { std::_Exit(0); };
}

Session::Session(const QString& folder, QObject* parent)
    : QObject(parent), store_(folder), launcher_(DefaultLauncher()),
      terminator_(DefaultTerminator()), clock_([] { return QDateTime::currentDateTime(); })
{
    if (QCoreApplication::instance())
        programFile_ = QCoreApplication::applicationFilePath();
}

QString Session::archiveFolder() const
{
    return QDir(store_.folder()).filePath(QStringLiteral("archive"));
}

void Session::formatTables()
{
    scoreTable_.setColumnAlignment(NameColumn, AlignLeftBottom);
    moneyTable_.setColumnAlignment(NameColumn, AlignLeftBottom);
    for (int row = 0; row < moneyTable_.rowCount(); ++row)
        moneyTable_.setRowHeight(row, 350);
    for (int row = 0; row < scoreTable_.rowCount(); ++row)
        scoreTable_.setRowHeight(row, 300);
    for (int n = 1; n <= FirstTenHanchans; ++n) {
        scoreTable_.setText(HeaderRow, n, ScoreTable::HeaderText(n));
        scoreTable_.setAlignment(HeaderRow, n, AlignCenter);
    }
    moneyTable_.setText(TotalRow, NameColumn, tr("金額"));
    moneyTable_.setAlignment(TotalRow, NameColumn, AlignCenter);
    moneyTable_.setColumnWidth(NameColumn, 720);
    for (int player = 1; player <= PlayerCount; ++player) {
        moneyTable_.setFontSize(TotalRow, player, 10);
        moneyTable_.setColumnWidth(player, 930);
    }
}

void Session::showNames(const SessionSettings& settings)
{
    for (int player = 1; player <= PlayerCount; ++player) {
        const QString& name = settings.names[player - 1];
        scoreTable_.setText(player, NameColumn, name);
        scoreTable_.setAlignment(player, NameColumn, AlignCenter);
        moneyTable_.setText(HeaderRow, player, name);
        moneyTable_.setAlignment(HeaderRow, player, AlignCenter);
    }
}

void Session::LoadSession()
{
    formatTables();

    // Read (and so check) what exists before anything is written: a malformed file must
    // reach the user as it is, not be replaced by a fresh one.
    const bool haveSettings = QFileInfo::exists(store_.settingsFilePath());
    const bool haveScores = QFileInfo::exists(store_.scoreFilePath());
    const SessionSettings settings =
        haveSettings ? store_.ReadSettings() : SessionSettings::NewSession();
    const QList<HanchanRecord> records =
        haveScores ? store_.ReadHanchanRecords() : QList<HanchanRecord>{HanchanRecord{}};

    settings_.fillFrom(settings);
    showNames(settings);
    clearScoresAndBalances(scoreTable_, moneyTable_);
    RebuildScoreboard(records, settings, scoreTable_, moneyTable_);

    if (!haveSettings)
        store_.WriteSettings(settings);
    if (!haveScores)
        store_.ResetScoreFile();
    Q_EMIT scoreboardReset();
}

QString Session::archivePreviousSession()
{
    const QString target = NewArchiveFolderPath(archiveFolder(), clock_());
    // A failed archive leaves no trace: neither its folder nor an archive folder made for it
    // (rmdir removes only an empty one).
    const auto removeTarget = [&] {
        QDir(target).removeRecursively();
        QDir().rmdir(archiveFolder());
    };
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir()) {
        removeTarget();
        throw Error(tr("今のセッションを「%1」に保存できないため、新規開始を中止しました。")
                        .arg(QDir::toNativeSeparators(target)));
    }
    for (const QString& source : {store_.settingsFilePath(), store_.scoreFilePath()}) {
        if (!QFileInfo::exists(source))
            continue;
        const QString copy = QDir(target).filePath(QFileInfo(source).fileName());
        if (!QFile::copy(source, copy)) {
            removeTarget();
            throw Error(tr("「%1」を「%2」に保存できないため、新規開始を中止しました。")
                            .arg(QDir::toNativeSeparators(source),
                                 QDir::toNativeSeparators(target)));
        }
    }
    return target;
}

void Session::StartNewSession()
{
    archivePreviousSession();

    store_.ResetScoreFile();
    clearScoresAndBalances(scoreTable_, moneyTable_);
    try {
        store_.WriteSettings(SessionSettings::NewSession());
    } catch (...) {
        // The score file is empty now while the settings file still names the players:
        // show exactly that.
        Q_EMIT scoreboardReset();
        throw;
    }
    for (int player = 1; player <= PlayerCount; ++player) {
        scoreTable_.setText(player, NameColumn, QString());
        moneyTable_.setText(HeaderRow, player, QString());
    }
    Q_EMIT scoreboardReset();
}

HanchanRecord Session::RecordHanchan(const Scores& scores, const QStringList& typed)
{
    const SettlementRules rules = SettlementRules::FromSettings(store_.ReadSettings());
    const QList<HanchanRecord> records = store_.ReadHanchanRecords();
    const int next = records.isEmpty() ? 1 : records.constLast().number + 1;
    if (next > std::numeric_limits<qint16>::max()) {
        throw Error(tr("半荘の数が上限の %1 に達しているため、これ以上記録できません。")
                        .arg(std::numeric_limits<qint16>::max()));
    }
    const HanchanRecord record{static_cast<qint16>(next), scores};

    // Settle before appending, so that a hanchan whose money cannot be computed or posted
    // is never written: the file must stay replayable at the next start.
    const SettlementResult result = SettleHanchan(scores, rules);
    for (int player = 1; player <= PlayerCount; ++player) {
        const SeatSettlement& seat = result.seats[player - 1];
        if (!seat.present)
            continue;
        const qint64 total = qint64(moneyTable_.balance(player).value_or(0)) + seat.amount;
        if (total < std::numeric_limits<qint32>::min() ||
            total > std::numeric_limits<qint32>::max()) {
            throw SettlementError(
                tr("プレーヤー%1 の金額が大きすぎて計算できません。").arg(player));
        }
    }

    store_.AppendHanchanRecord(record);

    // The cells show what was typed ("016800" stays so), with full-width digits made
    // ASCII so that a negative score still begins with "-" and turns red.
    QStringList texts;
    for (int i = 0; i < PlayerCount; ++i) {
        if (!HanchanRecord::isPresent(scores[i]))
            texts << QString();
        else if (const QString t = typed.value(i); !t.isEmpty())
            texts << NormalizeDigits(t);
        else
            texts << QString::number(scores[i]);
    }
    ShowHanchan(scoreTable_, moneyTable_, record, rules, &texts);
    MarkNegativeScores(scoreTable_);
    return record;
}

void Session::CorrectHanchan(int index, const Scores& scores)
{
    const SessionSettings settings = store_.ReadSettings();
    const SettlementRules rules = SettlementRules::FromSettings(settings);
    QList<HanchanRecord> records = store_.ReadHanchanRecords();
    if (index < 1 || index >= records.size()) {
        throw Error(tr("点数ファイル「%1」には第%2半荘がありません。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index));
    }
    SettleHanchan(scores, rules); // throws before writing when the money cannot be computed
    records[index].scores = scores;
    store_.RewriteScoreFile(records);

    // Normally a restart follows; should it fail, the board still matches the file.
    rebuildFromScratch(records, settings);
}

void Session::SaveSettings(const SessionSettings& settings)
{
    // A settings file the replay cannot use would stop every later start. The score file
    // is read before the write too, so that a score file that cannot be read stops the
    // save with the settings file as it was.
    SettlementRules::FromSettings(settings);
    const QList<HanchanRecord> records = store_.ReadHanchanRecords();
    store_.WriteSettings(settings);

    settings_.fillFrom(settings);
    showNames(settings);
    rebuildFromScratch(records, settings);
}

void Session::rebuildFromScratch(const QList<HanchanRecord>& records,
                                 const SessionSettings& settings)
{
    // From scratch: replaying onto the balances already shown would double them. Views
    // are told even when the replay stops part-way, so they show what the tables hold.
    clearScoresAndBalances(scoreTable_, moneyTable_);
    try {
        RebuildScoreboard(records, settings, scoreTable_, moneyTable_);
    } catch (...) {
        Q_EMIT scoreboardReset();
        throw;
    }
    Q_EMIT scoreboardReset();
}

void Session::RestartProgram()
{
    const QString program =
        programFile_.isEmpty() ? QCoreApplication::applicationFilePath() : programFile_;
    const QString workingDirectory = QFileInfo(program).absolutePath();
    if (!launcher_ || !launcher_(program, QStringList(), workingDirectory)) {
        throw Error(tr("プログラム「%1」を再起動できませんでした。変更はファイルに保存されています。")
                        .arg(QDir::toNativeSeparators(program)));
    }
    if (terminator_)
        terminator_();
}

} // namespace vesk
