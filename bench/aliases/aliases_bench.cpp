// How long aliases.ini takes to read and resolve when one player was renamed thousands of
// times in a row: the file is parsed (with its check for circles) and every old name
// resolved to the name its chain ends at, the two steps the season takes. Prints the
// milliseconds of each step, the best of three runs, per chain length.
//
//   vesk-aliases-bench [links …]     (default 10000 40000 70000; 70000 is under the 1 MiB cap)
#include "formats/season_aliases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

using namespace vesk;

namespace {

QByteArray chainFile(int links)
{
    QByteArray bytes = "[aliases]\r\n";
    for (int i = 0; i < links; ++i)
        bytes += "p" + QByteArray::number(i) + "=p" + QByteArray::number(i + 1) + "\r\n";
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> lengths;
    for (const QString& argument : app.arguments().mid(1))
        lengths.append(argument.toInt());
    if (lengths.isEmpty())
        lengths = {10000, 40000, 70000};

    std::printf("%8s %10s %10s %10s\n", "links", "bytes", "parse ms", "resolve ms");
    for (const int links : lengths) {
        const QByteArray bytes = chainFile(links);
        qint64 parse = std::numeric_limits<qint64>::max();
        qint64 resolve = parse;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            const PlayerAliases aliases = ParseAliases(bytes, QStringLiteral("aliases.ini"));
            parse = std::min(parse, timer.elapsed());
            timer.restart();
            const QHash<QString, QString> resolved = ResolveAliases(aliases);
            resolve = std::min(resolve, timer.elapsed());
            const QString last = QStringLiteral("p%1").arg(links);
            if (resolved.size() != links || resolved.value(QStringLiteral("p0")) != last) {
                std::fprintf(stderr, "wrong resolution for %d links\n", links);
                return 1;
            }
        }
        std::printf("%8d %10lld %10lld %10lld\n", links, qint64(bytes.size()), parse, resolve);
    }
    return 0;
}
