// The program's windows in the language its start-up chose, started once per environment
// (see CMakeLists.txt): with LANGUAGE=en every text of every window, menu and box is
// English; with LANG=C the windows carry their Japanese titles and Qt's own texts are
// Japanese too. VESK_EXPECTED_LANGUAGE says which of the two this run is.
#include "app/session.h"
#include "i18n/language.h"
#include "program/start_program.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <memory>

using namespace vesk;
using ui::WindowId;

// Lets WindowId serve as a column type in the data tables below.
Q_DECLARE_METATYPE(WindowId)

namespace {

bool english()
{
    // Any value other than "en", including an unset variable, makes this the Japanese run.
    return qgetenv("VESK_EXPECTED_LANGUAGE") == "en";
}

// Kana, kanji, Japanese punctuation and the full-width forms: what an English screen must
// not show. The ideographic space and the full-width digits, which some layouts use, read
// the same in English.
bool looksJapanese(const QString& text)
{
    // Static, so the pattern is compiled once. The first range starts at U+3001, just past the
    // ideographic space. The full-width ranges stop at U+FF0F and resume at U+FF1A, leaving out
    // U+FF10 to U+FF19, so "１２" passes while "、" matches.
    static const QRegularExpression japanese(QStringLiteral(
        "[\\x{3001}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ff0f}\\x{ff1a}-\\x{ffef}]"));
    return japanese.match(text).hasMatch();
}

// Named in both languages, or in its own.
bool meantToBeJapanese(const QString& text)
{
    // Only an exact match is excused: a longer text that merely contains one of these still counts
    // as Japanese.
    return text == QStringLiteral("言語 / Language") || text == QStringLiteral("日本語");
}

// Takes the title, then each action's text and tooltip, and recurses into each submenu, so menus
// nested to any depth are covered.
void addMenuTexts(const QMenu* menu, QStringList& texts)
{
    texts << menu->title();
    for (const QAction* action : menu->actions()) {
        texts << action->text() << action->toolTip();
        if (action->menu())
            addMenuTexts(action->menu(), texts);
    }
}

// Reads the horizontal header and its tooltip once per column, then each row's vertical header and
// every cell's display text and tooltip. Only top-level rows are visited, and a null model adds
// nothing.
void addModelTexts(const QAbstractItemModel* model, QStringList& texts)
{
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->headerData(c, Qt::Horizontal).toString()
              << model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
    for (int r = 0; r < model->rowCount(); ++r) {
        texts << model->headerData(r, Qt::Vertical).toString();
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            texts << index.data().toString() << index.data(Qt::ToolTipRole).toString();
        }
    }
}

// Every text a window can show: its title, its widgets' captions, tooltips and contents,
// its tables' headers and cells, its menus.
QStringList windowTexts(QWidget* window)
{
    QStringList texts{window->windowTitle(), window->toolTip()};
    // findChildren searches the whole tree, so widgets in nested layouts and tab pages count.
    // Every widget adds its tooltip, and then the else-if chain takes only the first class that
    // matches; a QPushButton's text comes through QAbstractButton.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            texts << box->title();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            texts << edit->placeholderText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            texts << plain->toPlainText();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            addModelTexts(combo->model(), texts);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            addModelTexts(view->model(), texts);
        else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        }
    }
    // The menu bar's own menus are its direct children. The search over the whole window below
    // finds them again, together with context menus and submenus, and japaneseAmong drops the
    // repeats.
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        for (const QMenu* menu : main->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            addMenuTexts(menu, texts);
    }
    for (const QMenu* menu : window->findChildren<QMenu*>())
        addMenuTexts(menu, texts);
    return texts;
}

// The one-line labels, buttons and option boxes of a window whose text does not fit them.
QStringList clippedTexts(const QWidget* window)
{
    QStringList clipped;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A hidden widget, or one not laid out yet with width 0, shows nothing that could be cut.
        if (!w->isVisibleTo(window) || w->width() <= 0)
            continue;
        QString text;
        int room = 0;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Wrapped text and rich text flow over several lines, so one line's width says nothing
            // about them; a "<" in the text is taken as markup too.
            if (label->wordWrap() || label->textFormat() == Qt::RichText ||
                label->text().contains(u'<'))
                continue;
            text = label->text();
            room = label->contentsRect().width() - 2 * label->margin() - label->indent();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            text = button->text();
            // A check box or radio button fits or not as a whole. If its size hint fits its width,
            // the room is unlimited and nothing is reported; otherwise room 0 reports every
            // non-empty line.
            room = button->sizeHint().width() <= button->width() ? INT_MAX : 0;
            // Push buttons are measured against their width less 4 instead, so a text that only
            // eats into the style's padding still passes.
            if (qobject_cast<const QPushButton*>(w))
                room = button->width() - 4; // the bevel; the style's padding may go
        } else {
            continue;
        }
        // The ampersand marks the mnemonic and is not drawn, so it must not count toward the
        // width.
        text.remove(u'&');
        // Each line of a multi-line caption is measured on its own in the widget's font, and
        // reported as the object name followed by the line in quotes.
        for (const QString& line : text.split(u'\n')) {
            if (w->fontMetrics().horizontalAdvance(line) > room)
                clipped << QStringLiteral("%1 \"%2\"").arg(w->objectName(), line);
        }
    }
    return clipped;
}

// Keeps the first occurrence of each Japanese text and skips the two meant to stay Japanese, so a
// failure lists each text once.
QStringList japaneseAmong(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts) {
        if (looksJapanese(text) && !meantToBeJapanese(text) && !found.contains(text))
            found << text;
    }
    return found;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestProgramLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both folders are checked before anything is written into them or pointed at them.
        QVERIFY(config_.isValid() && folder_.isValid());
        // The user's own choice, if any, must not decide this run.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        // Runs after the configuration folder is redirected, so anything the set-up reads from the
        // user's configuration comes from the empty config_, and the environment CMake gave this
        // run decides.
        vesk::program::SetUpApplication(*qApp);

        // The two files are written before the Session is made on folder_ and loaded, so the
        // windows have its content to show.
        QVERIFY(writeFile(folder_.filePath(QStringLiteral("veskini.qrl")),
                          "\"Alice\",\"Ben\",\"Chris\",\"Dana\",\"Emi\",\"\",\"50\",\"25000\","
                          "\"500\",\"250\",\"0\"\r\n"));
        QVERIFY(writeFile(folder_.filePath(QStringLiteral("veskten.qrl")),
                          "0,0,0,0,0,0,0\r\n"
                          "1,38000,27000,21000,14000,999,999\r\n"
                          "2,999,30500,24500,19000,26000,999\r\n"
                          "3,-2000,41000,33000,999,28000,999\r\n"));
        session_ = std::make_unique<Session>(folder_.path());
        session_->LoadSession();
        // The registry gets the loaded session and later hands out its windows by id, through show
        // and window.
        vesk::program::RegisterProgramWindows(windows_, *session_);
        // Each box is recorded as its title and then its text, two entries per box. Each is
        // answered No at once, so no box waits for a click, and questions such as undo are
        // declined.
        ui::SetBoxInterceptorForTesting([this](const ui::ShownBox& box) {
            boxes_ << box.title << box.text;
            return ui::BoxAnswer::No;
        });
    }

    void qtsOwnTextsFollow()
    {
        // What a message box's button and a file dialog say.
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        // translate with Qt's own contexts returns the text Qt itself puts on a message box button
        // and in a file dialog. This checks that Qt's translations were loaded for this run's
        // language.
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        if (english()) {
            QCOMPARE(cancel, QStringLiteral("Cancel"));
            QCOMPARE(lookIn, QStringLiteral("Look in:"));
        } else {
            QCOMPARE(cancel, QStringLiteral("キャンセル"));
            // Only the cancel text is compared exactly; for the file dialog's label it is enough
            // that it looks Japanese.
            QVERIFY2(looksJapanese(lookIn), qPrintable(lookIn));
        }
    }

    void windowsSpeakTheLanguage_data()
    {
        // The title column is used only by the Japanese run; the English run checks every text of
        // the window instead.
        QTest::addColumn<WindowId>("id");
        QTest::addColumn<QString>("japaneseTitle");
        QTest::newRow("main window") << WindowId::Main << QStringLiteral("ザ！ネモラ！Vesk！！");
        QTest::newRow("settings") << WindowId::Settings << QStringLiteral("初期設定");
        QTest::newRow("score entry") << WindowId::ScoreEntry << QStringLiteral("点数入力");
        QTest::newRow("seat draw") << WindowId::SeatDraw << QStringLiteral("場所決め");
        QTest::newRow("about") << WindowId::About << QStringLiteral("バージョン情報");
        QTest::newRow("score editor") << WindowId::Editor << QStringLiteral("点数エディタ");
        QTest::newRow("settle up") << WindowId::Settlement << QStringLiteral("精算");
        QTest::newRow("stats") << WindowId::Statistics << QStringLiteral("成績");
        QTest::newRow("chart") << WindowId::Chart << QStringLiteral("グラフ");
        QTest::newRow("past sessions") << WindowId::Archive << QStringLiteral("過去のセッション");
        QTest::newRow("house rules") << WindowId::Rules << QStringLiteral("ルール詳細");
        QTest::newRow("season") << WindowId::Season << QStringLiteral("通算成績");
    }

    void windowsSpeakTheLanguage()
    {
        QFETCH(WindowId, id);
        QFETCH(QString, japaneseTitle);
        // processEvents below lets queued events run before texts and sizes are read.
        QWidget* window = windows_.show(id);
        QVERIFY(window);
        QCoreApplication::processEvents();
        if (english()) {
            const QStringList japanese = japaneseAmong(windowTexts(window));
            QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(u'\n')));
            // An empty title would pass the check for Japanese above, so it is ruled out
            // separately.
            QVERIFY(!window->windowTitle().isEmpty());
        } else {
            QCOMPARE(window->windowTitle(), japaneseTitle);
        }
        // Hidden again, not destroyed: the same windows serve the later cases.
        window->hide();
    }

    // Every window within the smallest screen the program is used on, 1280 × 720 (which a
    // 2560 × 1440 screen at twice the scale is too), leaving room for a title bar and a
    // panel; and every one-line text of it whole.
    void windowsFitTheScreen_data() { windowsSpeakTheLanguage_data(); }
    void windowsFitTheScreen()
    {
        QFETCH(WindowId, id);
        QWidget* window = windows_.show(id);
        QVERIFY(window);
        QCoreApplication::processEvents();
        // Worked through: 720 − 30 leaves 690 for the window and its title bar, so with Decoration
        // 40 the window may be at most 650 high, while the width may use all 1280.
        constexpr int Decoration = 40; // title bar; the panel below the screen's 720
        QVERIFY2(window->width() <= 1280 && window->height() + Decoration <= 720 - 30,
                 qPrintable(QStringLiteral("%1 × %2").arg(window->width()).arg(window->height())));
        // The sizes measured here come after processEvents, so the layout has settled before
        // clipped texts are looked for.
        const QStringList clipped = clippedTexts(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        window->hide();
    }

    void menusSpeakTheLanguage()
    {
        auto* main = qobject_cast<QMainWindow*>(windows_.window(WindowId::Main));
        QVERIFY(main);
        QStringList titles;
        // The menu bar's actions carry the menu titles in order. The comparison is exact, so a
        // title that kept an ampersand mnemonic would fail it.
        for (const QAction* action : main->menuBar()->actions())
            titles << action->text();
        if (english())
            QCOMPARE(titles, QStringList({"File", "Game", "Totals", "Other"}));
        else
            QCOMPARE(titles, QStringList({"ファイル", "操作", "集計", "その他"}));
    }

    // その他 › 言語 / Language: the choice is saved at once, said in the status bar, and left
    // for the next start; the windows keep their texts meanwhile.
    void theLanguageChoiceWaitsForTheNextStart()
    {
        auto* main = qobject_cast<QMainWindow*>(windows_.window(WindowId::Main));
        QVERIFY(main);
        // Found by object name, so the test does not depend on where the menu sits or what it
        // says.
        auto* menu = main->findChild<QMenu*>(QStringLiteral("language"));
        QVERIFY(menu);
        // The title is bilingual, so it is the same in both runs.
        QCOMPARE(menu->title(), QStringLiteral("言語 / Language"));
        auto* system = menu->findChild<QAction*>(QStringLiteral("languageSystem"));
        auto* japanese = menu->findChild<QAction*>(QStringLiteral("languageJapanese"));
        auto* englishItem = menu->findChild<QAction*>(QStringLiteral("languageEnglish"));
        QVERIFY(system && japanese && englishItem);
        // System starts checked because config_ began empty and no earlier case of this run saved
        // a choice.
        QVERIFY(system->isChecked());

        const QString title = main->windowTitle();
        // The item picked is the language this run does not show, so a choice that took effect at
        // once would visibly change the window.
        QAction* other = english() ? japanese : englishItem;
        other->trigger();
        QCOMPARE(vesk::i18n::SavedLanguageChoice(), english()
                                                        ? vesk::i18n::LanguageChoice::Japanese
                                                        : vesk::i18n::LanguageChoice::English);
        QVERIFY(other->isChecked() && !system->isChecked());
        QVERIFY(!main->statusBar()->currentMessage().isEmpty());
        // An unchanged title shows the windows were not retranslated; the choice waits for the
        // next start.
        QCOMPARE(main->windowTitle(), title);

        // Going back to System leaves the saved choice as it was at the start of the case.
        system->trigger();
        QCOMPARE(vesk::i18n::SavedLanguageChoice(), vesk::i18n::LanguageChoice::System);
    }

    void boxesSpeakTheLanguage()
    {
        // QSKIP ends only this case and marks it skipped.
        if (!english())
            QSKIP("the Japanese boxes are the ones the window tests check");
        // Cleared, so boxes shown by earlier cases do not count.
        boxes_.clear();
        auto* main = windows_.window(WindowId::Main);
        // The interceptor answers this question No, so nothing is undone and the session stays as
        // loaded for the boxes that follow.
        main->findChild<QAction*>(QStringLiteral("undo"))->trigger(); // a question
        QWidget* entry = windows_.show(WindowId::ScoreEntry);
        // Only one score is filled in before Command1 is clicked, which is what makes the sum
        // wrong.
        entry->findChild<QLineEdit*>(QStringLiteral("Text1(1)"))->setText(QStringLiteral("1"));
        entry->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click(); // a wrong sum
        QWidget* settings = windows_.show(WindowId::Settings);
        auto* help = settings->findChild<QLabel*>(QStringLiteral("Label6"));
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton); // the tie rule's explanation
        // Three boxes, each recorded as a title and a text, make six entries.
        QCOMPARE(boxes_.size(), 6);
        const QStringList japanese = japaneseAmong(boxes_);
        QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(u'\n')));
    }

    void cleanupTestCase()
    {
        // The windows view the session, so they go first.
        QList<QPointer<QWidget>> windows;
        // Only parentless top-level widgets are collected; their child widgets go with them.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->parent())
                windows.append(widget);
        }
        // A window may be destroyed along with another one. QPointer turns its entry null, and
        // deleting null does nothing.
        for (const QPointer<QWidget>& widget : windows)
            delete widget.data();
    }

private:
    QTemporaryDir config_;
    QTemporaryDir folder_;
    // Members are destroyed in reverse order of declaration, so windows_ goes before session_, and
    // the windows themselves are already gone after cleanupTestCase.
    std::unique_ptr<Session> session_;
    ui::WindowRegistry windows_;
    // Filled by the box interceptor, with a title and then a text for each box.
    QStringList boxes_;
};

QTEST_MAIN(TestProgramLanguage)
#include "tst_program_language.moc"
