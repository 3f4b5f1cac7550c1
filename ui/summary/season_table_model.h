#pragma once

#include "app/season.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace vesk::ui {

// A night's date as the season's tables and chart show it: yyyy/MM/dd.
QString SeasonDateText(const QDateTime& time);

// The text with its digits 1–9 read as 0: in a font whose digits are of one width, texts
// that differ only in their digits are of one width.
QString DigitsAsZero(QString text);

// The season's two tables as models: texts as shown, under SortRole the number behind
// each (so that sorting orders ¥10000 above ¥9000), under ExportRole the plain text a
// spreadsheet reads (numbers without the yen sign).
class SeasonTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int ExportRole = Qt::UserRole + 1;

    enum class Kind { Players, Nights };
    // Players: one row per player. Nights: one row per night, one column per player.
    enum PlayerColumn {
        Name,
        Nights,
        Hanchans,
        Balance,
        Chips,
        Fee,
        Total,
        AverageYen,
        AveragePlace,
        First,
        Second,
        Third,
        Fourth,
        FirstRate,
        SecondRate,
        ThirdRate,
        FourthRate,
        Best,
        Worst,
        PlayerColumnCount
    };
    enum NightColumn { Date, NightHanchans, FirstPlayer };

    explicit SeasonTableModel(Kind kind, QObject* parent = nullptr);

    void setSeason(std::shared_ptr<const Season> season);

    // The column's display texts with the digits 1–9 read as 0, one for each shape of
    // text: every other text of the column differs from one of them only in its digits.
    QStringList columnShapes(int column) const;
    // The number a cell sorts by, as SortRole gives it, where that is a whole number;
    // nothing elsewhere.
    std::optional<qint64> sortNumber(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant playerData(int row, int column, int role) const;
    QVariant nightData(int row, int column, int role) const;

    Kind kind_;
    std::shared_ptr<const Season> season_;
    // Each night's time as the date column sorts it, worked out once per season: the
    // conversion of a local time asks the system's time zone every time, so the nights'
    // order stands for their times where it can.
    std::vector<qint64> nightTimes_;
};

} // namespace vesk::ui
