// Replay of a whole score file (what start-up does) beside its floor: reading the same file
// and splitting it into lines and integers, with nothing else. Settle measures the
// settlement alone over the same hanchans, the part of the replay that runs once per line.
#include "session_files.h"
#include "settlement/scoreboard.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace vesk;

namespace {

const QString& folderFor(int hanchans)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[hanchans];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        bench::WriteSession(dir->path(), hanchans);
    }
    static QString path;
    path = dir->path();
    return path;
}

void Floor(benchmark::State& state)
{
    const SessionStore store(folderFor(int(state.range(0))));
    for (auto _ : state) {
        QFile file(store.scoreFilePath());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        qint64 checksum = 0;
        for (const QByteArray& line : bytes.split('\n')) {
            for (const QByteArray& field : line.trimmed().split(','))
                checksum += field.toInt();
        }
        benchmark::DoNotOptimize(checksum);
    }
    state.SetComplexityN(state.range(0));
}

void Replay(benchmark::State& state)
{
    const SessionStore store(folderFor(int(state.range(0))));
    for (auto _ : state) {
        ScoreTable scores;
        MoneyTable money;
        RebuildScoreboard(store, scores, money);
        benchmark::DoNotOptimize(money.balance(1));
    }
    state.SetComplexityN(state.range(0));
}

void Settle(benchmark::State& state)
{
    const SessionStore store(folderFor(int(state.range(0))));
    const QList<HanchanRecord> records = store.ReadHanchanRecords();
    const SettlementRules rules = SettlementRules::FromSettings(store.ReadSettings());
    for (auto _ : state) {
        qint64 checksum = 0;
        for (const HanchanRecord& record : records)
            checksum += SettleHanchan(record.scores, rules).seats[0].amount;
        benchmark::DoNotOptimize(checksum);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(Settle)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Floor)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(Replay)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
