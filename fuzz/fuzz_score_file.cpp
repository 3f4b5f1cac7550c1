// Any bytes as a score file. The reader either returns records or throws a StoreError that
// names the file and a line that exists. What it returns obeys the one verdict every
// reader gives: the sentinel first, then hanchan numbers that are positive and increasing;
// written back in the file format it reads again to the same records. A torn last line is
// refused only when the file does not end with a line end and every complete line reads;
// left out, the file reads as its complete lines (the sentinel alone when there are none).
#include "store/session_store.h"

#include <cstdint>
#include <cstdlib>

using vesk::HanchanRecord;
using vesk::SessionStore;
using vesk::StoreError;

namespace {

void checkVerdict(const QList<HanchanRecord>& records)
{
    if (records.isEmpty() || records.first() != HanchanRecord{})
        std::abort();
    for (qsizetype i = 1; i < records.size(); ++i) {
        if (records[i].number <= 0 || records[i].number <= records[i - 1].number)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("veskten.qrl");
    QByteArrayView content(bytes);
    if (content.startsWith("\xEF\xBB\xBF"))
        content = content.sliced(3);

    QList<HanchanRecord> records;
    try {
        records = SessionStore::ParseScores(bytes, name);
    } catch (const StoreError& e) {
        const qsizetype lines = bytes.count('\n') + 1;
        if (e.file() != name || e.line() < 1 || e.line() > lines || e.message().isEmpty())
            std::abort();
        if (e.kind() == StoreError::Kind::TornLine) {
            if (content.endsWith('\n') || e.line() != lines)
                std::abort();
            const QList<HanchanRecord> left =
                SessionStore::ParseScores(bytes, name, SessionStore::TornLine::LeaveOut);
            const QByteArray complete = content.first(content.lastIndexOf('\n') + 1).toByteArray();
            if (left != (complete.isEmpty() ? QList<HanchanRecord>{HanchanRecord{}}
                                            : SessionStore::ParseScores(complete, name)))
                std::abort();
            checkVerdict(left);
        } else if (e.kind() != StoreError::Kind::Malformed) {
            std::abort();
        }
        return 0;
    }

    if (!content.endsWith('\n'))
        std::abort();
    checkVerdict(records);
    if (SessionStore::ParseScores(bytes, name, SessionStore::TornLine::LeaveOut) != records)
        std::abort();
    QByteArray written;
    for (const HanchanRecord& record : records)
        written += SessionStore::FormatRecord(record);
    if (SessionStore::ParseScores(written, name) != records)
        std::abort();
    return 0;
}
