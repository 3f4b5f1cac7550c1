#pragma once

// The main window's two tables as tests read them: Qt models over a session or a night,
// each watched by QAbstractItemModelTester while it lives, read in the coordinates of the
// grid they show: row 0 the headings across the top, column 0 the headings down the side.
#include "app/night.h"
#include "app/session.h"
#include "ui/common/money_table_model.h"
#include "ui/common/score_table_model.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QStringList>
#include <memory>

namespace vesk::test {

class GridReader {
public:
    explicit GridReader(const QAbstractItemModel& model) : model_(model) {}

    int rowCount() const { return model_.rowCount() + 1; }
    int columnCount() const { return model_.columnCount() + 1; }

    QVariant value(int row, int column, int role) const
    {
        if (row == 0 && column == 0)
            return {};
        if (row == 0)
            return model_.headerData(column - 1, Qt::Horizontal, role);
        if (column == 0)
            return model_.headerData(row - 1, Qt::Vertical, role);
        return model_.index(row - 1, column - 1).data(role);
    }
    QString text(int row, int column) const
    {
        return value(row, column, Qt::DisplayRole).toString();
    }
    Qt::Alignment alignment(int row, int column) const
    {
        return value(row, column, Qt::TextAlignmentRole).value<Qt::Alignment>();
    }
    bool red(int row, int column) const
    {
        return value(row, column, Qt::ForegroundRole).value<QColor>() == QColor(255, 0, 0);
    }

    // Every heading and cell as text, alignment and colour, led by the column count.
    QStringList dump() const
    {
        QStringList out{QString::number(columnCount())};
        for (int c = 0; c < columnCount(); ++c) {
            for (int r = 0; r < rowCount(); ++r) {
                out << QStringLiteral("(%1,%2) '%3' a%4 %5")
                           .arg(r)
                           .arg(c)
                           .arg(text(r, c))
                           .arg(int(alignment(r, c)))
                           .arg(red(r, c) ? u"red" : u"black");
            }
        }
        return out;
    }

private:
    const QAbstractItemModel& model_;
};

// Both tables over a session (following it) or a night.
struct Tables {
    template <class Source>
    explicit Tables(const Source& source)
        : scoreModel(std::make_unique<ui::ScoreTableModel>(source, QFont())),
          moneyModel(std::make_unique<ui::MoneyTableModel>(source, QFont())),
          scoreTester(scoreModel.get(), QAbstractItemModelTester::FailureReportingMode::QtTest),
          moneyTester(moneyModel.get(), QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
    }
    GridReader scores() const { return GridReader(*scoreModel); }
    GridReader money() const { return GridReader(*moneyModel); }

    std::unique_ptr<ui::ScoreTableModel> scoreModel;
    std::unique_ptr<ui::MoneyTableModel> moneyModel;
    QAbstractItemModelTester scoreTester;
    QAbstractItemModelTester moneyTester;
};

} // namespace vesk::test
