#include "scoreboard_image.h"

#include "app/night.h"
#include "app/night_export.h"
#include "app/settle_up.h"
#include "formats/yen_text.h"
#include "ui/common/look.h"

#include <QCoreApplication>
#include <QPainter>

namespace vesk::ui {

namespace {

constexpr int Margin = 16;
constexpr int BlockColumns = 20;
constexpr int Padding = 8;
const QColor HeaderFill(0xEC, 0xEC, 0xEC);
const QColor Lines(0xC0, 0xC0, 0xC0);

QString scoreText(const HanchanRecord& record, int player)
{
    const qint32 score = record.scores[std::size_t(player - 1)];
    return HanchanRecord::isPresent(score) ? QString::number(score) : QString();
}

struct Cell {
    QString text;
    bool header = false;
    bool red = false;
};

// Draws one table (rows of cells, the first row and column as headers) at `top`;
// returns its height.
int drawTable(QPainter& painter, int top, const QList<QList<Cell>>& rows, int nameWidth,
              int columnWidth, int rowHeight)
{
    for (int r = 0; r < rows.size(); ++r) {
        int x = Margin;
        for (int c = 0; c < rows[r].size(); ++c) {
            const int w = c == 0 ? nameWidth : columnWidth;
            const QRect box(x, top + r * rowHeight, w, rowHeight);
            const Cell& cell = rows[r][c];
            painter.fillRect(box, cell.header ? HeaderFill : Qt::white);
            painter.setPen(Lines);
            painter.drawRect(box);
            painter.setPen(cell.red ? NegativeYenColour() : QColor(Qt::black));
            const Qt::Alignment align =
                cell.header ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
            painter.drawText(box.adjusted(Padding, 0, -Padding, 0), align, cell.text);
            x += w;
        }
    }
    return int(rows.size()) * rowHeight;
}

} // namespace

QImage RenderScoreboard(const Night& night)
{
    const QFont font = UiFont(11);
    const QFont titleFont = UiFont(13, true);
    const QFontMetrics fm(font);
    const QFontMetrics titleMetrics(titleFont);

    QList<int> players;
    for (int p = 1; p <= PlayerCount; ++p) {
        if (night.takesPart(p))
            players.append(p);
    }
    const int count = night.hanchanCount();
    const int first = std::max(0, count - ScoreboardImageMaxHanchans);

    // Column widths from the widest text they hold.
    int nameWidth =
        fm.horizontalAdvance(QCoreApplication::translate("vesk::ui::ScoreboardImage", "金額"));
    for (const int p : players)
        nameWidth = std::max(nameWidth, fm.horizontalAdvance(night.displayName(p)));
    nameWidth += 2 * Padding;
    int columnWidth = fm.horizontalAdvance(QStringLiteral("-00000"));
    for (const int p : players) {
        if (const auto total = night.balance(p))
            columnWidth = std::max(columnWidth, fm.horizontalAdvance(YenText(*total)));
        columnWidth = std::max(columnWidth, fm.horizontalAdvance(night.displayName(p)));
    }
    for (int h = first; h < count; ++h) {
        columnWidth =
            std::max(columnWidth, fm.horizontalAdvance(HanchanHeading(night.hanchan(h).number)));
        for (const int p : players)
            columnWidth =
                std::max(columnWidth, fm.horizontalAdvance(scoreText(night.hanchan(h), p)));
    }
    columnWidth += 2 * Padding;
    const int rowHeight = fm.height() + 10;

    // The balances: names across, one row of totals.
    QList<QList<Cell>> money(2);
    money[0].append({QString(), true});
    money[1].append({QCoreApplication::translate("vesk::ui::ScoreboardImage", "金額"), true});
    for (const int p : players) {
        money[0].append({night.displayName(p), true});
        const auto total = night.balance(p);
        money[1].append({total ? YenText(*total) : QString(), false, total && *total < 0});
    }

    // The scores, in blocks.
    QList<QList<QList<Cell>>> blocks;
    for (int start = first; start < count; start += BlockColumns) {
        QList<QList<Cell>> block(players.size() + 1);
        block[0].append({QString(), true});
        for (int i = 0; i < players.size(); ++i)
            block[i + 1].append({night.displayName(players[i]), true});
        for (int h = start; h < std::min(count, start + BlockColumns); ++h) {
            const int column = night.hanchan(h).number;
            block[0].append({HanchanHeading(column), true});
            for (int i = 0; i < players.size(); ++i) {
                const QString text = scoreText(night.hanchan(h), players[i]);
                block[i + 1].append({text, false, text.startsWith(QLatin1Char('-'))});
            }
        }
        blocks.append(block);
    }

    const QString title = QCoreApplication::translate("vesk::ui::ScoreboardImage", "収支");
    const QString scoresTitle =
        first > 0
            ? QCoreApplication::translate("vesk::ui::ScoreboardImage", "点数（最新の %1 半荘）")
                  .arg(count - first)
            : QCoreApplication::translate("vesk::ui::ScoreboardImage", "点数");
    const int moneyWidth = nameWidth + int(players.size()) * columnWidth;
    const int blockWidth = nameWidth + std::min(BlockColumns, count - first) * columnWidth;
    const int width = 2 * Margin + std::max({moneyWidth, blockWidth,
                                             titleMetrics.horizontalAdvance(scoresTitle)});
    const int titleHeight = titleMetrics.height() + 8;
    int height = Margin + titleHeight + 2 * rowHeight + Margin;
    if (!blocks.isEmpty())
        height +=
            titleHeight + int(blocks.size()) * ((int(players.size()) + 1) * rowHeight + Margin);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);

    int y = Margin;
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRect(Margin, y, width - 2 * Margin, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    y += titleHeight;
    painter.setFont(font);
    y += drawTable(painter, y, money, nameWidth, columnWidth, rowHeight) + Margin;
    if (!blocks.isEmpty()) {
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(Margin, y, width - 2 * Margin, titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, scoresTitle);
        y += titleHeight;
        painter.setFont(font);
        for (const QList<QList<Cell>>& block : blocks)
            y += drawTable(painter, y, block, nameWidth, columnWidth, rowHeight) + Margin;
    }
    return image;
}

} // namespace vesk::ui
