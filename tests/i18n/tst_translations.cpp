// The English translation is complete: lupdate, run over the sources into a copy of
// vesk_en.ts, finds no text that the file does not translate, and every translation keeps
// the place markers (%1, %2 …) of its source, so no argument is lost or misplaced.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One entry per translation element read, carrying the context and source it belongs to.
struct Message {
    QString context;
    QString source;
    QString translation;
    // The translation element's type attribute as read.
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

QList<Message> readMessages(const QString& path)
{
    QList<Message> messages;
    QFile file(path);
    // An unreadable file gives an empty list, which the callers' size checks then reject.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        // Only start elements matter; text, end tags and everything else are passed over.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            // A context's name comes before its messages, so every message that follows takes this
            // name until the next context.
            context = xml.readElementText();
        } else if (name == u"message") {
            // A new message starts with only the context; its source and translation fill in as
            // they come.
            message = Message{context, {}, {}, {}};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"translation") {
            // The type attribute must be read before readElementText, which moves the reader past
            // the start element.
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            message.translation = xml.readElementText();
            // A message is stored when its translation is reached, so one without a translation
            // element is never listed.
            messages.append(message);
        } else if (name != u"TS" && name != u"context") {
            // Anything else, such as location or comment elements, is skipped with all its
            // children. TS and context are entered so that their children are seen.
            xml.skipCurrentElement();
        }
    }
    return messages;
}

QStringList placeMarkers(const QString& text)
{
    // Static, so the pattern is compiled once.
    static const QRegularExpression marker(QStringLiteral("%(\\d+)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    // Sorted and without repeats, so only the set of markers counts. "%1 of %2" and "%2, then %1
    // and %1" give the same list, while a translation that lacks "%2" does not.
    found.sort();
    found.removeDuplicates();
    return found;
}

QString shown(const Message& m)
{
    // Newlines become spaces, so each message takes one line of the failure output.
    return m.context + QStringLiteral(": ") + QString(m.source).replace(u'\n', u' ');
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everySourceTextIsTranslated()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("vesk_en.ts"));
        // lupdate works on a copy, so the file in the source tree is never rewritten.
        QVERIFY(QFile::copy(QStringLiteral(VESK_TS_FILE), copy));
        // Owner read and write let lupdate write the copy even when the original is read-only.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

        // The options come comma-separated from the build. Each translated folder under the source
        // directory follows them, and the -ts target comes last.
        QStringList arguments = QStringLiteral(VESK_LUPDATE_OPTIONS).split(u',');
        for (const QString& folder : QStringLiteral(VESK_TRANSLATED_FOLDERS).split(u','))
            arguments << QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(folder);
        arguments << QStringLiteral("-ts") << copy;
        QProcess lupdate;
        // Merged channels put lupdate's errors into the failure message alongside its output.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(VESK_LUPDATE), arguments);
        // lupdate gets two minutes at most; a timeout reports the process error.
        QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());

        const QList<Message> messages = readMessages(copy);
        // A floor on the count, so an lupdate that found no sources cannot pass with nothing to
        // check.
        QVERIFY(messages.size() > 300);
        QStringList untranslated;
        for (const Message& m : messages) {
            // An empty translation counts even without the unfinished mark; vanished and obsolete
            // entries that have text are let through.
            if (m.type == u"unfinished" || m.translation.isEmpty())
                untranslated << shown(m);
        }
        QVERIFY2(untranslated.isEmpty(),
                 qPrintable(QStringLiteral("no English for %1 text(s) (cmake --build build "
                                           "--target update_translations, then translate):\n%2")
                                .arg(untranslated.size())
                                .arg(untranslated.join(u'\n'))));
    }

    void translationsKeepThePlaceMarkers()
    {
        // Reads the file as kept in the source tree, not the updated copy of the case above.
        const QList<Message> messages = readMessages(QStringLiteral(VESK_TS_FILE));
        QVERIFY(!messages.isEmpty());
        QStringList wrong;
        for (const Message& m : messages) {
            // Only finished translations are compared; unfinished, vanished and obsolete ones are
            // left out.
            if (m.type.isEmpty() && placeMarkers(m.source) != placeMarkers(m.translation))
                wrong << shown(m) + QStringLiteral(" → ") + m.translation;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
