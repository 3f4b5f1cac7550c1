#pragma once
// A running session on a temporary folder with every window registered as the program
// registers them, error boxes captured and the restart observed instead of performed; plus
// what the sweeps compare: the bytes of every file in the folder, the cells of both tables,
// and a fresh start from the files.
#include "../table_view.h"
#include "app/session.h"
#include "core/number_text.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace sweep {

using namespace vesk;
using namespace vesk::ui;

inline SessionSettings SixPlayers()
{
    SessionSettings s;
    s.names = {QStringLiteral("東"), QStringLiteral("南"), QStringLiteral("西"),
               QStringLiteral("北"), QStringLiteral("白"), QStringLiteral("發")};
    return s;
}

inline QList<HanchanRecord> TwoHanchans()
{
    return {HanchanRecord{},
            HanchanRecord{1, {40000, 30000, 20000, 10000, AbsentScore, AbsentScore}},
            HanchanRecord{2, {AbsentScore, 35000, 25000, AbsentScore, 25000, 15000}}};
}

// Every file under a folder (subfolders included) with its bytes; a folder standing where
// a file should be shows as "<folder>".
inline QMap<QString, QByteArray> FolderContent(const QString& folder)
{
    QMap<QString, QByteArray> content;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            content.insert(name, "<folder>");
            continue;
        }
        QFile file(path);
        content.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return content;
}

// Both tables as text, cell by cell. A score cell is compared by its number, since the
// cell of a hanchan just entered shows the text as typed ("+100", "016800").
inline QStringList TableCells(Session& session)
{
    QStringList cells;
    const test::Tables tables(session);
    const test::GridReader scores = tables.scores();
    for (int column = 0; column < scores.columnCount(); ++column) {
        for (int row = 0; row < scores.rowCount(); ++row) {
            const QString text = scores.text(row, column);
            const auto number = row > 0 && column > 0 ? ParseWholeNumber(text) : std::nullopt;
            cells << (number ? QString::number(*number) : text);
        }
    }
    const test::GridReader money = tables.money();
    for (int column = 0; column < money.columnCount(); ++column)
        for (int row = 0; row < money.rowCount(); ++row)
            cells << money.text(row, column);
    return cells;
}

// The tables a fresh start from the folder's files shows.
inline QStringList TablesFromFiles(const QString& folder)
{
    Session fresh(folder);
    fresh.LoadSession();
    return TableCells(fresh);
}

class Harness {
public:
    // The session lives in `folder`, or in a temporary folder of its own.
    explicit Harness(const QString& folder = QString())
        : folder_(folder.isEmpty() ? dir.path() : folder)
    {
        QVERIFY(dir.isValid());
        SessionStore store(folder_);
        store.WriteSettings(SixPlayers());
        store.RewriteScoreFile(TwoHanchans());
        session = std::make_unique<Session>(folder_);
        session->LoadSession();
        session->setProgramFile(QDir(folder_).filePath(QStringLiteral("vesk")));
        session->setLauncher([this](const QString& program, const QStringList&, const QString&) {
            launched << program;
            return true;
        });
        session->setTerminator([] {});
        RegisterMainWindow(windows, *session);
        RegisterSettingsDialog(windows, *session);
        RegisterScoreEntryDialog(windows, *session);
        RegisterScoreEditor(windows, *session);
        RegisterSeatDraw(windows, *session);
        previousInterceptor =
            SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes << box; });
        windows.show(WindowId::Main);
    }
    ~Harness()
    {
        SetBoxInterceptorForTesting(previousInterceptor);
        for (WindowId id : {WindowId::ScoreEntry, WindowId::Editor, WindowId::Settings,
                            WindowId::SeatDraw, WindowId::Main})
            delete windows.existing(id);
    }

    const QString& folder() const { return folder_; }

    QWidget* open(WindowId id)
    {
        QWidget* window = windows.show(id);
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("window %s not exposed", qPrintable(window->objectName()));
        return window;
    }

    static QLineEdit* edit(QWidget* window, const QString& name)
    {
        if (auto* combo = window->findChild<QComboBox*>(name))
            return combo->lineEdit();
        auto* found = window->findChild<QLineEdit*>(name);
        if (!found)
            qFatal("no field %s in %s", qPrintable(name), qPrintable(window->objectName()));
        return found;
    }

    // As a user would enter it: ASCII on the keyboard, anything else committed by the input
    // method; a tab or a line break cannot be typed into a line edit, only pasted.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        if (text.contains(u'\t') || text.contains(u'\n')) {
            edit->insert(text);
            return;
        }
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x7F && c.unicode() >= 0x20;
        if (ascii) {
            QTest::keyClicks(edit, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    }

    static void click(QWidget* window, const QString& button)
    {
        auto* found = window->findChild<QPushButton*>(button);
        if (!found)
            qFatal("no button %s in %s", qPrintable(button), qPrintable(window->objectName()));
        QTest::mouseClick(found, Qt::LeftButton);
    }

    QTemporaryDir dir;
    QString folder_;
    std::unique_ptr<Session> session;
    WindowRegistry windows;
    QList<ShownBox> boxes;
    QStringList launched;
    BoxInterceptor previousInterceptor;
};

} // namespace sweep
