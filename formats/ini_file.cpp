/*
 * Reads and writes the INI files a group may edit by hand. ReadIniEntries decodes the bytes and
 * walks them line by line, tracking the current section. For each key=value line in a section the
 * caller asked for, it uses equalsSign to find where the key ends. The key is decoded by readKey,
 * and the value is kept twice: once as QSettings would read it (readValue) and once as written
 * (writtenValue), with its line number. AppendIniKey and AppendIniValue are the writing side,
 * escaping the characters the readers treat specially. No state is kept between calls.
 */
#include "ini_file.h"

#include "core/errors.h"
#include "store/session_store.h"

#include <QCoreApplication>

namespace vesk {

namespace {

// Only space and tab count as blanks here, so a full-width space (U+3000) stays part of a key or
// value.
bool isAsciiBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimmedAscii(QStringView text)
{
    while (!text.isEmpty() && isAsciiBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isAsciiBlank(text.back()))
        text.chop(1);
    return text;
}

// Returns -1 for anything that is not a hex digit. The octal path in readValue reuses it and also
// rejects digits at or above its radix.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// QSettings' reading of a key: "\" is "/", %XX and %UXXXX are characters.
QString readKey(QStringView raw)
{
    QString key;
    // Examples: "a%20b" gives "a b", "%U00E9" gives "é" and "x\y" gives "x/y". An incomplete or
    // non-hex code such as "%2" or "%zz" stays literal, one character at a time.
    for (qsizetype i = 0; i < raw.size();) {
        const QChar c = raw[i];
        if (c == QLatin1Char('\\')) {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == QLatin1Char('%') && i + 1 < raw.size()) {
            const bool wide = raw[i + 1] == QLatin1Char('U');
            const qsizetype first = i + 1 + (wide ? 1 : 0);
            const int digits = wide ? 4 : 2;
            if (first + digits <= raw.size()) {
                int value = 0;
                bool ok = true;
                for (int d = 0; d < digits && ok; ++d) {
                    const int h = hexValue(raw[first + d]);
                    ok = h >= 0;
                    value = value * 16 + h;
                }
                if (ok) {
                    // Four hex digits are at most 0xFFFF, so the code always fits in one char16_t.
                    key += QChar(char16_t(value));
                    i = first + digits;
                    continue;
                }
            }
        }
        key += c;
        ++i;
    }
    return key;
}

// QSettings' reading of a string value on one line.
QString readValue(QStringView raw)
{
    static const std::pair<char16_t, char16_t> escapes[] = {
        {u'a', u'\a'}, {u'b', u'\b'}, {u'f', u'\f'}, {u'n', u'\n'},  {u'r', u'\r'}, {u't', u'\t'},
        {u'v', u'\v'}, {u'"', u'"'},  {u'?', u'?'},  {u'\'', u'\''}, {u'\\', u'\\'}};
    QString value;
    qsizetype keep = 0; // what trailing blanks may not eat: quoted or escaped text
    bool quoted = false;
    qsizetype i = 0;
    while (i < raw.size() && isAsciiBlank(raw[i]))
        ++i;
    while (i < raw.size()) {
        const QChar c = raw[i++];
        // A quote toggles quoting and moves `keep` up, so blanks inside quotes survive the final
        // trim. Trace of `  "x " ; c`: leading blanks are skipped, the quote opens, "x " is added
        // with keep 2, the closing quote skips the blanks after it, and ";" ends the value. The
        // result is "x ".
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            keep = value.size();
            if (!quoted) {
                while (i < raw.size() && isAsciiBlank(raw[i]))
                    ++i;
            }
        } else if (c == QLatin1Char(';') && !quoted) {
            break;
        } else if (c == QLatin1Char('\\') && i < raw.size()) {
            const char16_t e = raw[i++].unicode();
            bool known = false;
            for (const auto& [code, character] : escapes) {
                if (e == code) {
                    value += QChar(character);
                    known = true;
                }
            }
            // "\x" starts a hex escape and "\0" to "\7" an octal one. For example "\101" gives 1,
            // then 8, then 65 ('A'), and "\x41" also gives 'A'. An escape that is neither known
            // nor numeric, such as "\q", adds nothing but still protects the text before it from
            // the trim.
            const int radix = e == u'x' ? 16 : (e >= u'0' && e <= u'7') ? 8 : 0;
            if (!known && radix != 0) {
                uint code = radix == 8 ? uint(e - u'0') : 0;
                while (i < raw.size()) {
                    const int digit = hexValue(raw[i]);
                    if (digit < 0 || digit >= radix)
                        break;
                    code = code * uint(radix) + uint(digit);
                    ++i;
                }
                value += QChar(char16_t(code));
            }
            keep = value.size();
        } else {
            value += c;
            if (quoted)
                keep = value.size();
        }
    }
    while (value.size() > keep && isAsciiBlank(value.back()))
        value.chop(1);
    // A leading "@@" becomes "@", the reverse of AppendIniValue doubling a leading "@".
    if (value.startsWith(QLatin1String("@@")))
        value.remove(0, 1);
    return value;
}

// The value as written: a comment from ";" on dropped, blanks around it dropped, one pair
// of enclosing quotes taken off.
QString writtenValue(QStringView raw)
{
    qsizetype end = raw.size();
    bool quoted = false;
    // Quotes are tracked so that a ";" inside quotes is not taken as a comment. For example
    // `"30000" ; note` becomes 30000. `"a"b"` keeps its quotes, because the middle one means they
    // do not enclose the whole value.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (raw[i] == QLatin1Char(';') && !quoted) {
            end = i;
            break;
        }
    }
    QStringView value = raw.first(end).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
        value.endsWith(QLatin1Char('"')) && !value.sliced(1, value.size() - 2).contains(u'"'))
        value = value.sliced(1, value.size() - 2);
    return value.toString();
}

// The index of the first "=" outside quotes, or -1.
qsizetype equalsSign(QStringView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash skips the next character, so `a\=b=c` splits at the second "=". A ";" met
        // before any "=" returns -1, and the caller refuses the line.
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(';') && !quoted)
            return -1; // QSettings ends the line here
        else if (line[i] == QLatin1Char('=') && !quoted)
            return i;
    }
    return -1;
}

} // namespace

QList<IniEntry> ReadIniEntries(const QByteArray& bytes, const QString& fileName,
                               const QStringList& sections, const QString& shape)
{
    const QString text = SessionStore::DecodeText(bytes);
    QList<IniEntry> entries;
    QString section;
    // The section starts empty, so lines before the first header are read only when the caller
    // lists an empty section name.
    bool reading = sections.contains(section);
    // Every line is counted, blank and comment lines included, so a reported number matches the
    // line shown in an editor.
    int number = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = trimmedAscii(QStringView(text).sliced(pos, end - pos));
        ++number;
        pos = end + 1;
        if (end + 1 < text.size() && text[end] == QLatin1Char('\r') &&
            text[end + 1] == QLatin1Char('\n'))
            ++pos;

        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                throw StoreError(
                    StoreError::Kind::Malformed, fileName, number,
                    QCoreApplication::translate("vesk::IniFile", "「%1」の「]」がありません。")
                        .arg(line));
            // The name between the brackets is trimmed, so "[ rules ]" is "rules". A section not
            // in `sections` turns reading off until the next header.
            section = trimmedAscii(line.sliced(1, line.size() - 2)).toString();
            reading = sections.contains(section);
            continue;
        }
        if (!reading)
            continue;
        const qsizetype equals = equalsSign(line);
        if (equals < 0)
            throw StoreError(
                StoreError::Kind::Malformed, fileName, number,
                QCoreApplication::translate("vesk::IniFile", "「%1」は「%2」の形ではありません。")
                    .arg(line, shape));
        const QStringView after = line.sliced(equals + 1);
        // The key is trimmed before decoding. The raw text after "=" goes to both value readers,
        // each of which does its own trimming.
        entries.append({section, readKey(trimmedAscii(line.first(equals))), readValue(after),
                        writtenValue(after), number});
    }
    return entries;
}

// Examples: a space becomes %20, "/" becomes %2F and U+3000 becomes %U3000, while "é" stays as its
// UTF-8 bytes.
void AppendIniKey(QByteArray& out, const QString& key)
{
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
            u == u'_' || u == u'-' || u == u'.') {
            out += char(u);
        } else if (u < 0x80) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else if (c.isHighSurrogate() && i + 1 < key.size() && key[i + 1].isLowSurrogate()) {
            out += QStringView(key).sliced(i, 2).toUtf8();
            ++i;
        } else if (c.isSpace() || c.category() == QChar::Other_Control ||
                   c.category() == QChar::Other_Format || c.isSurrogate()) {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(u >> shift) & 0xF];
        } else {
            out += QString(c).toUtf8();
        }
    }
}

void AppendIniValue(QByteArray& out, const QString& value)
{
    QByteArray text;
    bool quote = false;
    bool escapeNextIfHex = false;
    if (value.startsWith(QLatin1Char('@')))
        text += '@';
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            text += QStringView(value).sliced(i, 2).toUtf8();
            escapeNextIfHex = false;
            ++i;
            continue;
        }
        // A ";" would start a comment and "=" would end the key, and QSettings reads an unquoted
        // "," as a list separator. Any one of them quotes the whole value.
        if (u == u';' || u == u',' || u == u'=')
            quote = true;
        // After "\x1" a hex character would be read as more digits of the same escape, so it is
        // escaped too. For example U+0001 followed by "ab" is written "\x1\x61\x62". The flag
        // stays set through such a run.
        if (escapeNextIfHex && hexValue(c) >= 0) {
            text += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
        case u'\n':
            text += "\\n";
            break;
        case u'\r':
            text += "\\r";
            break;
        case u'\t':
            text += "\\t";
            break;
        case u'"':
        case u'\\':
            text += '\\';
            text += char(u);
            break;
        default:
            if (u <= 0x1F) {
                text += "\\x" + QByteArray::number(u, 16);
                escapeNextIfHex = true;
            } else {
                text += QString(c).toUtf8();
            }
        }
    }
    // Without quotes, a leading or trailing space would be trimmed away by the reader.
    if (quote || text.startsWith(' ') || text.endsWith(' '))
        text = '"' + text + '"';
    out += text;
}

} // namespace vesk
