// Every field of every dialog, given each text of one table of awkward input, and the
// dialog's button pressed. Whatever the text, the program does not crash and either keeps a
// sound value (what the one number conversion makes of the text, or a name exactly as
// typed, with the tables equal to a fresh start from the files) or shows an error box and
// leaves the files, the tables and the typed text as they were.
#include "session_harness.h"

using namespace sweep;

namespace {

// One row of the awkward-input table: `name` labels the data row and `text` is what gets typed.
struct AwkwardText {
    const char* name;
    QString text;
};

// Built once and shared by every dialog field. Each entry is typed as it stands; "eleven digits"
// is beyond the range of a qint32, and the 200-character name repeats a two-character string 100
// times.
const QList<AwkwardText>& AwkwardTexts()
{
    static const QList<AwkwardText> texts = {
        {"empty", QString()},
        {"blank", QStringLiteral(" ")},
        {"blanks around a number", QStringLiteral(" 100 ")},
        {"letters", QStringLiteral("abc")},
        {"decimal point", QStringLiteral("1.5")},
        {"lone minus", QStringLiteral("-")},
        {"double minus", QStringLiteral("--5")},
        {"plus sign", QStringLiteral("+100")},
        {"full-width digits", QStringLiteral("１６８００")},
        {"eleven digits", QStringLiteral("99999999999")},
        {"double quote", QStringLiteral("\"")},
        {"tab", QStringLiteral("\t")},
        {"line break", QStringLiteral("\n")},
        {"emoji", QStringLiteral("😀")},
        {"200-character name", QStringLiteral("山田").repeated(100)},
    };
    return texts;
}

// Chooses which check runs once the dialog's button has been pressed without an error box.
enum class Kind { ScoreEntry, Editor, Settings, SeatDraw };

// `fields` are object names that Harness::edit looks up; a combo box name resolves to its line
// edit.
struct DialogFields {
    Kind kind;
    WindowId id;
    const char* name;
    QStringList fields;
};

// For example, ("Text1(%1)", 1, 6) gives Text1(1) to Text1(6); if first is greater than last the
// list is empty.
QStringList Numbered(const QString& pattern, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << pattern.arg(i);
    return names;
}

// The data function stores an index into this list, so both test functions must see the same
// order. There are 6+6+10+6 = 28 fields, which with 15 texts makes 420 rows.
const QList<DialogFields>& Dialogs()
{
    static const QList<DialogFields> dialogs = {
        {Kind::ScoreEntry, WindowId::ScoreEntry, "score entry", Numbered("Text1(%1)", 1, 6)},
        {Kind::Editor, WindowId::Editor, "score editor", Numbered("Text1(%1)", 1, 6)},
        {Kind::Settings, WindowId::Settings, "settings",
         Numbered("Text1(%1)", 1, 6) + QStringList{"Combo1", "Combo2", "Combo3(0)", "Combo3(1)"}},
        {Kind::SeatDraw, WindowId::SeatDraw, "seat draw", Numbered("Combo1(%1)", 1, 6)},
    };
    return dialogs;
}

// section() keeps "3)" and chopped(1) drops the closing bracket. Only Text1 names reach this
// function.
int PlayerOf(const QString& field) // "Text1(3)" -> 3
{
    return field.section(u'(', 1).chopped(1).toInt();
}

// Scores of four players at 25000 with the awkward text in `player`'s field; when that
// text is a number, player 5 or 6 balances the sum so that only the text can be refused.
void FillScores(QWidget* window, int player, const QString& text)
{
    // Players 1 to 4 get 25000 and players 5 and 6 are cleared; the awkward text then overwrites
    // one field.
    for (int p = 1; p <= PlayerCount; ++p)
        Harness::type(Harness::edit(window, QStringLiteral("Text1(%1)").arg(p)),
                      p <= 4 ? QStringLiteral("25000") : QString());
    QLineEdit* field = Harness::edit(window, QStringLiteral("Text1(%1)").arg(player));
    Harness::type(field, text);
    // An empty field counts as 0 here. A text that ParseInt32 rejects is left unbalanced, because
    // the refusal should come from the text itself.
    const std::optional<qint32> value =
        field->text().isEmpty() ? std::optional<qint32>(0) : ParseInt32(field->text());
    if (!value)
        return;
    // Example: "+100" for player 2 gives others = 75000 and rest = 100000 − 75000 − 100 = 24900,
    // typed into field 5. For player 5, others = 100000, so field 6 gets -100.
    const int balancing = player == 5 ? 6 : 5;
    qint64 others = 0;
    for (int p = 1; p <= 4; ++p)
        others += p == player ? 0 : 25000;
    const QString rest = QString::number(4 * 25000 - others - *value);
    // A balance longer than six characters is not typed, so in that case the sum stays off.
    if (rest.size() <= 6)
        Harness::type(Harness::edit(window, QStringLiteral("Text1(%1)").arg(balancing)), rest);
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFieldGetsSoundValueOrMessage_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        for (int d = 0; d < Dialogs().size(); ++d) {
            for (const QString& field : Dialogs()[d].fields) {
                for (const AwkwardText& awkward : AwkwardTexts()) {
                    QTest::addRow("%s %s, %s", Dialogs()[d].name, qPrintable(field), awkward.name)
                        << d << field << awkward.text;
                }
            }
        }
    }

    // Each row presses one dialog's button and then checks one of two outcomes: a single error box
    // with everything kept as it was, or a sound stored value with tables equal to a fresh start.
    void everyFieldGetsSoundValueOrMessage()
    {
        QFETCH(int, dialog);
        QFETCH(QString, field);
        QFETCH(QString, text);
        const DialogFields& d = Dialogs()[dialog];

        // Each row gets its own temporary folder, holding six players and two hanchans.
        Harness h;
        QWidget* window = h.open(d.id);
        // A question before a change (other than four players, a re-priced night) is
        // answered はい: what counts is where the text itself leads.
        SetBoxInterceptorForTesting([&h](const ShownBox& box) {
            // Questions are answered Yes and are not recorded. Other boxes are recorded and given
            // their default answer. The harness destructor restores the interceptor it saved.
            if (box.icon == BoxIcon::Question)
                return BoxAnswer::Yes;
            h.boxes << box;
            return BoxAnswer::Default;
        });
        QLineEdit* edit = Harness::edit(window, field);
        if (d.kind == Kind::ScoreEntry || d.kind == Kind::Editor)
            FillScores(window, PlayerOf(field), text);
        else
            Harness::type(edit, text);
        // The checks use what the field actually holds after typing, not the table's text.
        const QString shown = edit->text();
        const auto filesBefore = FolderContent(h.folder());
        const QStringList tablesBefore = TableCells(*h.session);

        Harness::click(window, QStringLiteral("Command1"));
        // When no box appears, the first press starts the draw and the second press stops it.
        if (d.kind == Kind::SeatDraw && h.boxes.isEmpty()) // "ストップ" deals, and must end
            Harness::click(window, QStringLiteral("Command1"));

        if (!h.boxes.isEmpty()) {
            QCOMPARE(h.boxes.size(), 1);
            QCOMPARE(h.boxes[0].icon, BoxIcon::Error);
            QVERIFY(!h.boxes[0].text.trimmed().isEmpty());
            // A number field that refuses a text says which text it refused.
            const bool numberField = d.kind == Kind::ScoreEntry || d.kind == Kind::Editor ||
                                     (d.kind == Kind::Settings && field.startsWith(u"Combo"));
            // Only a non-empty text that ParseWholeNumber refuses has to be quoted in the box.
            if (numberField && !shown.isEmpty() && !ParseWholeNumber(shown))
                QVERIFY2(h.boxes[0].text.contains(shown), qPrintable(h.boxes[0].text));
            QCOMPARE(FolderContent(h.folder()), filesBefore);
            QCOMPARE(TableCells(*h.session), tablesBefore);
            QVERIFY(h.launched.isEmpty());
            QVERIFY(window->isVisible());
            QCOMPARE(edit->text(), shown);
            return;
        }

        switch (d.kind) {
        case Kind::ScoreEntry:
        case Kind::Editor: {
            const QList<HanchanRecord> records = h.session->store().ReadHanchanRecords();
            // Record 0 is the empty HanchanRecord. Score entry appends a fourth record; the editor
            // rewrites record 1.
            const HanchanRecord& changed =
                d.kind == Kind::ScoreEntry ? records.constLast() : records.value(1);
            QCOMPARE(records.size(), d.kind == Kind::ScoreEntry ? 4 : 3);
            // A correction restarts once, and the restart is observed through the launcher; a new
            // entry does not restart.
            QCOMPARE(h.launched.size(), d.kind == Kind::Editor ? 1 : 0);
            const std::optional<qint32> value =
                shown.isEmpty() ? std::optional<qint32>(AbsentScore) : ParseInt32(shown);
            QVERIFY2(value, qPrintable(QStringLiteral("accepted the text «%1»").arg(shown)));
            QCOMPARE(changed.scores[PlayerOf(field) - 1], *value);
            qint64 sum = 0;
            for (qint32 score : changed.scores)
                sum += HanchanRecord::isPresent(score) ? score : 0;
            // Absent scores count as 0, so four players at 25000 still sum to 100000.
            QCOMPARE(sum, qint64(100000));
            if (d.kind == Kind::Editor)
                QCOMPARE(records[2], TwoHanchans()[2]);
            break;
        }
        case Kind::Settings: {
            const SessionSettings saved = h.session->store().ReadSettings();
            if (field.startsWith(u"Text1")) {
                QCOMPARE(saved.names[PlayerOf(field) - 1], shown);
            } else {
                // Each combo box is matched to its stored setting, and the two are compared as
                // numbers, not as text.
                const QString stored = field == u"Combo1"      ? saved.rate
                                       : field == u"Combo2"    ? saved.startingPoints
                                       : field == u"Combo3(0)" ? saved.umaFirst
                                                               : saved.umaSecond;
                QVERIFY2(ParseWholeNumber(shown),
                         qPrintable(QStringLiteral("accepted the text «%1»").arg(shown)));
                QCOMPARE(ParseWholeNumber(stored), ParseWholeNumber(shown));
            }
            // Saving settings restarts exactly once.
            QCOMPARE(h.launched.size(), 1);
            break;
        }
        case Kind::SeatDraw:
            // A draw writes nothing and leaves the button ready for the next draw.
            QCOMPARE(FolderContent(h.folder()), filesBefore);
            QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("Command1"))->text(),
                     QStringLiteral("スタート"));
            break;
        }
        // What the running session shows must match what a new session loads from the files.
        QCOMPARE(TableCells(*h.session), TablesFromFiles(h.folder()));
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
