// Opens a session as start-up does and, with --record, records one hanchan into it: run
// under callgrind with and without --record, the difference is what recording costs
// (reading the file for the next number, settling onto a trial of the night, writing the
// file, and the cells the tables repaint). bench/replay/record.sh does both.
#include "app/session.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    vesk::Session session(args[1]);
    session.LoadSession();
    if (args.contains(QStringLiteral("--record"))) {
        const vesk::Scores scores{40000, 30000, 20000, 10000, vesk::AbsentScore, vesk::AbsentScore};
        session.RecordHanchan(scores, {});
    }
    std::printf("%d\n", session.night().hanchanCount());
    return 0;
}
