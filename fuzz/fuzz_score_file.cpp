// Any bytes as a score file. The reader either returns records or throws a StoreError that
// names the file and a line that exists; whatever it returns is written back in the file
// format and read again to the same records, so a file the program accepted once it also
// accepts after rewriting it.
#include "store/session_store.h"

#include <cstdint>
#include <cstdlib>

using vesk::SessionStore;
using vesk::StoreError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("veskten.qrl");

    QList<vesk::HanchanRecord> records;
    try {
        records = SessionStore::ParseScores(bytes, name);
    } catch (const StoreError& e) {
        const qsizetype lines = bytes.count('\n') + 1;
        if (e.kind() != StoreError::Kind::Malformed || e.file() != name || e.line() < 1 ||
            e.line() > lines || e.message().isEmpty())
            std::abort();
        return 0;
    }

    QByteArray written;
    for (const vesk::HanchanRecord& record : records)
        written += SessionStore::FormatRecord(record);
    if (SessionStore::ParseScores(written, name) != records)
        std::abort();
    return 0;
}
