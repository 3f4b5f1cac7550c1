// The seat-draw dialog driven through its real widgets on the offscreen platform, with a
// seeded generator and the spin stepped by hand; the deal's fairness is measured on the
// deal function alone.
#include "app/session.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/seatdraw/seat_deal.h"
#include "ui/seatdraw/seat_draw_dialog.h"
#include "ui/wiring.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace vesk;
using namespace vesk::ui;

namespace {

// Six slots, with the fifth and sixth names empty, as the dialog's six name boxes expect.
const QStringList FourNames{QStringLiteral("亜"),
                            QStringLiteral("伊"),
                            QStringLiteral("宇"),
                            QStringLiteral("江"),
                            QString(),
                            QString()};
const QStringList FiveNames{QStringLiteral("亜"), QStringLiteral("伊"), QStringLiteral("宇"),
                            QStringLiteral("江"), QStringLiteral("尾"), QString()};
const QStringList SixNames{QStringLiteral("亜"), QStringLiteral("伊"), QStringLiteral("宇"),
                           QStringLiteral("江"), QStringLiteral("尾"), QStringLiteral("加")};
// The sixth name without a fifth is the case where box and tile 5 are hidden while 6 is shown.
const QStringList SixthWithoutFifth{QStringLiteral("亜"),
                                    QStringLiteral("伊"),
                                    QStringLiteral("宇"),
                                    QStringLiteral("江"),
                                    QString(),
                                    QStringLiteral("加")};

// Inclusive on both ends: Range(1, 4) is 1, 2, 3, 4. If first is greater than last, the list is
// empty.
QList<int> Range(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values.append(v);
    return values;
}

// A session folder with the given names in the in-memory settings, and a registry that
// knows the seat draw and a stand-in main window.
class Harness {
public:
    // The session loads from the empty temporary folder, and the names are then set only in
    // memory. The main window factory gives the plain widget named "Form1".
    explicit Harness(const QStringList& names)
    {
        session.LoadSession();
        setNames(names);
        windows.registerFactory(WindowId::Main, [] {
            auto* main = new QWidget;
            main->setObjectName(QStringLiteral("Form1"));
            return main;
        });
        RegisterSeatDraw(windows, session);
        SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes.append(box); });
    }
    // Deletes the dialog and main window while the session and generator they use still exist.
    // existing() returns nothing for a window already closed.
    ~Harness()
    {
        SetBoxInterceptorForTesting({});
        delete windows.existing(WindowId::SeatDraw);
        delete windows.existing(WindowId::Main);
    }

    // names.value gives an empty string for any slot past the end of the list, so a short list
    // leaves the later boxes blank.
    void setNames(const QStringList& names)
    {
        SessionSettings settings;
        for (int i = 0; i < 6; ++i)
            settings.names[std::size_t(i)] = names.value(i);
        session.settings().fillFrom(settings);
    }

    // Each open hands the dialog the harness's generator, so its deals come from the fixed seed
    // and repeat from run to run.
    SeatDrawDialog* open()
    {
        auto* dialog = qobject_cast<SeatDrawDialog*>(windows.show(WindowId::SeatDraw));
        if (dialog)
            dialog->setRandomGenerator(&random);
        return dialog;
    }

    QTemporaryDir dir;
    // Declared after dir, so dir.path() is valid when the session is built; the declaration order
    // is what makes this work.
    Session session{dir.path()};
    WindowRegistry windows;
    QRandomGenerator random{20240601};
    QList<ShownBox> boxes;
};

// Widgets are found by indexed names from 1 to 6, for example "Combo1(3)" for the third name box.
QComboBox* NameBox(QWidget* dialog, int i)
{
    return dialog->findChild<QComboBox*>(QStringLiteral("Combo1(%1)").arg(i));
}
QWidget* Tile(QWidget* dialog, int i)
{
    return dialog->findChild<QWidget*>(QStringLiteral("Image1(%1)").arg(i));
}
QPushButton* Command(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("Command1"));
}
QTimer* SpinTimer(QWidget* dialog)
{
    return dialog->findChild<QTimer*>(QStringLiteral("Timer1"));
}

QList<int> Faces(QWidget* dialog)
{
    QList<int> faces;
    for (int i = 1; i <= 6; ++i)
        faces.append(Tile(dialog, i)->property("face").toInt());
    return faces;
}

// isHidden reports an explicit hide even when the dialog itself is not shown, so a tile that was
// hidden is told apart from one that is merely off screen.
QList<int> ShownTiles(QWidget* dialog)
{
    QList<int> shown;
    for (int i = 1; i <= 6; ++i)
        if (!Tile(dialog, i)->isHidden())
            shown.append(i);
    return shown;
}

// Sets all six edit texts, blanking the boxes past the end of the list.
void TypeNames(QWidget* dialog, const QStringList& names)
{
    for (int i = 1; i <= 6; ++i)
        NameBox(dialog, i)->setEditText(names.value(i - 1));
}

void Press(QWidget* dialog)
{
    QTest::mouseClick(Command(dialog), Qt::LeftButton);
}

} // namespace

class TestSeatDraw : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window();
    void opening_data();
    void opening();
    void deal_data();
    void deal();
    void namesCheck_data();
    void namesCheck();
    void enterPressesTheButton();
    void reopenAfterCloseBox();
    void dealIsFair();
};

void TestSeatDraw::window()
{
    Harness h(FourNames);
    SeatDrawDialog* dialog = h.open();
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("Form4"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("場所決め"));
    QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->size(), QSize(495, 183));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QCOMPARE(dialog->pos(), QPoint(177, 254));
    QCOMPARE(Tile(dialog, 6)->geometry(), QRect(416, 16, 55, 73));
    QCOMPARE(NameBox(dialog, 6)->geometry(), QRect(408, 96, 73, 20));
    QCOMPARE(Command(dialog)->geometry(), QRect(192, 136, 105, 33));
    QVERIFY(Command(dialog)->isDefault());
    QCOMPARE(Command(dialog)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(NameBox(dialog, 3)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(SpinTimer(dialog)->interval(), 50);
    // Pictures 1 to 6 exist, are hidden and carry their own face number.
    for (int face = 1; face <= 6; ++face) {
        auto* picture = dialog->findChild<QWidget*>(QStringLiteral("Image2(%1)").arg(face));
        QVERIFY(picture);
        QVERIFY(picture->isHidden());
        QCOMPARE(picture->property("face").toInt(), face);
    }
}

void TestSeatDraw::opening_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("fifthBoxShown");
    QTest::addColumn<bool>("sixthBoxShown");
    QTest::newRow("four names hide boxes 5 and 6") << FourNames << false << false;
    QTest::newRow("five names hide box 6") << FiveNames << true << false;
    QTest::newRow("six names show every box") << SixNames << true << true;
    QTest::newRow("sixth name alone shows box 6") << SixthWithoutFifth << false << true;
}

void TestSeatDraw::opening()
{
    QFETCH(QStringList, names);
    QFETCH(bool, fifthBoxShown);
    QFETCH(bool, sixthBoxShown);
    Harness h(names);
    SeatDrawDialog* dialog = h.open();

    for (int i = 1; i <= 6; ++i) {
        QComboBox* box = NameBox(dialog, i);
        QCOMPARE(box->currentText(), names[i - 1]);
        QStringList list;
        for (int row = 0; row < box->count(); ++row)
            list.append(box->itemText(row));
        // Each box lists all six names in seat order, empty ones included.
        QCOMPARE(list, names); // six entries, empty names included
    }
    QCOMPARE(!NameBox(dialog, 5)->isHidden(), fifthBoxShown);
    QCOMPARE(!NameBox(dialog, 6)->isHidden(), sixthBoxShown);
    // Every tile shows its own face until the first Start, whatever the names.
    QCOMPARE(ShownTiles(dialog), Range(1, 6));
    QCOMPARE(Faces(dialog), Range(1, 6));
    QCOMPARE(Command(dialog)->text(), QStringLiteral("スタート"));
    QVERIFY(!SpinTimer(dialog)->isActive());
}

void TestSeatDraw::deal_data()
{
    QTest::addColumn<QStringList>("atStart");
    QTest::addColumn<QStringList>("atStop");
    QTest::addColumn<QList<int>>("shownTiles");
    QTest::addColumn<QList<int>>("dealtPositions");

    QTest::newRow("four names: the four winds")
        << FourNames << FourNames << Range(1, 4) << Range(1, 4);
    QTest::newRow("five names: winds and a blank")
        << FiveNames << FiveNames << Range(1, 5) << Range(1, 5);
    QTest::newRow("six names: winds and both blanks")
        << SixNames << SixNames << Range(1, 6) << Range(1, 6);
    QTest::newRow("sixth without fifth: five tiles, tile 5 hidden")
        << SixthWithoutFifth << SixthWithoutFifth << QList<int>{1, 2, 3, 4, 6}
        << QList<int>{1, 2, 3, 4, 6};
    // Six tiles are shown at Start, but only five are dealt because the sixth name is gone at
    // Stop.
    QTest::newRow("sixth emptied while spinning: five dealt")
        << SixNames << FiveNames << Range(1, 6) << Range(1, 5);
    QTest::newRow("fifth emptied while spinning: 1-4 and 6 dealt")
        << SixNames << SixthWithoutFifth << Range(1, 6) << QList<int>{1, 2, 3, 4, 6};
}

void TestSeatDraw::deal()
{
    QFETCH(QStringList, atStart);
    QFETCH(QStringList, atStop);
    QFETCH(QList<int>, shownTiles);
    QFETCH(QList<int>, dealtPositions);
    Harness h(atStart);
    SeatDrawDialog* dialog = h.open();
    // The dealt tiles must between them hold faces 1 to n, each exactly once.
    const QList<int> expectedFaces = Range(1, static_cast<int>(dealtPositions.size()));

    // Two hundred rounds with the seeded generator cover many different deals.
    for (int round = 0; round < 200; ++round) {
        TypeNames(dialog, atStart);
        Press(dialog);
        QCOMPARE(Command(dialog)->text(), QStringLiteral("ストップ"));
        QVERIFY(SpinTimer(dialog)->isActive());
        QCOMPARE(ShownTiles(dialog), shownTiles);
        // Two ticks step the spin by hand instead of waiting on the 50 ms timer.
        dialog->tick();
        dialog->tick();

        // Which positions are dealt is decided by the names at Stop, not those at Start.
        TypeNames(dialog, atStop);
        const QList<int> spun = Faces(dialog);
        Press(dialog);
        QCOMPARE(Command(dialog)->text(), QStringLiteral("スタート"));
        QVERIFY(!SpinTimer(dialog)->isActive());
        // Stopping never changes which tiles are shown, even when fewer positions are dealt.
        QCOMPARE(ShownTiles(dialog), shownTiles);

        const QList<int> faces = Faces(dialog);
        QList<int> dealt;
        for (int position = 1; position <= 6; ++position) {
            if (dealtPositions.contains(position))
                dealt.append(faces[position - 1]);
            else // an undealt tile keeps the face the spin left on it
                QCOMPARE(faces[position - 1], spun[position - 1]);
        }
        std::sort(dealt.begin(), dealt.end());
        QCOMPARE(dealt, expectedFaces);
        // When all six are dealt, the fifth tile never ends on tile_face::SecondBlank.
        if (dealtPositions.size() == 6)
            QVERIFY(faces[4] != tile_face::SecondBlank);
    }
    // No row, spinning or stopped, may raise a message box.
    QVERIFY(h.boxes.isEmpty());
}

void TestSeatDraw::namesCheck_data()
{
    QTest::addColumn<bool>("spinning");
    QTest::addColumn<int>("emptied");
    QTest::newRow("first box empty at Start") << false << 1;
    QTest::newRow("fourth box empty at Start") << false << 4;
    QTest::newRow("second box emptied while spinning") << true << 2;
    QTest::newRow("third box emptied while spinning") << true << 3;
}

void TestSeatDraw::namesCheck()
{
    QFETCH(bool, spinning);
    QFETCH(int, emptied);
    Harness h(SixNames);
    SeatDrawDialog* dialog = h.open();
    if (spinning)
        Press(dialog);
    const QString caption = Command(dialog)->text();
    const QList<int> facesBefore = Faces(dialog);
    // Emptying the fifth box is allowed and would hide tile 5 if the press went through. Tiles 1
    // to 6 all still showing afterwards proves the press was refused.
    NameBox(dialog, 5)->setEditText(QString()); // would hide tile 5 if Start went on

    NameBox(dialog, emptied)->setEditText(QString());
    Press(dialog);

    QCOMPARE(h.boxes.size(), 1);
    QCOMPARE(h.boxes[0].icon, BoxIcon::Error);
    QCOMPARE(h.boxes[0].title, QStringLiteral("ネモラＶＥＳＫ！"));
    QVERIFY(h.boxes[0].text.startsWith(QStringLiteral("空白を入力できるのは、")));
    QVERIFY(h.boxes[0].text.endsWith(QStringLiteral("左から５番目と６番目だけです。")));
    QCOMPARE(Command(dialog)->text(), caption);
    QCOMPARE(SpinTimer(dialog)->isActive(), spinning);
    QCOMPARE(ShownTiles(dialog), Range(1, 6));
    // While spinning, the timer keeps changing faces from the event loop, so QTRY waits for a
    // change.
    if (spinning) // the tiles go on spinning on their own timer
        QTRY_VERIFY(Faces(dialog) != facesBefore);
    else
        QCOMPARE(Faces(dialog), facesBefore);
}

void TestSeatDraw::enterPressesTheButton()
{
    Harness h(FourNames);
    SeatDrawDialog* dialog = h.open();
    QComboBox* box = NameBox(dialog, 2);
    box->setFocus();
    // No text is selected, so the x is added to 伊 rather than replacing it.
    QTest::keyClicks(box, QStringLiteral("x"));
    // Return presses the default button, which starts the spin, instead of adding the text to the
    // list.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Command(dialog)->text(), QStringLiteral("ストップ"));
    QCOMPARE(box->count(), 6); // Enter does not grow the list
    QCOMPARE(box->currentText(), QStringLiteral("伊x"));

    // Escape must neither close nor discard the dialog.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QCOMPARE(h.windows.existing(WindowId::SeatDraw), dialog);
}

void TestSeatDraw::reopenAfterCloseBox()
{
    Harness h(SixNames);
    SeatDrawDialog* dialog = h.open();
    NameBox(dialog, 1)->setEditText(QStringLiteral("変更"));
    // Hiding keeps the same instance, so reopening shows the edited name.
    h.windows.hide(WindowId::SeatDraw);
    QCOMPARE(h.open(), dialog); // hiding keeps the fields
    QCOMPARE(NameBox(dialog, 1)->currentText(), QStringLiteral("変更"));

    Press(dialog);
    dialog->tick();
    // Closing while spinning deletes the dialog later, so the registry only loses it once the
    // event loop has run.
    QVERIFY(dialog->close());
    QTRY_VERIFY(!h.windows.existing(WindowId::SeatDraw));

    h.setNames(FourNames);
    // A fresh dialog reads the current names and starts unspun, with every tile at its own face.
    dialog = h.open();
    QVERIFY(dialog);
    QCOMPARE(Command(dialog)->text(), QStringLiteral("スタート"));
    QVERIFY(!SpinTimer(dialog)->isActive());
    QCOMPARE(Faces(dialog), Range(1, 6));
    QCOMPARE(ShownTiles(dialog), Range(1, 6));
    QCOMPARE(NameBox(dialog, 1)->currentText(), FourNames[0]);
    QVERIFY(NameBox(dialog, 5)->isHidden());
    QVERIFY(NameBox(dialog, 6)->isHidden());
}

void TestSeatDraw::dealIsFair()
{
    QRandomGenerator random(7);
    QMap<QList<int>, int> seatings;
    // Four positions give 4! = 24 orderings, so 24000 deals expect 1000 each; the check accepts
    // 850 to 1150 per ordering.
    for (int deal = 0; deal < 24000; ++deal) {
        const std::array<int, 6> faces = DealFaces(Range(1, 4), random);
        ++seatings[QList<int>(faces.begin(), faces.begin() + 4)];
    }
    // Every one of the 24 orderings must appear at least once.
    QCOMPARE(seatings.size(), 24);
    for (auto it = seatings.cbegin(); it != seatings.cend(); ++it) {
        QVERIFY2(it.value() >= 850 && it.value() <= 1150,
                 qPrintable(QStringLiteral("seating %1 dealt %2 times")
                                .arg(QString::number(it.key()[0]) + QString::number(it.key()[1]) +
                                     QString::number(it.key()[2]) + QString::number(it.key()[3]))
                                .arg(it.value())));
    }
}

QTEST_MAIN(TestSeatDraw)
#include "test_seat_draw.moc"
