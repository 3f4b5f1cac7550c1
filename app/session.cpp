#include "session.h"

#include "store/number_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdlib>
#include <limits>

// Every operation here checks before it writes: the files are read, the night they would
// hold after the change is built (settling every hanchan it contains), and only then is a
// file written and the new night put in place. The tables are views over the night, so
// they change exactly when the night does.

namespace vesk {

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

void Session::LoadSession()
{
    FormatScoreboard(scoreTable_, moneyTable_);

    // Read (and so check) what exists before anything is written: a malformed file must
    // reach the user as it is, not be replaced by a fresh one.
    const bool haveSettings = QFileInfo::exists(store_.settingsFilePath());
    const bool haveScores = QFileInfo::exists(store_.scoreFilePath());
    SessionSettings settings = haveSettings ? store_.ReadSettings() : SessionSettings::NewSession();
    const HouseRules house = ReadHouseRules(store_.folder()); // no file: no house rules
    QList<HanchanRecord> records =
        haveScores ? store_.ReadHanchanRecords() : QList<HanchanRecord>{HanchanRecord{}};
    Night night = RebuildScoreboard(settings, house, std::move(records));

    if (!haveSettings)
        store_.WriteSettings(settings);
    if (!haveScores)
        store_.ResetScoreFile();
    settings_.fillFrom(settings);
    replaceNight(std::move(night));
}

void Session::replaceNight(Night night)
{
    night_ = std::move(night);
    scoreTable_.nightReset();
    moneyTable_.nightReset();
    Q_EMIT nightChanged();
}

QString Session::archivePreviousSession()
{
    const QString stamp = clock_().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir root(archiveFolder());
    QString name = stamp;
    for (int k = 2; root.exists(name); ++k)
        name = stamp + u'-' + QString::number(k);
    const QString target = root.filePath(name);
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
    for (const QString& source :
         {store_.settingsFilePath(), store_.scoreFilePath(), HouseRulesFilePath(store_.folder())}) {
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
    try {
        store_.WriteSettings(SessionSettings::NewSession());
    } catch (...) {
        // The score file is empty now while the settings file still names the players:
        // show exactly that.
        replaceNight(Night(night_.settings(), night_.houseRules()));
        throw;
    }
    // The group keeps its rules for the next night; chips were this night's.
    HouseRules house = night_.houseRules();
    if (house.chips != decltype(house.chips){}) {
        house.chips = {};
        try {
            WriteHouseRules(store_.folder(), house);
        } catch (...) {
            replaceNight(Night(SessionSettings::NewSession(), night_.houseRules()));
            throw;
        }
    }
    replaceNight(Night(SessionSettings::NewSession(), house));
}

HanchanRecord Session::RecordHanchan(const Scores& scores, const QStringList& typed)
{
    const SessionSettings settings = store_.ReadSettings();
    const HouseRules house = ReadHouseRules(store_.folder());
    QList<HanchanRecord> records = store_.ReadHanchanRecords();
    const int next = records.isEmpty() ? 1 : records.constLast().number + 1;
    if (next > std::numeric_limits<qint16>::max()) {
        throw Error(tr("半荘の数が上限の %1 に達しているため、これ以上記録できません。")
                        .arg(std::numeric_limits<qint16>::max()));
    }
    const HanchanRecord record{static_cast<qint16>(next), scores};

    // The files are what the next start replays: when they no longer tell the night shown
    // (edited by hand while the program ran), the night is rebuilt from them first.
    std::optional<Night> rebuilt;
    if (settings != night_.settings() || house != night_.houseRules() ||
        records != night_.records())
        rebuilt = RebuildScoreboard(settings, house, std::move(records));
    const Night& base = rebuilt ? *rebuilt : night_;

    // Settled before the append, so a hanchan whose money cannot be computed or posted is
    // never written: the file must stay replayable at the next start.
    const Night::Step step = base.settle(record);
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
    if (rebuilt) {
        rebuilt->append(step);
        replaceNight(std::move(*rebuilt));
    } else {
        night_.append(step);
        moneyTable_.hanchanAppended();
    }
    scoreTable_.hanchanAppended(texts);
    if (!rebuilt)
        Q_EMIT nightChanged();
    return record;
}

void Session::CorrectHanchan(int index, const HanchanRecord& shown, const Scores& scores)
{
    SessionSettings settings = store_.ReadSettings();
    QList<HanchanRecord> records = store_.ReadHanchanRecords();
    if (index < 1 || index >= records.size()) {
        throw Error(tr("点数ファイル「%1」には第%2半荘がありません。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index));
    }
    if (records[index] != shown) {
        throw Error(tr("点数ファイル「%1」の %2 行目が、エディタに表示した半荘と違います。"
                       "エディタを開き直して確かめてください。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index + 1));
    }
    records[index].scores = scores;
    Night corrected =
        RebuildScoreboard(std::move(settings), ReadHouseRules(store_.folder()), records);
    store_.RewriteScoreFile(records);
    // Normally a restart follows; should it fail, what is shown still matches the file.
    replaceNight(std::move(corrected));
}

void Session::SaveSettings(const SessionSettings& settings)
{
    // A settings file the replay cannot use would stop every later start, even before the
    // first hanchan: refuse it here.
    SettlementRules::FromSettings(settings);
    Night night =
        RebuildScoreboard(settings, ReadHouseRules(store_.folder()), store_.ReadHanchanRecords());
    store_.WriteSettings(settings);
    settings_.fillFrom(settings);
    replaceNight(std::move(night));
}

void Session::SaveHouseRules(const HouseRules& rules)
{
    // The store's check first, so that a value out of range is refused naming its key
    // rather than by whatever the settlement would make of it.
    if (const QString problem = HouseRulesProblem(rules); !problem.isEmpty())
        throw StoreError(StoreError::Kind::WriteFailed, HouseRulesFilePath(store_.folder()), 0,
                         problem);
    Night night = RebuildScoreboard(store_.ReadSettings(), rules, store_.ReadHanchanRecords());
    WriteHouseRules(store_.folder(), rules);
    replaceNight(std::move(night));
}

void Session::SaveChips(const std::array<qint32, PlayerCount>& chips)
{
    HouseRules rules = night_.houseRules();
    rules.chips = chips;
    SaveHouseRules(rules);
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
