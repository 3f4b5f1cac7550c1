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
        QCOMPARE(windows.show(WindowId::About), first);
        QCOMPARE(created, 1);

        first->setText(QStringLiteral("typed"));
        windows.hide(WindowId::About);
        QVERIFY(!first->isVisible());
        QCOMPARE(windows.window<QLineEdit>(WindowId::About)->text(), QStringLiteral("typed"));

        QPointer<QWidget> guard(first);
        first->close(); // the close box
        QTRY_VERIFY(guard.isNull());
        QVERIFY(!windows.existing(WindowId::About));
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

    void twipsToPixels()
    {
        QCOMPARE(Twips(6780), 452);
        QCOMPARE(Twips(4290), 286);
        QCOMPARE(Twips(600), 40);
        QCOMPARE(TwipsRect(120, 840, 6405, 780), QRect(8, 56, 427, 52));
    }
};

QTEST_MAIN(TestWindowRegistry)
#include "tst_window_registry.moc"
