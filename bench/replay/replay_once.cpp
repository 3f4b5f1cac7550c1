// Builds the night of one session folder and prints a checksum of its balances: the
// program's replay as a process of its own, to be measured beside the floor program
// (vesk-floor) under callgrind. bench/replay/marginal.sh does both.
#include "app/night.h"
#include "app/read_night.h"
#include "store/session_store.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const vesk::SessionStore store(QString::fromLocal8Bit(argv[1]));
    const vesk::Night night = vesk::ReadNight(store);
    long long sum = 0;
    for (int p = 1; p <= vesk::PlayerCount; ++p)
        sum += night.balance(p).value_or(0);
    std::printf("%d %lld\n", night.hanchanCount(), sum);
    return 0;
}
