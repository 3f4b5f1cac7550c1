/*
 * The export commands ask for a path through the hub's chooser, turn the night into bytes
 * (tab-separated text for the clipboard, CSV bytes, or a PNG image) and hand them to SaveExport,
 * turning a StoreError into an error box over the parent. Images are encoded in memory first, so a
 * failed encoding shows its own message and nothing reaches the disk. The public functions only
 * forward to the helpers here, so the other windows get the same path suggestion and error
 * handling.
 */
#include "export_actions.h"

#include "app/export_file.h"
#include "app/night_export.h"
#include "app/night_summary.h"
#include "balance_chart.h"
#include "scoreboard_image.h"
#include "summary_hub.h"
#include "ui/common/error_box.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace vesk::ui {

namespace {

QString title()
{
    return QCoreApplication::translate("vesk::ui::Export", "ザ！ネモラ！Vesk！！");
}

// The chosen path, with the suffix added when the user left it out; empty on cancel.
QString choosePath(SummaryHub& hub, QWidget* parent, const QString& caption, const QString& what,
                   const QString& suffix, const QString& filter)
{
    // For example "-chart" and "png" suggest "vesk-<yyyyMMdd>-chart.png"; the CSV command passes
    // an empty `what`, giving "vesk-<yyyyMMdd>.csv".
    const QString suggested =
        QStringLiteral("vesk-%1%2.%3")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), what, suffix);
    QString path = hub.saveChooser()(parent, caption, suggested, filter);
    // The suffix is added only when the name has none: "night" becomes "night.csv", while
    // "night.txt" is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

bool writeFile(QWidget* parent, const QString& path, const QByteArray& bytes)
{
    // SaveExport reports failure by throwing StoreError; its detail goes into the box, and the
    // caller sees only false.
    try {
        SaveExport(path, bytes);
        return true;
    } catch (const StoreError& error) {
        ShowErrorBox(
            parent, title(),
            QCoreApplication::translate("vesk::ui::Export", "「%1」に書き出せませんでした。")
                .arg(QDir::toNativeSeparators(path)),
            error.detail());
        return false;
    }
}

bool saveImage(QWidget* parent, const QString& path, const QImage& image)
{
    QByteArray bytes;
    // The PNG is built whole in this buffer before anything is written.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        ShowErrorBox(
            parent, title(),
            QCoreApplication::translate("vesk::ui::Export", "「%1」に書き出せませんでした。")
                .arg(QDir::toNativeSeparators(path)),
            QCoreApplication::translate("vesk::ui::Export", "画像を作れませんでした。"));
        return false;
    }
    return writeFile(parent, path, bytes);
}

} // namespace

QString ChooseExportPath(SummaryHub& hub, QWidget* parent, const QString& caption,
                         const QString& what, const QString& suffix, const QString& filter)
{
    return choosePath(hub, parent, caption, what, suffix, filter);
}

bool WriteExportFile(QWidget* parent, const QString& path, const QByteArray& bytes)
{
    return writeFile(parent, path, bytes);
}

bool SaveExportImage(QWidget* parent, const QString& path, const QImage& image)
{
    return saveImage(parent, path, image);
}

// The parent goes unused: a clipboard copy has no failure path here, so this always returns true.
bool CopyScoreboardText(SummaryHub& hub, QWidget*)
{
    QGuiApplication::clipboard()->setText(ScoreboardTsv(hub.night()));
    return true;
}

bool SaveScoreboardCsv(SummaryHub& hub, QWidget* parent, CsvFlavour flavour)
{
    const Night& night = hub.night();
    const QString caption =
        flavour == CsvFlavour::Excel
            ? QCoreApplication::translate("vesk::ui::Export", "Excel 用 CSV で保存")
            : QCoreApplication::translate("vesk::ui::Export", "CSV で保存");
    const QString path =
        choosePath(hub, parent, caption, QString(), QStringLiteral("csv"),
                   QCoreApplication::translate("vesk::ui::Export", "CSV ファイル (*.csv)"));
    // On cancel the empty path stops here, with no write and no error box.
    return !path.isEmpty() && writeFile(parent, path, ScoreboardCsvBytes(night, flavour));
}

bool SaveScoreboardImage(SummaryHub& hub, QWidget* parent)
{
    const Night& night = hub.night();
    const QString path = choosePath(
        hub, parent, QCoreApplication::translate("vesk::ui::Export", "得点表を画像で保存"),
        QStringLiteral("-table"), QStringLiteral("png"),
        QCoreApplication::translate("vesk::ui::Export", "PNG 画像 (*.png)"));
    return !path.isEmpty() && saveImage(parent, path, RenderScoreboard(night));
}

bool SaveChartImage(SummaryHub& hub, QWidget* parent)
{
    const Night& night = hub.night();
    const QString path = choosePath(
        hub, parent, QCoreApplication::translate("vesk::ui::Export", "グラフを画像で保存"),
        QStringLiteral("-chart"), QStringLiteral("png"),
        QCoreApplication::translate("vesk::ui::Export", "PNG 画像 (*.png)"));
    if (path.isEmpty())
        return false;
    // An unshown chart, rendered at a fixed 1200×700 at ratio 1, whatever size any on-screen chart
    // has; it is built only once a path has been chosen.
    BalanceChart chart;
    chart.setSeries(BalanceChartSeries(night));
    return saveImage(parent, path, chart.render(QSize(1200, 700)));
}

} // namespace vesk::ui
