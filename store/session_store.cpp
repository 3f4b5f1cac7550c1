#include "session_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>
#include <limits>
#include <unistd.h>

namespace vesk {

namespace {

constexpr int SettingsFieldCount = 11;
constexpr int ScoreFieldCount = 7;

QByteArray readWholeFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw StoreError(StoreError::Kind::Missing, path, 0, {});
    if (info.isDir())
        throw StoreError(StoreError::Kind::Unreadable, path, 0,
                         QStringLiteral("ファイルではなくフォルダです。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(StoreError::Kind::Unreadable, path, 0, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StoreError(StoreError::Kind::Unreadable, path, 0, file.errorString());
    return bytes;
}

// All or nothing: the old file stays until the new content is complete on disk.
//
// Unbuffered, and synced by hand before the commit: QSaveFile's commit does not notice a
// write that fails when its buffer is flushed (a full disk, the file-size limit), nor a
// failed sync, and would put a short or empty file in place of the old one.
void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isDir())
        throw StoreError(StoreError::Kind::WriteFailed, path, 0,
                         QStringLiteral("同じ名前のフォルダがあります。"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw StoreError(StoreError::Kind::WriteFailed, path, 0, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw StoreError(StoreError::Kind::WriteFailed, path, 0, reason);
    }
    if (::fsync(file.handle()) != 0) {
        const QString reason = qt_error_string(errno);
        file.cancelWriting();
        throw StoreError(StoreError::Kind::WriteFailed, path, 0, reason);
    }
    if (!file.commit())
        throw StoreError(StoreError::Kind::WriteFailed, path, 0, file.errorString());
}

QByteArrayView withoutBom(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return view;
}

// Shift_JIS as Japanese Windows writes it (code page 932), through the C library's
// converter, which every Debian system has.
std::optional<QString> decodeCp932(QByteArrayView bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray out(bytes.size() * 3 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return std::nullopt;
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QString describeField(int index)
{
    return QStringLiteral("%1 番目の項目").arg(index + 1);
}

} // namespace

SessionStore::SessionStore(QString folder) : folder_(std::move(folder)) {}

QString SessionStore::settingsFilePath() const
{
    return QDir(folder_).filePath(settingsFileName());
}

QString SessionStore::scoreFilePath() const
{
    return QDir(folder_).filePath(scoreFileName());
}

QString SessionStore::DecodeText(const QByteArray& bytes)
{
    const QByteArrayView view = withoutBom(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    if (auto sjis = decodeCp932(view))
        return *sjis;
    return text; // neither: show what UTF-8 makes of it, with replacement characters
}

QByteArray SessionStore::FormatSettings(const SessionSettings& s)
{
    const QString fields[SettingsFieldCount] = {
        s.names[0], s.names[1], s.names[2],     s.names[3],         s.names[4], s.names[5],
        s.rate,     s.startingPoints, s.umaFirst, s.umaSecond, s.tieRule};
    QByteArray line;
    for (int i = 0; i < SettingsFieldCount; ++i) {
        if (i > 0)
            line += ',';
        line += '"';
        line += fields[i].toUtf8();
        line += '"';
    }
    line += "\r\n";
    return line;
}

SessionSettings SessionStore::ParseSettings(const QByteArray& bytes, const QString& fileName)
{
    const QString text = DecodeText(bytes);
    qsizetype end = text.indexOf(QLatin1Char('\n'));
    QStringView line = QStringView(text).first(end < 0 ? text.size() : end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);

    QStringList fields;
    qsizetype pos = 0;
    while (fields.size() < SettingsFieldCount && pos < line.size()) {
        if (line[pos] != QLatin1Char('"'))
            throw StoreError(StoreError::Kind::Malformed, fileName, 1,
                             QStringLiteral("%1が「\"」で始まっていません。")
                                 .arg(describeField(int(fields.size()))));
        const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
        if (close < 0)
            throw StoreError(StoreError::Kind::Malformed, fileName, 1,
                             QStringLiteral("%1の「\"」が閉じていません。")
                                 .arg(describeField(int(fields.size()))));
        fields.append(line.sliced(pos + 1, close - pos - 1).toString());
        pos = close + 1;
        if (pos < line.size()) {
            if (line[pos] != QLatin1Char(','))
                throw StoreError(StoreError::Kind::Malformed, fileName, 1,
                                 QStringLiteral("%1の後に「,」がありません。")
                                     .arg(describeField(int(fields.size() - 1))));
            ++pos;
        }
    }
    if (fields.size() < SettingsFieldCount)
        throw StoreError(StoreError::Kind::Malformed, fileName, 1,
                         QStringLiteral("項目が %1 個しかありません（11 個必要です）。")
                             .arg(fields.size()));

    SessionSettings s;
    for (int i = 0; i < 6; ++i)
        s.names[i] = fields[i];
    s.rate = fields[6];
    s.startingPoints = fields[7];
    s.umaFirst = fields[8];
    s.umaSecond = fields[9];
    s.tieRule = fields[10];
    return s;
}

QByteArray SessionStore::FormatRecord(const HanchanRecord& record)
{
    QByteArray line = QByteArray::number(record.number);
    for (qint32 score : record.scores) {
        line += ',';
        line += QByteArray::number(score);
    }
    line += "\r\n";
    return line;
}

QList<HanchanRecord> SessionStore::ParseScores(const QByteArray& bytes, const QString& fileName)
{
    const QByteArrayView all = withoutBom(bytes);
    QList<HanchanRecord> records;
    records.reserve(all.count('\n') + 1);

    const char* p = all.data();
    const char* const end = p + all.size();
    int lineNumber = 0;
    while (p < end) {
        ++lineNumber;
        const char* lineEnd = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char* next = lineEnd < end ? lineEnd + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;

        if (p == lineEnd) {
            // Blank lines are tolerated only at the end of the file.
            const char* rest = next;
            while (rest < end && (*rest == '\r' || *rest == '\n'))
                ++rest;
            if (rest == end)
                break;
            throw StoreError(StoreError::Kind::Malformed, fileName, lineNumber,
                             QStringLiteral("空の行です。"));
        }

        HanchanRecord record;
        int field = 0;
        const char* q = p;
        while (true) {
            bool negative = false;
            if (q < lineEnd && *q == '-') {
                negative = true;
                ++q;
            }
            const char* digitsStart = q;
            qint64 value = 0;
            while (q < lineEnd && *q >= '0' && *q <= '9') {
                if (value <= qint64(std::numeric_limits<qint32>::max()) + 1)
                    value = value * 10 + (*q - '0');
                ++q;
            }
            if (q == digitsStart || (q < lineEnd && *q != ','))
                throw StoreError(StoreError::Kind::Malformed, fileName, lineNumber,
                                 QStringLiteral("%1が整数ではありません。").arg(describeField(field)));
            if (negative)
                value = -value;
            if (field == 0) {
                if (value < std::numeric_limits<qint16>::min() ||
                    value > std::numeric_limits<qint16>::max())
                    throw StoreError(StoreError::Kind::Malformed, fileName, lineNumber,
                                     QStringLiteral("半荘番号 %1 が範囲（-32768～32767）の外です。")
                                         .arg(QString::fromLatin1(digitsStart, q - digitsStart)));
                record.number = qint16(value);
            } else {
                if (value < std::numeric_limits<qint32>::min() ||
                    value > std::numeric_limits<qint32>::max())
                    throw StoreError(StoreError::Kind::Malformed, fileName, lineNumber,
                                     QStringLiteral("%1の点数が 32 ビット整数の範囲の外です。")
                                         .arg(describeField(field)));
                record.scores[field - 1] = qint32(value);
            }
            ++field;
            if (q == lineEnd)
                break;
            ++q; // the comma
            if (field == ScoreFieldCount)
                break;
        }
        if (field != ScoreFieldCount || q != lineEnd)
            throw StoreError(StoreError::Kind::Malformed, fileName, lineNumber,
                             QStringLiteral("数が 7 個ではありません。"));
        records.append(record);
        p = next;
    }
    return records;
}

SessionSettings SessionStore::ReadSettings() const
{
    const QString path = settingsFilePath();
    return ParseSettings(readWholeFile(path), path);
}

void SessionStore::WriteSettings(const SessionSettings& settings) const
{
    writeWholeFile(settingsFilePath(), FormatSettings(settings));
}

void SessionStore::ResetScoreFile() const
{
    writeWholeFile(scoreFilePath(), FormatRecord(HanchanRecord{}));
}

QList<HanchanRecord> SessionStore::ReadHanchanRecords() const
{
    const QString path = scoreFilePath();
    return ParseScores(readWholeFile(path), path);
}

void SessionStore::AppendHanchanRecord(const HanchanRecord& record) const
{
    const QString path = scoreFilePath();
    QByteArray bytes = readWholeFile(path);
    // A file whose last line lacks its line end must not swallow the new line.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    bytes += FormatRecord(record);
    writeWholeFile(path, bytes);
}

void SessionStore::RewriteScoreFile(const QList<HanchanRecord>& records) const
{
    const QString path = scoreFilePath();
    if (records.isEmpty())
        throw StoreError(StoreError::Kind::WriteFailed, path, 0,
                         QStringLiteral("書き込む行がありません。"));
    QByteArray bytes;
    bytes.reserve(records.size() * 48);
    for (const HanchanRecord& record : records)
        bytes += FormatRecord(record);
    // Built with a line end after every record, then the last one taken off and one
    // written again: the file ends with exactly one CR LF, like an appended file.
    bytes.chop(2);
    bytes += "\r\n";
    writeWholeFile(path, bytes);
}

QByteArray ReadSessionFile(const QString& path)
{
    return readWholeFile(path);
}

void WriteSessionFile(const QString& path, const QByteArray& bytes)
{
    writeWholeFile(path, bytes);
}

} // namespace vesk
