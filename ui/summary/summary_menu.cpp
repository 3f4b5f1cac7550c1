#include "summary_menu.h"

#include "archive_windows.h"
#include "export_actions.h"
#include "summary_hub.h"
#include "summary_windows.h"
#include "ui/common/window_registry.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace vesk::ui {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("vesk", text);
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

} // namespace

void RegisterSummaryWindows(WindowRegistry& windows, Session& session)
{
    SummaryHub& hub = SummaryHub::of(session);
    windows.registerFactory(WindowId::Settlement, [&hub] { return new SettlementWindow(hub); });
    windows.registerFactory(WindowId::Statistics, [&hub] { return new StatisticsWindow(hub); });
    windows.registerFactory(WindowId::Chart, [&hub] { return new ChartWindow(hub); });
    windows.registerFactory(WindowId::Archive,
                            [&hub, &windows] { return new ArchiveWindow(hub, windows); });
    windows.registerFactory(WindowId::ArchiveViewer, [] { return new ArchiveViewer; });
}

QMenu* AddSummaryMenu(QMenuBar* bar, WindowRegistry& windows, Session& session)
{
    SummaryHub& hub = SummaryHub::of(session);
    auto* menu = new QMenu(tr("集計"), bar);
    menu->setObjectName(QStringLiteral("total"));

    QWidget* owner = bar->window();
    auto show = [&windows](WindowId id) { return [&windows, id] { windows.show(id); }; };
    QObject::connect(MenuItem(menu, "settle", tr("精算")), &QAction::triggered, menu,
                     show(WindowId::Settlement));
    QObject::connect(MenuItem(menu, "stats", tr("成績")), &QAction::triggered, menu,
                     show(WindowId::Statistics));
    QObject::connect(MenuItem(menu, "graph", tr("グラフ")), &QAction::triggered, menu,
                     show(WindowId::Chart));

    QMenu* exports = menu->addMenu(tr("書き出し"));
    exports->setObjectName(QStringLiteral("export"));
    QObject::connect(MenuItem(exports, "copytable", tr("表をコピー")), &QAction::triggered, menu,
                     [&hub, owner] { CopyScoreboardText(hub, owner); });
    QObject::connect(MenuItem(exports, "savecsv", tr("CSV で保存...")), &QAction::triggered, menu,
                     [&hub, owner] { SaveScoreboardCsv(hub, owner); });
    QObject::connect(MenuItem(exports, "savetable", tr("得点表を画像で保存...")),
                     &QAction::triggered, menu, [&hub, owner] { SaveScoreboardImage(hub, owner); });
    QObject::connect(MenuItem(exports, "savegraph", tr("グラフを画像で保存...")),
                     &QAction::triggered, menu, [&hub, owner] { SaveChartImage(hub, owner); });

    menu->addSeparator();
    QObject::connect(MenuItem(menu, "archive", tr("過去のセッション")), &QAction::triggered, menu,
                     show(WindowId::Archive));

    // Right after "操作": before whatever follows it on the bar.
    QAction* before = nullptr;
    const QList<QAction*> actions = bar->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QMenu* m = actions[i]->menu();
        if (m && m->objectName() == QLatin1String("opelate")) {
            before = i + 1 < actions.size() ? actions[i + 1] : nullptr;
            break;
        }
    }
    bar->insertMenu(before, menu);
    return menu;
}

} // namespace vesk::ui
