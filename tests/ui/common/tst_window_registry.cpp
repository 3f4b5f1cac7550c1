/*
 * Checks the window registry: the factory makes one instance per id on demand, and hiding keeps
 * that widget and whatever was typed into it. The close box destroys the widget, so the next
 * request builds a fresh one, and an id with no factory yields null. Also checks that the error
 * box joins its texts with a blank line, caught through the box interceptor instead of shown.
 * Last, twips must round to the nearest pixel at 15 twips to a pixel.
 */
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/window_registry.h"

#include <QLineEdit>
#include <QTest>

using namespace vesk::ui;

class TestWindowRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneInstanceHiddenKeptClosedDiscarded()
    {
        WindowRegistry windows;
        int created = 0;
        windows.registerFactory(WindowId::About, [&] {
            ++created;
            auto* w = new QLineEdit;
            w->setObjectName(QStringLiteral("Form5"));
            return w;
        });

        QVERIFY(!windows.existing(WindowId::About));
        auto* first = qobject_cast<QLineEdit*>(windows.show(WindowId::About));
        QVERIFY(first && first->isVisible());
        // A second show returns the same widget and does not call the factory again.
        QCOMPARE(windows.show(WindowId::About), first);
        QCOMPARE(created, 1);

        first->setText(QStringLiteral("typed"));
        windows.hide(WindowId::About);
        QVERIFY(!first->isVisible());
        QCOMPARE(windows.window<QLineEdit>(WindowId::About)->text(), QStringLiteral("typed"));

        // The QPointer turns null once the widget is deleted, which lets the test wait for the
        // deletion that closing triggers later.
        QPointer<QWidget> guard(first);
        first->close(); // the close box
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!windows.existing(WindowId::About));
        // Nothing else holds this second widget, so the test deletes it itself at the end.
        auto* second = windows.window<QLineEdit>(WindowId::About);
        QVERIFY(second);
        QVERIFY(!second->isVisible()); // asking for a field creates without showing
        QCOMPARE(second->text(), QString());
        QCOMPARE(created, 2);
        delete second;
    }

    void unknownWindowIsNull()
    {
        WindowRegistry windows;
        QVERIFY(!windows.show(WindowId::Editor));
    }

    void errorBoxJoinsTextsWithABlankLine()
    {
        QList<ShownBox> shown;
        const auto previous =
            SetBoxInterceptorForTesting([&](const ShownBox& b) { shown.append(b); });
        ShowErrorBox(nullptr, QStringLiteral("ネモラＶｅｓｋ！"), QStringLiteral("一"),
                     QStringLiteral("二"));
        SetBoxInterceptorForTesting(previous);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].icon, BoxIcon::Error);
        QCOMPARE(shown[0].title, QStringLiteral("ネモラＶｅｓｋ！"));
        QCOMPARE(shown[0].text, QStringLiteral("一\n\n二"));
    }

    // 15 twips make a pixel; a length between two pixels goes to the nearer one, so that a
    // control laid out in twips is never a pixel short or long.
    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("whole pixels") << 6780 << 452;
        QTest::newRow("less than half a pixel is dropped") << 7 << 0;
        QTest::newRow("more than half a pixel makes one") << 8 << 1;
        // 1447 / 15 is 96.47 and rounds down to 96; 1448 / 15 is 96.53 and rounds up to 97; 6780 /
        // 15 is exactly 452.
        QTest::newRow("just under a half above a whole") << 1447 << 96;
        QTest::newRow("just over a half above a whole") << 1448 << 97;
    }
    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(Twips(twips), pixels);
        // TwipsRect converts position and size the same way, so a height of 15 twips becomes
        // exactly 1 pixel.
        QCOMPARE(TwipsRect(twips, 0, twips, 15), QRect(pixels, 0, pixels, 1));
    }
};

QTEST_MAIN(TestWindowRegistry)
#include "tst_window_registry.moc"
