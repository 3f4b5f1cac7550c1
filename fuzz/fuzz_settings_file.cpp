// Any bytes as a settings file, through the decoder (UTF-8, else Shift_JIS) and the reader.
// The reader either returns eleven fields or throws a StoreError about line 1; the fields it
// returns survive a write and a second read, whatever they hold. A file
// without a line end is a torn line 1, which left out reads as the new-session settings. A decoded
// text with Japanese in it, or only ASCII, survives a round trip through UTF-8, which is how the
// program writes every file (one of other scripts alone may read back as the half-width katakana it
// also is).
#include "store/session_store.h"

#include <cstdint>
#include <cstdlib>

using vesk::SessionSettings;
using vesk::SessionStore;
using vesk::StoreError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("veskini.qrl");

    const QString text = SessionStore::DecodeText(bytes);
    bool allAscii = true;
    bool kanaOrKanji = false;
    for (const char32_t c : text.toUcs4()) {
        allAscii = allAscii && c < 0x80;
        kanaOrKanji = kanaOrKanji || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                      (c >= 0xFF61 && c <= 0xFF9F);
    }
    if ((allAscii || kanaOrKanji) && !text.startsWith(QChar(0xFEFF)) &&
        SessionStore::DecodeText(text.toUtf8()) != text)
        std::abort();

    SessionSettings settings;
    try {
        settings = SessionStore::ParseSettings(bytes, name);
    } catch (const StoreError& e) {
        if (e.file() != name || e.line() != 1 || e.message().isEmpty())
            std::abort();
        if (e.kind() == StoreError::Kind::TornLine) {
            if (bytes.contains('\n') ||
                SessionStore::ParseSettings(bytes, name, SessionStore::TornLine::LeaveOut) !=
                    SessionSettings::NewSession())
                std::abort();
        } else if (e.kind() != StoreError::Kind::Malformed) {
            std::abort();
        }
        return 0;
    }
    if (!bytes.contains('\n'))
        std::abort();
    // Whatever was read, written again reads back as itself (behind a BOM where its UTF-8
    // would read as Shift_JIS).
    const QByteArray written = SessionStore::FormatSettings(settings);
    if (SessionStore::ParseSettings(written, name) != settings)
        std::abort();
    return 0;
}
