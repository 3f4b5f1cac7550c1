#pragma once

#include "grid_view.h"

#include <QAbstractTableModel>
#include <QFont>

namespace vesk {
class Night;
class Session;
} // namespace vesk

namespace vesk::ui {

// The main window's money table as Qt's own model over a night: the names across the top,
// "金額" down the side, and one row of running totals, each "¥" + total, right-aligned, red
// below 0, empty before the player's first hanchan. The totals are the night's own; the
// table keeps no copy of money.
class MoneyTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Over the session's night, following it as it changes.
    MoneyTableModel(const Session& session, const QFont& tableFont, QObject* parent = nullptr);
    // Over a night that does not change (an archived one).
    MoneyTableModel(const Night& night, const QFont& tableFont, QObject* parent = nullptr);

    GridLayout layout() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void onNightReplaced();
    void onHanchanAppended();

    const Night& night_;
    QFont tableFont_;
    QFont totalFont_; // the totals stand out at 10 points
};

} // namespace vesk::ui
