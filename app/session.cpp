#include "session.h"

#include "core/number_text.h"
#include "formats/house_rules_file.h"
#include "store/session_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// Every operation here checks before it writes: the files are read, the night they would
// hold after the change is built (settling every hanchan it contains), and only then is a
// file written and the new night put in place. The tables are views over the night, so
// they change exactly when the night does.

namespace vesk {

Launcher DefaultLauncher()
{
    return
        [](const QString& program, const QStringList& arguments, const QString& workingDirectory) {
            return QProcess::startDetached(program, arguments, workingDirectory);
        };
}

Terminator DefaultTerminator()
{
    return [] { std::_Exit(0); };
}

QStringList SessionFileNames()
{
    return {SessionStore::settingsFileName(), SessionStore::scoreFileName(), HouseRulesFileName()};
}

QString HanchanScoresText(const Night& night, int index)
{
    const HanchanRecord& record = night.hanchan(index);
    QStringList seats;
    for (int p = 1; p <= PlayerCount; ++p) {
        const qint32 score = record.scores[std::size_t(p - 1)];
        if (HanchanRecord::isPresent(score))
            seats << night.displayName(p) + u' ' + QString::number(score);
    }
    return seats.join(QChar(0x3000));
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
    typed_.clear();
    Q_EMIT nightReplaced();
    Q_EMIT nightChanged();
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
    for (const QString& name : SessionFileNames()) {
        const QString source = QDir(store_.folder()).filePath(name);
        if (!QFileInfo::exists(source))
            continue;
        const QString copy = QDir(target).filePath(QFileInfo(source).fileName());
        if (!QFile::copy(source, copy)) {
            removeTarget();
            throw Error(
                tr("「%1」を「%2」に保存できないため、新規開始を中止しました。")
                    .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target)));
        }
    }
    return target;
}

QString Session::archiveBefore(const QString& stopped)
{
    try {
        return archivePreviousSession();
    } catch (const Error&) {
        // Its message speaks of a new session; this is another operation.
        throw Error(tr("今のセッションを「%1」に保存できないため、%2を中止しました。")
                        .arg(QDir::toNativeSeparators(archiveFolder()), stopped));
    }
}

void Session::discardArchive(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().rmdir(archiveFolder()); // only when nothing else is archived
}

QString Session::StartNewSession()
{
    const QString archive = archivePreviousSession();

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
    Q_EMIT archived(ArchiveReason::NewSession, archive);
    return archive;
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
    }
    typed_.insert(record.number, texts);
    Q_EMIT hanchanAppended();
    if (!rebuilt)
        Q_EMIT nightChanged();
    return record;
}

QList<HanchanRecord> Session::readRecordsHolding(int index) const
{
    QList<HanchanRecord> records = store_.ReadHanchanRecords();
    if (index < 1 || index >= records.size()) {
        throw Error(tr("点数ファイル「%1」には第%2半荘がありません。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index));
    }
    return records;
}

void Session::CorrectHanchan(int index, const HanchanRecord& shown, const Scores& scores)
{
    SessionSettings settings = store_.ReadSettings();
    QList<HanchanRecord> records = readRecordsHolding(index);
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

QString Session::RemoveHanchan(int index, const HanchanRecord& shown)
{
    SessionSettings settings = store_.ReadSettings();
    QList<HanchanRecord> records = readRecordsHolding(index);
    if (records[index] != shown) {
        throw Error(tr("点数ファイル「%1」の %2 行目が、削除しようとした第%3半荘と違うため、"
                       "削除を中止しました。表を確かめてからやり直してください。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index + 1)
                        .arg(shown.number));
    }
    records.removeAt(index);
    // Numbers only ever rise along the file, so one less for each later hanchan keeps them
    // rising and fills the gap.
    for (qsizetype k = index; k < records.size(); ++k)
        --records[k].number;
    Night shorter =
        RebuildScoreboard(std::move(settings), ReadHouseRules(store_.folder()), records);

    const QString archive = archiveBefore(tr("半荘の削除"));
    try {
        store_.RewriteScoreFile(records);
    } catch (...) {
        // The score file is as it was (the write is atomic): an archive of it would only be
        // a second copy of the current session.
        discardArchive(archive);
        throw;
    }
    replaceNight(std::move(shorter));
    Q_EMIT archived(ArchiveReason::HanchanRemoved, archive);
    return archive;
}

QString Session::RestoreArchivedSession(const QString& folder)
{
    // Everything is read and settled before the current session is touched.
    const SessionStore old(folder);
    for (const QString& file : {old.settingsFilePath(), old.scoreFilePath()}) {
        if (!QFileInfo::exists(file))
            throw Error(tr("「%1」がありません。").arg(QDir::toNativeSeparators(file)));
    }
    const SessionSettings settings = old.ReadSettings();
    const HouseRules house = ReadHouseRules(folder);
    const QList<HanchanRecord> records = old.ReadHanchanRecords();
    // Session files beyond the two are taken as they are; one the archived session lacks is
    // removed, since its absence is part of that session.
    std::vector<std::pair<QString, std::optional<QByteArray>>> others;
    for (const QString& name : SessionFileNames()) {
        if (name == SessionStore::settingsFileName() || name == SessionStore::scoreFileName())
            continue;
        const QString path = QDir(folder).filePath(name);
        others.emplace_back(name, QFileInfo::exists(path) ? std::optional(ReadSessionFile(path))
                                                          : std::nullopt);
    }
    // Like saved settings: a settings file the replay cannot use would stop every later
    // start, even before the first hanchan.
    SettlementRules::FromSettings(settings);
    Night night = RebuildScoreboard(settings, house, records);

    const QString archive = archiveBefore(tr("セッションの再開"));
    const QDir current(store_.folder());
    QStringList written;
    try {
        store_.RewriteScoreFile(records);
        written << SessionStore::scoreFileName();
        store_.WriteSettings(settings);
        written << SessionStore::settingsFileName();
        for (const auto& [name, bytes] : others) {
            const QString path = current.filePath(name);
            written << name;
            if (bytes)
                WriteSessionFile(path, *bytes);
            else if (QFileInfo::exists(path) && !QFile::remove(path))
                throw Error(
                    tr("「%1」を削除できませんでした。").arg(QDir::toNativeSeparators(path)));
        }
    } catch (...) {
        // Put back what was already replaced, from the copy just archived; when that works
        // the session is as it was and the archive a needless second copy.
        bool putBack = true;
        for (const QString& name : std::as_const(written)) {
            const QString copy = QDir(archive).filePath(name);
            const QString path = current.filePath(name);
            try {
                if (QFileInfo::exists(copy))
                    WriteSessionFile(path, ReadSessionFile(copy));
                else if (QFileInfo::exists(path) && !QFile::remove(path))
                    putBack = false;
            } catch (const Error&) {
                putBack = false;
            }
        }
        if (putBack) {
            discardArchive(archive);
        } else {
            // Show what the files hold now, if they can be read at all; the archive keeps
            // the session that was current.
            try {
                replaceNight(ReadNight(store_));
            } catch (const Error&) {
            }
        }
        throw;
    }
    settings_.fillFrom(settings);
    replaceNight(std::move(night));
    Q_EMIT archived(ArchiveReason::SessionRestored, archive);
    return archive;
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
        throw Error(
            tr("プログラム「%1」を再起動できませんでした。変更はファイルに保存されています。")
                .arg(QDir::toNativeSeparators(program)));
    }
    if (terminator_)
        terminator_();
}

} // namespace vesk
