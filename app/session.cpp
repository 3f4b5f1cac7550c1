#include "session.h"

#include "core/number_text.h"
#include "formats/house_rules_file.h"
#include "store/disk_change.h"
#include "store/night_identity.h"
#include "store/session_archive.h"
#include "store/session_store.h"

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

struct Session::Disk {
    SessionStore store;
    // The score file as it was when it last held exactly the night's records: a file still
    // so needs no reading before a hanchan is appended or the last one cut off.
    std::optional<ScoreFileMark> scoreMark;
};

Session::Session(const QString& folder, QObject* parent)
    // Absolute, as every change's journal names its steps relative to the folder: a folder
    // named relative to the working folder would be taken from it twice over.
    : QObject(parent), disk_(new Disk{SessionStore(QDir(folder).absolutePath()), {}}),
      store_(disk_->store), scoreMark_(disk_->scoreMark), launcher_(DefaultLauncher()),
      terminator_(DefaultTerminator()), clock_([] { return QDateTime::currentDateTime(); })
{
    if (QCoreApplication::instance())
        programFile_ = QCoreApplication::applicationFilePath();
}

Session::~Session() = default;

QString Session::folder() const
{
    return store_.folder();
}

QString Session::archiveFolder() const
{
    return QDir(store_.folder()).filePath(QStringLiteral("archive"));
}

void Session::LoadSession()
{
    // What a kill left half done is finished (or undone) before anything is read.
    FinishInterruptedChange(store_.folder());

    // Read (and so check) what exists before anything is written: a malformed file must
    // reach the user as it is, not be replaced by a fresh one.
    const bool haveSettings = QFileInfo::exists(store_.settingsFilePath());
    const bool haveScores = QFileInfo::exists(store_.scoreFilePath());
    SessionSettings settings = haveSettings ? store_.ReadSettings() : SessionSettings::NewSession();
    const HouseRules house = ReadHouseRules(store_.folder()); // no file: no house rules
    ScoreFileMark mark;
    QList<HanchanRecord> records =
        haveScores ? store_.ReadHanchanRecords({}, &mark) : QList<HanchanRecord>{HanchanRecord{}};
    Night night =
        RebuildScoreboardOf(store_.settingsFilePath(), settings, house, std::move(records));
    std::optional<NightIdentity> identity = ReadNightIdentity(store_.folder());

    if (!haveSettings)
        store_.WriteSettings(settings);
    if (!haveScores) {
        store_.ResetScoreFile();
        mark = store_.MarkScoreFile(true).value_or(ScoreFileMark{});
    }
    if (!haveSettings && !haveScores && !identity) {
        // A folder with no session at all: its first night begins now.
        identity = NightIdentity::New(clock_());
        WriteSessionFile(NightIdentityFilePath(store_.folder()), FormatNightIdentity(*identity));
    }
    identity_ = identity;
    settings_.fillFrom(settings);
    replaceNight(std::move(night));
    scoreMark_ = mark;
}

void Session::replaceNight(Night night)
{
    night_ = std::move(night);
    typed_.clear();
    Q_EMIT nightReplaced();
    Q_EMIT nightChanged();
}

QString Session::keepCurrent(DiskChange& change, KeptReason why, NightIdentity& night,
                             bool replacing)
{
    const DiskChange::Files files = ReadSessionFiles(store_.folder());
    night = identity_ ? *identity_ : NightIdentity::New(clock_());
    if (!identity_ && !replacing)
        change.replaceFile(NightIdentityFileName(), FormatNightIdentity(night));
    return KeepCopy(change, archiveFolder(), files, night, why, clock_());
}

void Session::commitOrRefuse(DiskChange& change, const QString& operation)
{
    try {
        change.commit();
    } catch (const Error& error) {
        throw refusal(operation, error);
    }
}

Error Session::refusal(const QString& operation, const Error& cause) const
{
    return Error(tr("今のセッションを「%1」に保存できないため、%2を中止しました。")
                     .arg(QDir::toNativeSeparators(archiveFolder()), operation) +
                 QStringLiteral("\n\n") + cause.message());
}

void Session::finishEarlierChange() const
{
    // The journal's steps replace whole files. A hanchan appended, or settings saved, before
    // they are done would be undone by them at the next start.
    if (!HasInterruptedChange(store_.folder()))
        return;
    try {
        FinishInterruptedChange(store_.folder());
    } catch (const Error& error) {
        throw Error(tr("フォルダ「%1」の前の変更をまだ終えられないため、何も変更しませんでした。")
                        .arg(QDir::toNativeSeparators(store_.folder())) +
                    QStringLiteral("\n\n") + error.message());
    }
}

bool Session::archiveHoldsCurrentNight() const
{
    return identity_ && ArchiveHoldsNight(archiveFolder(), identity_->id);
}

QString Session::StartNewSession()
{
    finishEarlierChange();
    const QString operation = tr("新規開始");
    // The group keeps its rules for the next night; chips were this night's.
    HouseRules house = night_.houseRules();
    house.chips = {};
    const NightIdentity next = NightIdentity::New(clock_());

    DiskChange change(store_.folder());
    QString archive;
    try {
        // An emptied night that has a version is put away too, or the version would stand
        // for it.
        if (night_.hanchanCount() > 0 || archiveHoldsCurrentNight()) {
            NightIdentity night;
            archive = keepCurrent(change, KeptReason::NewSession, night, true);
        }
        change.replaceFile(SessionStore::scoreFileName(),
                           SessionStore::FormatRecord(HanchanRecord{}));
        change.replaceFile(SessionStore::settingsFileName(),
                           SessionStore::FormatSettings(SessionSettings::NewSession()));
        if (house.isDefault())
            change.removeFile(HouseRulesFileName());
        else
            change.replaceFile(HouseRulesFileName(), FormatHouseRules(house));
        change.replaceFile(NightIdentityFileName(), FormatNightIdentity(next));
    } catch (const Error& error) {
        throw refusal(operation, error);
    }
    commitOrRefuse(change, operation);
    identity_ = next;
    replaceNight(Night(SessionSettings::NewSession(), house));
    scoreMark_ = store_.MarkScoreFile(true);
    Q_EMIT archived(ArchiveReason::NewSession, archive);
    return archive;
}

HanchanRecord Session::RecordHanchan(const Scores& scores, const QStringList& typed)
{
    finishEarlierChange();
    const SessionSettings settings = store_.ReadSettings();
    const HouseRules house = ReadHouseRules(store_.folder());
    // The file as last read or written, untouched since, holds the night's records: the
    // hanchan is one line appended to it. A file ending in blank lines is rewritten without
    // them, as before, and so is one in a folder that could not take it written anew.
    const bool inPlace = filesHoldNight(settings, house) && !scoreMark_->tail.endsWith("\n\n") &&
                         !scoreMark_->tail.endsWith("\n\r\n") &&
                         store_.CouldRewriteScoreFile(*scoreMark_);
    QList<HanchanRecord> records;
    if (!inPlace)
        records = store_.ReadHanchanRecords();
    const int next = inPlace ? night_.lastNumber() + 1
                             : (records.isEmpty() ? 1 : records.constLast().number + 1);
    if (next > std::numeric_limits<qint16>::max()) {
        throw Error(tr("半荘の数が上限の %1 に達しているため、これ以上記録できません。")
                        .arg(std::numeric_limits<qint16>::max()));
    }
    const HanchanRecord record{static_cast<qint16>(next), scores};

    // The files are what the next start replays: when they no longer tell the night shown
    // (edited by hand while the program ran), the night is rebuilt from them first.
    std::optional<Night> rebuilt;
    if (!inPlace && (settings != night_.settings() || house != night_.houseRules() ||
                     records != night_.records()))
        rebuilt = RebuildScoreboard(settings, house, std::move(records));
    const Night& base = rebuilt ? *rebuilt : night_;

    // Settled before the append, so a hanchan whose money cannot be computed or posted is
    // never written: the file must stay replayable at the next start.
    const Night::Step step = base.settle(record);
    const bool firstOfTheNight = base.hanchanCount() == 0;
    std::optional<ScoreFileMark> written;
    if (inPlace)
        written = store_.AppendHanchanRecord(record, *scoreMark_);
    else
        written = store_.AppendHanchanRecord(record);
    if (written->size < 0)
        written.reset();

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
    scoreMark_ = written;
    typed_.insert(record.number, texts);
    Q_EMIT hanchanAppended();
    if (firstOfTheNight)
        markNightBegun();
    if (!rebuilt)
        Q_EMIT nightChanged();
    return record;
}

void Session::markNightBegun()
{
    // "新規開始" may be pressed at the end of one evening or at the start of the next: the
    // night's date is that of its first hanchan. Only a night with no copy kept yet, so that
    // its versions stay within its time; a night from before identities is left as it is.
    if (!identity_ || archiveHoldsCurrentNight())
        return;
    NightIdentity begun = *identity_;
    begun.started = clock_();
    try {
        WriteSessionFile(NightIdentityFilePath(store_.folder()), FormatNightIdentity(begun));
        identity_ = begun;
    } catch (const Error&) {
        // The hanchan is recorded; the night keeps the time of "新規開始" as its date.
    }
}

bool Session::filesHoldNight(const SessionSettings& settings, const HouseRules& house) const
{
    return scoreMark_ && settings == night_.settings() && house == night_.houseRules() &&
           store_.ScoreFileIs(*scoreMark_);
}

QList<HanchanRecord> Session::readRecordsHolding(int index, bool fromNight) const
{
    QList<HanchanRecord> records = fromNight ? night_.records() : store_.ReadHanchanRecords();
    if (index < 1 || index >= records.size()) {
        throw Error(tr("点数ファイル「%1」には第%2半荘がありません。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index));
    }
    return records;
}

QString Session::CorrectHanchan(int index, const HanchanRecord& shown, const Scores& scores)
{
    finishEarlierChange();
    SessionSettings settings = store_.ReadSettings();
    HouseRules house = ReadHouseRules(store_.folder());
    QList<HanchanRecord> records = readRecordsHolding(index, filesHoldNight(settings, house));
    if (records.at(index) != shown) {
        throw Error(tr("点数ファイル「%1」の %2 行目が、エディタに表示した半荘と違います。"
                       "エディタを開き直して確かめてください。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index + 1));
    }
    records[index].scores = scores;
    Night corrected = RebuildScoreboard(std::move(settings), std::move(house), records);

    const QString operation = tr("半荘の修正");
    DiskChange change(store_.folder());
    NightIdentity night;
    QString kept;
    try {
        kept = keepCurrent(change, KeptReason::Correction, night);
        change.replaceFile(SessionStore::scoreFileName(), SessionStore::FormatScoreFile(records));
    } catch (const Error& error) {
        throw refusal(operation, error);
    }
    commitOrRefuse(change, operation);
    identity_ = night;
    // Normally a restart follows; should it fail, what is shown still matches the file.
    replaceNight(std::move(corrected));
    scoreMark_ = store_.MarkScoreFile(true);
    return kept;
}

QString Session::RemoveHanchan(int index, const HanchanRecord& shown, KeptReason why)
{
    finishEarlierChange();
    SessionSettings settings = store_.ReadSettings();
    HouseRules house = ReadHouseRules(store_.folder());
    const bool fromNight = filesHoldNight(settings, house);
    QList<HanchanRecord> records = readRecordsHolding(index, fromNight);
    if (records.at(index) != shown) {
        throw Error(tr("点数ファイル「%1」の %2 行目が、削除しようとした第%3半荘と違うため、"
                       "削除を中止しました。表を確かめてからやり直してください。")
                        .arg(QDir::toNativeSeparators(store_.scoreFilePath()))
                        .arg(index + 1)
                        .arg(shown.number));
    }
    if (fromNight && scoreMark_->canonical && index == records.size() - 1) {
        records = {}; // the night's own list, shared, would be copied by the drop
        if (std::optional<QString> archive = cutLastHanchan(why))
            return *archive;
        if (!scoreMark_) // changed meanwhile: read as it is now
            return RemoveHanchan(index, shown, why);
        records = night_.records();
    }
    records.removeAt(index);
    // Numbers only ever rise along the file, so one less for each later hanchan keeps them
    // rising and fills the gap.
    for (qsizetype k = index; k < records.size(); ++k)
        --records[k].number;
    Night shorter = RebuildScoreboard(std::move(settings), std::move(house), records);

    const QString operation = tr("半荘の削除");
    DiskChange change(store_.folder());
    NightIdentity night;
    QString archive;
    try {
        archive = keepCurrent(change, why, night);
        change.replaceFile(SessionStore::scoreFileName(), SessionStore::FormatScoreFile(records));
    } catch (const Error& error) {
        throw refusal(operation, error);
    }
    commitOrRefuse(change, operation);
    identity_ = night;
    replaceNight(std::move(shorter));
    scoreMark_ = store_.MarkScoreFile(true);
    Q_EMIT archived(why == KeptReason::Undo ? ArchiveReason::HanchanUndone
                                            : ArchiveReason::HanchanRemoved,
                    archive);
    return archive;
}

std::optional<QString> Session::cutLastHanchan(KeptReason why)
{
    const qint64 lastLine = scoreMark_->lastLineStart();
    if (lastLine < 0)
        return std::nullopt;
    // Refused, like the rebuild it stands for, before anything is written.
    const Night::Shortened shortened = night_.withoutLast();

    const QString operation = tr("半荘の削除");
    DiskChange change(store_.folder());
    NightIdentity night;
    QString archive;
    try {
        // The copy is made of the bytes just read: still the file the night was read from.
        archive = keepCurrent(change, why, night);
        if (!store_.ScoreFileIs(*scoreMark_)) {
            scoreMark_.reset();
            return std::nullopt;
        }
        // In place: the copy is a file of its own, and the current one has no other name.
        change.cutFile(SessionStore::scoreFileName(), lastLine);
    } catch (const Error& error) {
        throw refusal(operation, error);
    }
    commitOrRefuse(change, operation);
    identity_ = night;
    night_.dropLast(shortened);
    typed_.clear();
    scoreMark_ = store_.MarkScoreFile(true);
    Q_EMIT nightReplaced();
    Q_EMIT nightChanged();
    Q_EMIT archived(why == KeptReason::Undo ? ArchiveReason::HanchanUndone
                                            : ArchiveReason::HanchanRemoved,
                    archive);
    return archive;
}

QString Session::RestoreArchivedSession(const QString& folder)
{
    finishEarlierChange();
    // Everything is read and settled before the current session is touched.
    const SessionStore old(folder);
    for (const QString& file : {old.settingsFilePath(), old.scoreFilePath()}) {
        if (!QFileInfo::exists(file))
            throw Error(tr("「%1」がありません。").arg(QDir::toNativeSeparators(file)));
    }
    const SessionSettings settings = old.ReadSettings();
    const HouseRules house = ReadHouseRules(folder);
    ScoreFileMark oldMark;
    const QList<HanchanRecord> records = old.ReadHanchanRecords({}, &oldMark);
    // Like saved settings: a settings file the replay cannot use would stop every later
    // start, even before the first hanchan.
    SettlementRules::FromSettings(settings);
    Night night = RebuildScoreboard(settings, house, records);
    const DiskChange::Files files = ReadSessionFiles(folder);
    // The night it belongs to; one put away before identities becomes a night with one now,
    // dated when it was put away.
    NightIdentity restored =
        ReadNightIdentity(folder).value_or(NightIdentity::New(QDateTime::fromString(
            QFileInfo(folder).fileName().left(15), QStringLiteral("yyyyMMdd-HHmmss"))));
    restored.reason = KeptReason::None;
    restored.keptAt = {};
    const bool ownVersion = identity_ && identity_->id == restored.id;

    const QString operation = tr("セッションの再開");
    DiskChange change(store_.folder());
    QString archive;
    try {
        NightIdentity current;
        if (ownVersion)
            archive = keepCurrent(change, KeptReason::Restore, current, true);
        else if (night_.hanchanCount() > 0 || archiveHoldsCurrentNight())
            archive = keepCurrent(change, KeptReason::PutAway, current, true);
        // Every session file of the kept folder replaces the current one; one it lacks is
        // removed, since its absence is part of that session.
        for (const QString& name : SessionFileNames()) {
            const auto file = std::find_if(files.begin(), files.end(),
                                           [&name](const auto& f) { return f.first == name; });
            if (name == NightIdentityFileName())
                change.replaceFile(name, FormatNightIdentity(restored));
            else if (file != files.end())
                change.replaceFile(name, file->second);
            else
                change.removeFile(name);
        }
        // Moved back, so it leaves the archive; a folder elsewhere is only read.
        if (QFileInfo(folder).absolutePath() == QFileInfo(archiveFolder()).absoluteFilePath())
            change.removeFolder(folder);
    } catch (const Error& error) {
        throw refusal(operation, error);
    }
    commitOrRefuse(change, operation);
    identity_ = restored;
    settings_.fillFrom(settings);
    replaceNight(std::move(night));
    scoreMark_ = store_.MarkScoreFile(oldMark.canonical);
    Q_EMIT archived(ArchiveReason::SessionRestored, archive);
    return archive;
}

void Session::DeleteArchived(const QStringList& folders)
{
    finishEarlierChange();
    DiskChange change(store_.folder());
    for (const QString& folder : folders)
        change.removeFolder(folder);
    change.commit();
    Q_EMIT archiveChanged();
}

Night Session::PreviewSettings(const SessionSettings& settings) const
{
    // A settings file the replay cannot use would stop every later start, even before the
    // first hanchan: refuse it here.
    SettlementRules::FromSettings(settings);
    return RebuildScoreboard(settings, ReadHouseRules(store_.folder()),
                             store_.ReadHanchanRecords());
}

void Session::SaveSettings(const SessionSettings& settings)
{
    finishEarlierChange();
    Night night = PreviewSettings(settings);
    store_.WriteSettings(settings);
    settings_.fillFrom(settings);
    replaceNight(std::move(night));
}

void Session::SaveHouseRules(const HouseRules& rules)
{
    finishEarlierChange();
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
