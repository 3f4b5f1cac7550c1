/*
 * Drives the settings dialog through its named widgets on a session backed by a temporary folder.
 * Harness writes the initial settings to the store, loads them, and replaces the launcher and
 * terminator so the restart after a save is recorded instead of run. It also captures every
 * message box. A test opens the dialog the way the main window does, types into fields one key or
 * input-method commit at a time, and clicks Command1. It then checks the saved line, the boxes
 * shown, the launch and terminate counts, and which window is visible.
 */
#include "../../table_view.h"
#include "app/session.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

// Registering BoxAnswer as a metatype lets it serve as a QTest data column in repriceQuestion.
Q_DECLARE_METATYPE(BoxAnswer)

namespace {

// The error boxes in this dialog are expected to carry this title.
const QString BoxTitle = QStringLiteral("ザ!ネモラ!VESK!!");

// All six slots get distinct names, and every other field keeps the SessionSettings defaults. The
// tests rely on those defaults showing rate 50 with Option1(0) checked.
SessionSettings SessionWithNames()
{
    SessionSettings s;
    s.names = {QStringLiteral("東"), QStringLiteral("南"), QStringLiteral("西"),
               QStringLiteral("北"), QStringLiteral("白"), QStringLiteral("發")};
    return s;
}

// Everything the in-memory settings hold, for comparing two of them.
QStringList Held(const InMemorySettings& s)
{
    // Names come first, then rate, starting points, both uma values and the two flags as digits. A
    // QCOMPARE failure on the two lists then shows the field that differs.
    QStringList fields(s.names().begin(), s.names().end());
    fields << s.rate() << s.startingPoints() << s.umaFirst() << s.umaSecond()
           << QString::number(s.umaOn()) << QString::number(s.tieRuleOne());
    return fields;
}

// SessionSettings goes through fillFrom, so both sides of a comparison are flattened by the same
// code.
QStringList Held(const SessionSettings& settings)
{
    InMemorySettings s;
    s.fillFrom(settings);
    return Held(s);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // Returns empty bytes when the file cannot be opened. That happens, for example, when a folder
    // stands at the path.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A session on a temporary folder, the settings dialog registered with a plain stand-in
// for the main window, boxes captured and the restart observed instead of performed.
struct Harness {
    explicit Harness(const SessionSettings& initial = SessionWithNames())
    {
        // The settings are written before LoadSession, so the session reads them from the file.
        session.store().WriteSettings(initial);
        session.LoadSession();
        session.setProgramFile(dir.filePath(QStringLiteral("vesk")));
        // The launcher records the program and copies the settings file at that moment. This lets
        // a test prove the file was written before the restart. It returns launchSucceeds so a
        // failed launch can be simulated.
        session.setLauncher([this](const QString& program, const QStringList&, const QString&) {
            launched << program;
            fileAtLaunch = settingsFile();
            return launchSucceeds;
        });
        session.setTerminator([this] { ++terminated; });
        windows.registerFactory(WindowId::Main, [] {
            auto* main = new QWidget;
            main->setObjectName(QStringLiteral("Form1"));
            return main;
        });
        RegisterSettingsDialog(windows, session);
        // The interceptor that was in place before is kept so the destructor can put it back.
        previousInterceptor =
            SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes << box; });
    }
    ~Harness()
    {
        // Harnesses restore in reverse order of construction. Two of them alive at once, as in
        // flaggedValueShownAndCorrected, each hand back the interceptor that was set before them.
        SetBoxInterceptorForTesting(previousInterceptor);
        delete windows.existing(WindowId::Settings);
        delete windows.existing(WindowId::Main);
    }

    // As the main window's "初期設定" does it.
    QWidget* open()
    {
        // Showing the settings dialog hides the main window. After a save or a close, the tests
        // expect the main window back.
        dialog = windows.show(WindowId::Settings);
        windows.hide(WindowId::Main);
        return dialog;
    }
    template <typename T> T* find(const QString& name) const
    {
        // A missing control aborts the whole test binary with its name, rather than crashing on
        // null. The method needs open() to have set dialog first.
        T* child = dialog->findChild<T*>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    QLineEdit* editOf(const QString& name) const
    {
        // Editable combo boxes are typed into through their line edits. Any other name must be a
        // plain QLineEdit.
        if (auto* combo = dialog->findChild<QComboBox*>(name))
            return combo->lineEdit();
        return find<QLineEdit>(name);
    }
    void type(const QString& name, const QString& text) const
    {
        QLineEdit* edit = editOf(name);
        // The edit is cleared first, so the typed text replaces the stored value.
        edit->clear();
        // A tab or a line break cannot be typed into a line edit, only pasted.
        if (text.contains(u'\t') || text.contains(u'\n')) {
            edit->insert(text);
            return;
        }
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                // Each ASCII character is sent as a key click. Anything else, including full-width
                // digits such as "１００", arrives as one committed input-method event per character.
                QTest::keyClick(edit, char(c.unicode()));
            } else { // Japanese text arrives from the input method, committed
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(edit, &commit);
            }
        }
    }
    void confirm() const
    {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    }
    // Reads the file as it is at the moment of the call.
    QByteArray settingsFile() { return ReadBytes(session.store().settingsFilePath()); }
    bool mainVisible()
    {
        // False when no main window has been created, as well as when it is hidden.
        return windows.existing(WindowId::Main) && windows.existing(WindowId::Main)->isVisible();
    }

    QTemporaryDir dir;
    Session session{dir.path()};
    WindowRegistry windows;
    QWidget* dialog = nullptr;
    QList<ShownBox> boxes;
    BoxInterceptor previousInterceptor;
    QStringList launched;
    QByteArray fileAtLaunch;
    bool launchSucceeds = true;
    int terminated = 0;
};

// Error boxes join their two parts with one blank line.
QString ErrorText(const QString& first, const QString& second)
{
    return first + QStringLiteral("\n\n") + second;
}

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheSessionSettings()
    {
        SessionSettings initial = SessionWithNames();
        initial.rate = QStringLiteral("100");
        initial.startingPoints = QStringLiteral("30000");
        initial.umaFirst = QStringLiteral("0");
        initial.umaSecond = QStringLiteral("0");
        initial.tieRule = QStringLiteral("1");
        Harness h(initial);
        h.open();

        // Each name field shows the name from the same slot of the settings.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(h.find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i))->text(),
                     initial.names[i - 1]);
        auto* rate = h.find<QComboBox>(QStringLiteral("Combo1"));
        QCOMPARE(rate->currentText(), QStringLiteral("100"));
        QStringList rateList;
        for (int i = 0; i < rate->count(); ++i)
            rateList << rate->itemText(i);
        // Rate offers eight fixed choices. A value outside them, such as 75, can still be typed.
        QCOMPARE(rateList, QStringList({"10", "20", "30", "50", "100", "200", "500", "1000"}));
        QCOMPARE(h.find<QComboBox>(QStringLiteral("Combo2"))->currentText(),
                 QStringLiteral("30000"));
        // The starting-points box has no drop-down entries at all.
        QCOMPARE(h.find<QComboBox>(QStringLiteral("Combo2"))->count(), 0);
        QVERIFY(h.find<QRadioButton>(QStringLiteral("Option1(1)"))->isChecked());
        QVERIFY(!h.find<QRadioButton>(QStringLiteral("Option1(0)"))->isChecked());
        // A tieRule of "1" checks Option2(1). An uma of 0 for both places opens with Option1(1),
        // uma off, checked.
        QVERIFY(h.find<QRadioButton>(QStringLiteral("Option2(1)"))->isChecked());
        QVERIFY(!h.find<QRadioButton>(QStringLiteral("Option2(0)"))->isChecked());
        QVERIFY(!h.mainVisible());
    }

    void hiddenDialogFollowsTheModel()
    {
        Harness h;
        // window() creates the dialog without showing it. The fields still track later changes to
        // the session's settings.
        QWidget* dialog = h.windows.window(WindowId::Settings); // created, not shown
        SessionSettings changed = SessionWithNames();
        changed.names[1] = QStringLiteral("X");
        changed.umaFirst = changed.umaSecond = QStringLiteral("0");
        h.session.settings().fillFrom(changed);
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("Text1(2)"))->text(),
                 QStringLiteral("X"));
        // Setting both uma values to 0 switches the hidden dialog to Option1(1).
        QVERIFY(dialog->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());
    }

    void confirmSavesAndRestarts_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("startingPoints");
        QTest::addColumn<bool>("umaOn");
        QTest::addColumn<QString>("umaFirst");
        QTest::addColumn<QString>("umaSecond");
        QTest::addColumn<bool>("tieRuleOne");
        // line is the expected settings line: six quoted names, then rate, starting points, uma
        // first, uma second, and the tie flag as "1" or "0".
        QTest::addColumn<QByteArray>("line");

        const QStringList four = {"A", "B", "C", "D", "", ""};
        QTest::newRow("names 5 and 6 empty")
            << QStringList{"山田", "鈴木", "佐藤", "田中", "", ""} << "50"
            << "25000" << true << "500"
            << "250" << false
            << QByteArray(R"("山田","鈴木","佐藤","田中","","","50","25000","500","250","0")");
        // A name made of a space is accepted and stored as typed.
        QTest::newRow("a blank name counts as a name")
            << QStringList{"A", " ", "C", "D", "E", "F"} << "50"
            << "25000" << true << "500"
            << "250" << false
            << QByteArray(R"("A"," ","C","D","E","F","50","25000","500","250","0")");
        QTest::newRow("name 5 empty, name 6 given")
            << QStringList{"A", "B", "C", "D", "", "F"} << "50"
            << "25000" << true << "500"
            << "250" << false
            << QByteArray(R"("A","B","C","D","","F","50","25000","500","250","0")");
        // With uma off, zeros are written whatever the uma boxes contain.
        QTest::newRow("uma off saves zeros whatever the boxes hold")
            << four << "50"
            << "25000" << false << "500"
            << "250" << false << QByteArray(R"("A","B","C","D","","","50","25000","0","0","0")");
        // With uma off, the uma boxes are not checked, so "abc" and an empty box pass.
        QTest::newRow("uma off with tie rule one leaves unusable boxes unchecked")
            << four << "50"
            << "25000" << false << "abc"
            << "" << true << QByteArray(R"("A","B","C","D","","","50","25000","0","0","1")");
        QTest::newRow("uma on with both boxes zero")
            << four << "50"
            << "25000" << true << "0"
            << "0" << false << QByteArray(R"("A","B","C","D","","","50","25000","0","0","0")");
        QTest::newRow("rate typed outside the list")
            << four << "75"
            << "25000" << true << "500"
            << "250" << false
            << QByteArray(R"("A","B","C","D","","","75","25000","500","250","0")");
        // Full-width digits, a leading plus and a leading zero are all normalized, for example
        // "０５００" becomes 500.
        QTest::newRow("full-width and signed numbers stored as plain digits")
            << four << "１００"
            << "３００００" << true << "+1000"
            << "０５００" << true
            << QByteArray(R"("A","B","C","D","","","100","30000","1000","500","1")");
    }

    void confirmSavesAndRestarts()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, rate);
        QFETCH(QString, startingPoints);
        QFETCH(bool, umaOn);
        QFETCH(QString, umaFirst);
        QFETCH(QString, umaSecond);
        QFETCH(bool, tieRuleOne);
        QFETCH(QByteArray, line);

        Harness h;
        QWidget* dialog = h.open();
        for (int i = 1; i <= 6; ++i)
            h.type(QStringLiteral("Text1(%1)").arg(i), names[i - 1]);
        h.type(QStringLiteral("Combo1"), rate);
        h.type(QStringLiteral("Combo2"), startingPoints);
        h.type(QStringLiteral("Combo3(0)"), umaFirst);
        h.type(QStringLiteral("Combo3(1)"), umaSecond);
        // Option1(0) means uma on and Option1(1) means off. Option2(1) selects tie rule one.
        QTest::mouseClick(h.find<QRadioButton>(umaOn ? "Option1(0)" : "Option1(1)"),
                          Qt::LeftButton);
        QTest::mouseClick(h.find<QRadioButton>(tieRuleOne ? "Option2(1)" : "Option2(0)"),
                          Qt::LeftButton);
        h.confirm();

        // On failure, the text of the first unexpected box is printed.
        QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.value(0).text));
        // The file holds exactly one line, ended by CRLF.
        QCOMPARE(h.settingsFile(), line + "\r\n");
        // Written before the new copy starts, and the restart asked for exactly once.
        QCOMPARE(h.fileAtLaunch, line + "\r\n");
        // The launcher is called once, with the program file set up by the harness.
        QCOMPARE(h.launched, QStringList{h.dir.filePath(QStringLiteral("vesk"))});
        QCOMPARE(h.terminated, 1);
        QVERIFY(!dialog->isVisible());
        QVERIFY(h.mainVisible());
        for (int i = 1; i <= 6; ++i) {
            // The score table shows the names in column 0 of rows 1 to 6. The money table shows
            // them in row 0 of columns 1 to 6.
            QCOMPARE(test::Tables(h.session).scores().text(i, 0), names[i - 1]);
            QCOMPARE(test::Tables(h.session).money().text(0, i), names[i - 1]);
            QCOMPARE(h.session.settings().name(i), names[i - 1]);
        }
    }

    void refusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");

        // first and second are the two parts of the expected error text. ErrorText joins them.
        const QString emptyFirst = QStringLiteral("プレーヤー名は５番目と６番目以外、");
        const QString emptySecond = QStringLiteral("空白を入力できません。");
        const QString badCharacters = QStringLiteral(
            "ダブルクォーテーション（\"）や改行・タブなどの制御文字は名前に使えません。");
        const QString rateRange =
            QStringLiteral("レートは 0 から 100000 までの整数で入力してください。");
        const QString pointsRange =
            QStringLiteral("持点は 1 から 1000000 までの整数で入力してください。");

        QTest::newRow("name 4 empty") << "Text1(4)"
                                      << "" << emptyFirst << emptySecond;
        QTest::newRow("double quote in name 2")
            << "Text1(2)"
            << "a\"b"
            << "２番目のプレーヤー名に使えない文字が含まれています。" << badCharacters;
        QTest::newRow("line break in name 6")
            << "Text1(6)"
            << "a\nb"
            << "６番目のプレーヤー名に使えない文字が含まれています。" << badCharacters;
        QTest::newRow("tab in name 5")
            << "Text1(5)"
            << "a\tb"
            << "５番目のプレーヤー名に使えない文字が含まれています。" << badCharacters;
        QTest::newRow("rate with letters") << "Combo1"
                                           << "abc" << rateRange << "入力された値：「abc」";
        QTest::newRow("rate with a decimal point")
            << "Combo1"
            << "12.5" << rateRange << "入力された値：「12.5」";
        QTest::newRow("rate empty") << "Combo1"
                                    << "" << rateRange << "入力された値：（空欄）";
        // 99999999999 does not fit in 32 bits. The message still quotes it exactly as typed.
        QTest::newRow("rate beyond 32 bits")
            << "Combo1"
            << "99999999999" << rateRange << "入力された値：「99999999999」";
        QTest::newRow("negative rate") << "Combo1"
                                       << "-50" << rateRange << "入力された値：「-50」";
        QTest::newRow("starting points zero") << "Combo2"
                                              << "0" << pointsRange << "入力された値：「0」";
        QTest::newRow("starting points too large")
            << "Combo2"
            << "1000001" << pointsRange << "入力された値：「1000001」";
        QTest::newRow("uma for first not a number")
            << "Combo3(0)"
            << "五百"
            << "１位のウマは 0 から 1000000 までの整数で入力してください。"
            << "入力された値：「五百」";
        // A lone minus sign counts as not a number.
        QTest::newRow("uma for second a lone minus")
            << "Combo3(1)"
            << "-"
            << "２位のウマは 0 から 1000000 までの整数で入力してください。"
            << "入力された値：「-」";
    }

    void refusesAndChangesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, first);
        QFETCH(QString, second);

        Harness h;
        // The file is read before the dialog opens, to show that a refused save leaves it byte for
        // byte as it was.
        const QByteArray before = h.settingsFile();
        QWidget* dialog = h.open();
        h.type(field, typed);
        h.confirm();

        QCOMPARE(h.boxes.size(), 1);
        QCOMPARE(h.boxes[0].icon, BoxIcon::Error);
        QCOMPARE(h.boxes[0].title, BoxTitle);
        QCOMPARE(h.boxes[0].text, ErrorText(first, second));
        QCOMPARE(h.settingsFile(), before);
        QVERIFY(h.launched.isEmpty());
        QVERIFY(dialog->isVisible());
        QVERIFY(!h.mainVisible());
        // The refused text stays in the field so it can be corrected in place.
        QCOMPARE(h.editOf(field)->text(), typed);
        // The in-memory settings and the score table keep the original values.
        QCOMPARE(Held(h.session.settings()), Held(SessionWithNames()));
        QCOMPARE(test::Tables(h.session).scores().text(1, 0), QStringLiteral("東"));
    }

    // A value in the file that the dialog would refuse is shown in its box and named
    // under the controls; "設定" refuses it until it is corrected, then saves, and the note
    // is gone. Values the dialog writes bring no note and keep the dialog's size.
    void flaggedValueShownAndCorrected_data()
    {
        // stored is the value written to the file that the dialog would refuse. named is how the
        // note under the controls refers to it.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("named");
        QTest::newRow("negative rate") << u"Combo1"_s << u"-50"_s << u"レート「-50」"_s;
        QTest::newRow("uma beyond the range")
            << u"Combo3(0)"_s << u"-2147483647"_s << u"１位のウマ「-2147483647」"_s;
        QTest::newRow("starting points with a fraction")
            << u"Combo2"_s << u"25000.5"_s << u"持点「25000.5」"_s;
    }
    void flaggedValueShownAndCorrected()
    {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, named);
        // The conditional picks which field receives the stored value. Any field other than Combo1
        // or Combo2 puts it in umaFirst.
        SessionSettings initial = SessionWithNames();
        (field == u"Combo1"_s   ? initial.rate
         : field == u"Combo2"_s ? initial.startingPoints
                                : initial.umaFirst) = stored;
        // A harness with the usual settings measures the dialog's normal size and confirms no note
        // is shown.
        Harness usual;
        const QSize usualSize = usual.open()->size();
        QVERIFY(!usual.find<QLabel>(u"flagNote"_s)->isVisible());

        Harness h(initial);
        QWidget* dialog = h.open();
        const auto* note = h.find<QLabel>(u"flagNote"_s);
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(named), qPrintable(note->text()));
        // The dialog grows to make room for the note, and the note still ends inside it.
        QVERIFY(dialog->height() > usualSize.height());
        QVERIFY(note->geometry().bottom() < dialog->height());
        QCOMPARE(h.editOf(field)->text(), stored);

        // The first confirm is refused with one box and no launch.
        h.confirm();
        QCOMPARE(h.boxes.size(), 1);
        QVERIFY(h.launched.isEmpty());
        h.boxes.clear();
        // 500 is valid in all three fields, so the second confirm saves and launches once.
        h.type(field, u"500"_s);
        h.confirm();
        QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.value(0).text));
        QCOMPARE(h.launched.size(), 1);
    }

    // Over the whole of each combo box, its typing area included.
    void pointingHandOverClickableControls()
    {
        Harness h;
        h.open();
        for (const char* name :
             {"Command1", "Combo1", "Combo2", "Combo3(0)", "Combo3(1)", "Option1(0)", "Option1(1)",
              "Option2(0)", "Option2(1)", "Label6"}) {
            // Every control in the list must show the pointing hand. For combo boxes the typing
            // area is checked too.
            auto* control = h.find<QWidget>(QLatin1String(name));
            QCOMPARE(control->cursor().shape(), Qt::PointingHandCursor);
            if (auto* combo = qobject_cast<QComboBox*>(control))
                QCOMPARE(combo->lineEdit()->cursor().shape(), Qt::PointingHandCursor);
        }
        // Plain name fields keep the text cursor.
        QCOMPARE(h.find<QLineEdit>(QStringLiteral("Text1(1)"))->cursor().shape(), Qt::IBeamCursor);
    }

    // Measured on the rendered frame: the rows where a digit leaves ink, against the rows of
    // the frame's border and title above the boxes.
    void digitsStandClearOfTheFrameBorder()
    {
        Harness h;
        h.open();
        auto* frame = h.find<QGroupBox>(QStringLiteral("Frame1"));
        QList<QLabel*> digits;
        for (int i = 0; i < 6; ++i)
            digits << h.find<QLabel>(QStringLiteral("Label1(%1)").arg(i));
        // The frame is grabbed once without the digits and once with them. A pixel that differs
        // between the two grabs is ink from a digit.
        for (QLabel* digit : digits)
            digit->hide();
        const QImage bare = frame->grab().toImage();
        for (QLabel* digit : digits)
            digit->show();
        const QImage drawn = frame->grab().toImage();
        QCOMPARE(drawn.size(), frame->size());

        for (int i = 0; i < 6; ++i) {
            const QRect digit = digits[i]->geometry();
            const QRect box = h.find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i + 1))->geometry();
            QVERIFY(digit.left() >= box.left() && digit.right() <= box.right());
            int lowestLine = -1;
            int inkTop = box.top();
            int inkBottom = -1;
            // Only the rows above the name box, within the digit's columns, are scanned.
            for (int y = 0; y < box.top(); ++y) {
                for (int x = digit.left(); x <= digit.right(); ++x) {
                    const QRgb pixel = bare.pixel(x, y);
                    // A bare pixel that matches neither the top row nor the row just above the box
                    // belongs to the border or the title. lowestLine keeps the deepest such row.
                    if (pixel != bare.pixel(x, 0) && pixel != bare.pixel(x, box.top() - 1))
                        lowestLine = y;
                    if (drawn.pixel(x, y) != pixel) {
                        inkTop = std::min(inkTop, y);
                        inkBottom = y;
                    }
                }
            }
            const QByteArray where = QStringLiteral("digit %1: border or title down to row %2, "
                                                    "ink in rows %3 to %4, box from row %5")
                                         .arg(i + 1)
                                         .arg(lowestLine)
                                         .arg(inkTop)
                                         .arg(inkBottom)
                                         .arg(box.top())
                                         .toUtf8();
            QVERIFY2(inkBottom >= 0, where.constData());
            // A blank row on either side of the digit.
            QVERIFY2(inkTop >= lowestLine + 2, where.constData());
            QVERIFY2(inkBottom <= box.top() - 2, where.constData());
        }
    }

    void repriceQuestion_data()
    {
        QTest::addColumn<QString>("field"); // changed, or "Text1(6)" for a name only
        QTest::addColumn<QString>("typed");
        // When lines is empty, no question is expected and the settings are saved right away.
        QTest::addColumn<QStringList>("lines"); // of the question; empty: none is asked
        QTest::addColumn<BoxAnswer>("answer");

        // One hanchan 40000 / 30000 / 20000 / 10000 at ¥50, uma 500 / 250: the first place
        // collects 1500 + 500, the second takes its uma of 250, the third pays 500 + 250,
        // the fourth 1000 + 500.
        QTest::newRow("rate 50 to 100, はい saves")
            << "Combo1"
            << "100"
            << QStringList{"レート：50 → 100", "東　¥2,000 → ¥3,500", "南　¥250 → ¥250",
                           "西　¥-750 → ¥-1,250", "北　¥-1,500 → ¥-2,500"}
            << BoxAnswer::Yes;
        // Switching uma off leaves only the rate part: 2000 - 1500 = 500 for the first place, and
        // 1500 - 500 = 1000 paid by the fourth.
        QTest::newRow("uma switched off, the default いいえ keeps everything")
            << "Option1(1)" << QString()
            << QStringList{"ウマ：500円・250円 → なし", "東　¥2,000 → ¥500", "南　¥250 → ¥0",
                           "西　¥-750 → ¥-500", "北　¥-1,500 → ¥-1,000"}
            << BoxAnswer::Default;
        QTest::newRow("a name alone changes no money")
            << "Text1(6)"
            << "中" << QStringList{} << BoxAnswer::Default;
    }

    void repriceQuestion()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        QFETCH(BoxAnswer, answer);
        Harness h;
        // One hanchan is played by the first four names, with slots 5 and 6 absent.
        h.session.RecordHanchan({40000, 30000, 20000, 10000, AbsentScore, AbsentScore}, {});
        const QByteArray before = h.settingsFile();
        h.open();
        // Radio-button field names start with 'O' and are clicked. Every other field is typed
        // into.
        if (field.startsWith(u'O'))
            QTest::mouseClick(h.find<QRadioButton>(field), Qt::LeftButton);
        else
            h.type(field, typed);
        // The interceptor is replaced after the typing, so the question gets the row's answer. The
        // harness destructor still restores the interceptor it saved.
        SetBoxInterceptorForTesting([&](const ShownBox& box) {
            h.boxes << box;
            return answer;
        });
        h.confirm();

        QCOMPARE(h.boxes.size(), lines.isEmpty() ? 0 : 1);
        // The settings are saved either when no question is asked or when it is answered with Yes.
        const bool saved = lines.isEmpty() || answer == BoxAnswer::Yes;
        if (!lines.isEmpty()) {
            QCOMPARE(h.boxes[0].icon, BoxIcon::Question);
            // Yes is not the default button, so a default answer keeps the old settings.
            QVERIFY(!h.boxes[0].yesIsDefault);
            const QStringList shown = h.boxes[0].text.split(u'\n');
            for (const QString& line : lines)
                QVERIFY2(shown.contains(line), qPrintable(h.boxes[0].text));
            // Absent players are left out of the question's lines.
            QVERIFY2(!shown.contains(QStringLiteral("白　¥0 → ¥0")), qPrintable(h.boxes[0].text));
        }
        QCOMPARE(h.settingsFile() != before, saved);
        QCOMPARE(h.terminated, saved ? 1 : 0);
        // After a save the dialog is hidden. After a refusal it stays open.
        QCOMPARE(h.dialog->isVisible(), !saved);
    }

    void helpBoxShowsEightParagraphs()
    {
        Harness h;
        h.open();
        auto* help = h.find<QLabel>(QStringLiteral("Label6"));
        QCOMPARE(help->toolTip(), QStringLiteral(" クリックすると詳細説明を表示します"));
        QTest::mouseClick(help, Qt::LeftButton);

        QCOMPARE(h.boxes.size(), 1);
        QCOMPARE(h.boxes[0].icon, BoxIcon::Information);
        QCOMPARE(h.boxes[0].title, QStringLiteral("同点者がいる場合のウマの設定について"));
        // The help text splits on blank lines into exactly the eight paragraphs listed.
        QCOMPARE(h.boxes[0].text.split(QStringLiteral("\n\n")),
                 QStringList({
                     "同点者がいる場合、",
                     "１位のウマを４位が、２位のウマを３位が負担するということができません。",
                     "例えば、３位が同点で二人いる場合、4位がいないことになり",
                     "１位のウマを誰が負担するかという問題が発生します。",
                     "「全員ウマなし」は、何位だろうと同点者がいた場合",
                     "無条件にその半荘はウマは「なし」にします。",
                     "「２位が同点時・・・」は、同点者が２位の場合、１位と４位は確定しているので、",
                     "１位と４位のみ「ウマあり」とし、２位（＝３位）は「なし」にします。",
                 }));
    }

    void closeBoxSavesNothingAndKeepsTheSession()
    {
        Harness h;
        const QByteArray before = h.settingsFile();
        h.open();
        h.type(QStringLiteral("Text1(1)"), QStringLiteral("X"));
        h.type(QStringLiteral("Combo1"), QStringLiteral("75"));
        QTest::mouseClick(h.find<QRadioButton>(QStringLiteral("Option1(1)")), Qt::LeftButton);
        // Closing through the close box saves nothing and shows the main window again.
        h.dialog->close();

        QVERIFY(h.mainVisible());
        // The closed dialog is deleted later, so the test waits until the registry drops it.
        QTRY_VERIFY(!h.windows.existing(WindowId::Settings));
        QCOMPARE(h.settingsFile(), before);
        QVERIFY(h.launched.isEmpty());
        // The edits made in the dialog never reached the in-memory settings.
        QCOMPARE(Held(h.session.settings()), Held(SessionWithNames()));

        // Opened again, it shows the session's settings, not the discarded edits.
        h.open();
        QCOMPARE(h.find<QLineEdit>(QStringLiteral("Text1(1)"))->text(), QStringLiteral("東"));
        QCOMPARE(h.find<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("50"));
        QVERIFY(h.find<QRadioButton>(QStringLiteral("Option1(0)"))->isChecked());
    }

    void unwritableSettingsFileKeepsTheDialogOpen()
    {
        Harness h;
        QWidget* dialog = h.open();
        // A folder where the settings file should be: no write can replace it.
        const QString path = h.session.store().settingsFilePath();
        // The settings file is replaced by a folder of the same name, so the save must fail.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        h.type(QStringLiteral("Text1(1)"), QStringLiteral("X"));
        h.confirm();

        QCOMPARE(h.boxes.size(), 1);
        QCOMPARE(h.boxes[0].icon, BoxIcon::Error);
        QCOMPARE(h.boxes[0].title, BoxTitle);
        QVERIFY(h.launched.isEmpty());
        QVERIFY(dialog->isVisible());
        QVERIFY(!h.mainVisible());
        // The typed name stays in its field after the failure.
        QCOMPARE(h.find<QLineEdit>(QStringLiteral("Text1(1)"))->text(), QStringLiteral("X"));
    }

    void failedLaunchIsReported()
    {
        Harness h;
        // Here the launcher reports failure. The save has already happened by then.
        h.launchSucceeds = false;
        QWidget* dialog = h.open();
        h.type(QStringLiteral("Text1(1)"), QStringLiteral("X"));
        h.confirm();

        QCOMPARE(h.launched.size(), 1);
        QCOMPARE(h.boxes.size(), 1);
        QCOMPARE(h.boxes[0].icon, BoxIcon::Error);
        // The file was written before the launch was attempted, and the dialog still gives way to
        // the main window.
        QVERIFY(h.settingsFile().startsWith("\"X\","));
        QVERIFY(!dialog->isVisible());
        QVERIFY(h.mainVisible());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
