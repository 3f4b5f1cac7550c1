// Building a night from a whole score file (what start-up does) beside its floor: reading
// the same file, splitting it into lines and parsing seven integers a line with
// std::from_chars, the work of floor.cpp; and the settlement alone over the same hanchans,
// the part of the night built once per line. Wall time here; marginal.sh counts
// instructions.
#include "app/night.h"
#include "app/read_night.h"
#include "session_files.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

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

// floor.cpp's work, as a function.
long long FloorChecksum(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return -1;
    std::string data;
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        data.append(buf, n);
    std::fclose(f);
    long long sum = 0;
    const char* p = data.data();
    const char* end = p + data.size();
    while (p < end) {
        for (int field = 0; field < 7 && p < end; ++field) {
            long v = 0;
            auto r = std::from_chars(p, end, v);
            sum += v;
            p = r.ptr;
            if (p < end && *p == ',')
                ++p;
        }
        while (p < end && (*p == '\r' || *p == '\n'))
            ++p;
    }
    return sum;
}

void Floor(benchmark::State& state)
{
    const QByteArray path =
        SessionStore(folderFor(int(state.range(0)))).scoreFilePath().toLocal8Bit();
    for (auto _ : state)
        benchmark::DoNotOptimize(FloorChecksum(path.constData()));
    state.SetComplexityN(state.range(0));
}

void BuildNight(benchmark::State& state)
{
    const SessionStore store(folderFor(int(state.range(0))));
    for (auto _ : state) {
        const vesk::Night night = ReadNight(store);
        benchmark::DoNotOptimize(night.balance(1));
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
BENCHMARK(BuildNight)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
