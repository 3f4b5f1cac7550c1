/*
 * Connects the "集計" windows and commands to the rest of the program. RegisterSummaryWindows gives
 * the WindowRegistry one factory per window, and every factory hands over the session's shared
 * SummaryHub. AddSummaryMenu builds the menu whose items either ask the registry to show a window
 * or run an export command directly. The windows are registered first so that the menu's show
 * calls have factories to build them.
 */
#include "summary_menu.h"

#include "archive_windows.h"
#include "export_actions.h"
#include "season_window.h"
#include "summary_hub.h"
#include "summary_windows.h"
#include "ui/common/look.h"
#include "ui/common/window_registry.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace vesk::ui {

namespace {

} // namespace

// Each factory captures the hub by reference; the hub lives as long as the session. The archive
// window also captures the registry, and the archive viewer needs neither.
void RegisterSummaryWindows(WindowRegistry& windows, Session& session)
{
    SummaryHub& hub = SummaryHub::of(session);
    windows.registerFactory(WindowId::Settlement, [&hub] { return new SettlementWindow(hub); });
    windows.registerFactory(WindowId::Statistics, [&hub] { return new StatisticsWindow(hub); });
    windows.registerFactory(WindowId::Chart, [&hub] { return new ChartWindow(hub); });
    windows.registerFactory(WindowId::Archive,
                            [&hub, &windows] { return new ArchiveWindow(hub, windows); });
    windows.registerFactory(WindowId::ArchiveViewer, [] { return new ArchiveViewer; });
    windows.registerFactory(WindowId::Season, [&hub] { return new SeasonWindow(hub); });
}

QMenu* AddSummaryMenu(QMenuBar* bar, WindowRegistry& windows, Session& session)
{
    SummaryHub& hub = SummaryHub::of(session);
    // Texts are translated under the context "vesk::ui::SummaryMenu". The object names let menus
    // be found by name, as done below for "opelate".
    auto* menu = new QMenu(QCoreApplication::translate("vesk::ui::SummaryMenu", "集計"), bar);
    menu->setObjectName(QStringLiteral("total"));

    // The bar's top-level window is passed to every export command.
    QWidget* owner = bar->window();
    // Builds one slot per window id. It captures the registry by reference, so the registry must
    // outlive the menu. Using the menu as each connection's context drops the connections when the
    // menu is deleted.
    auto show = [&windows](WindowId id) { return [&windows, id] { windows.show(id); }; };
    QObject::connect(
        AddMenuItem(menu, "settle", QCoreApplication::translate("vesk::ui::SummaryMenu", "精算")),
        &QAction::triggered, menu, show(WindowId::Settlement));
    QObject::connect(
        AddMenuItem(menu, "stats", QCoreApplication::translate("vesk::ui::SummaryMenu", "成績")),
        &QAction::triggered, menu, show(WindowId::Statistics));
    QObject::connect(
        AddMenuItem(menu, "graph", QCoreApplication::translate("vesk::ui::SummaryMenu", "グラフ")),
        &QAction::triggered, menu, show(WindowId::Chart));

    QMenu* exports =
        menu->addMenu(QCoreApplication::translate("vesk::ui::SummaryMenu", "書き出し"));
    exports->setObjectName(QStringLiteral("export"));
    QObject::connect(
        AddMenuItem(exports, "copytable",
                    QCoreApplication::translate("vesk::ui::SummaryMenu", "表をコピー")),
        &QAction::triggered, menu, [&hub, owner] { CopyScoreboardText(hub, owner); });
    QObject::connect(
        AddMenuItem(exports, "savecsv",
                    QCoreApplication::translate("vesk::ui::SummaryMenu", "CSV で保存...")),
        &QAction::triggered, menu, [&hub, owner] { SaveScoreboardCsv(hub, owner); });
    // The same CSV export in the Excel flavour, to match the item's text.
    QObject::connect(
        AddMenuItem(exports, "saveexcelcsv",
                    QCoreApplication::translate("vesk::ui::SummaryMenu",
                                                "Excel 用（BOM 付き UTF-8）の CSV で保存...")),
        &QAction::triggered, menu,
        [&hub, owner] { SaveScoreboardCsv(hub, owner, CsvFlavour::Excel); });
    QObject::connect(
        AddMenuItem(exports, "savetable",
                    QCoreApplication::translate("vesk::ui::SummaryMenu", "得点表を画像で保存...")),
        &QAction::triggered, menu, [&hub, owner] { SaveScoreboardImage(hub, owner); });
    QObject::connect(
        AddMenuItem(exports, "savegraph",
                    QCoreApplication::translate("vesk::ui::SummaryMenu", "グラフを画像で保存...")),
        &QAction::triggered, menu, [&hub, owner] { SaveChartImage(hub, owner); });

    menu->addSeparator();
    QObject::connect(
        AddMenuItem(menu, "archive",
                    QCoreApplication::translate("vesk::ui::SummaryMenu", "過去のセッション")),
        &QAction::triggered, menu, show(WindowId::Archive));
    QObject::connect(AddMenuItem(menu, "season",
                                 QCoreApplication::translate("vesk::ui::SummaryMenu", "通算成績")),
                     &QAction::triggered, menu, show(WindowId::Season));

    // Right after "操作": before whatever follows it on the bar.
    QAction* before = nullptr;
    // Looks for the menu named "opelate" and takes the action after it as the insertion point.
    // When that menu is last, or absent, before stays null and insertMenu appends at the end.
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
