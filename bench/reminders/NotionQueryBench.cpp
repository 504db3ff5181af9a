// The minute tick's two reminder queries and Init on sets of 100 to 10,000 reminders. The
// queried minute always holds the same reminders, so any growth with the set's size is the
// lookup's own; the list walk the lookups replace is measured beside them as the reference.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/reminders/NotionDataGroup.h"
#include "app/reminders/TimeManager.h"
#include "engine/core/Clock.h"

namespace {

using app::NotionData;
using app::NotionDataGroup;
using app::NotionType;
using app::WeekType;

constexpr int MinutesPerDay = 24 * 60;
constexpr int DaySetsInSizeRuns = 100;
constexpr int QueryWeek = 3;  // Wednesday
constexpr int QueryHour = 8;
constexpr int QueryMinute = 0;
const date::sys_days QueryDay = date::sys_days{date::year{2024} / 5 / 1};

std::shared_ptr<NotionData> Weekly(int weekCode, int minuteOfDay) {
    auto data = std::make_shared<NotionData>();
    data->NotionMode = NotionType::PerDay;
    data->Week = std::make_shared<nrbf::List<WeekType>>();
    for (int day = 0; day < 7; ++day) {
        if (weekCode & (1 << day))
            data->Week->Add(static_cast<WeekType>(day));
    }
    data->Hour = minuteOfDay / 60;
    data->Minute = minuteOfDay % 60;
    data->MentionContent = "喝水";
    return data;
}

std::shared_ptr<NotionData> Dated(date::sys_seconds utc) {
    const date::year_month_day ymd{date::floor<date::days>(utc)};
    const date::hh_mm_ss time{utc - date::floor<date::days>(utc)};
    auto data = std::make_shared<NotionData>();
    data->NotionMode = NotionType::SelectDay;
    data->Week = std::make_shared<nrbf::List<WeekType>>();
    data->Year = static_cast<int>(ymd.year());
    data->Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    data->Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    data->Hour = static_cast<int>(time.hours().count());
    data->Minute = static_cast<int>(time.minutes().count());
    data->MentionContent = "开会";
    return data;
}

// count weekly reminders over daySets day sets: the first daySets of them at the queried
// minute (one per set), the others spread over the other minutes of the day.
NotionDataGroup WeeklySet(int count, int daySets) {
    NotionDataGroup group;
    group.Init();
    const int queried = QueryHour * 60 + QueryMinute;
    for (int i = 0; i < count; ++i) {
        const int weekCode = 127 - i % daySets;
        const int minuteOfDay = i < daySets ? queried : (queried + 1 + i % (MinutesPerDay - 1)) % MinutesPerDay;
        group.UpdateItem(Weekly(weekCode, minuteOfDay));
    }
    return group;
}

// count dated reminders, four of them at the queried minute and the others one per minute
// of the following days.
NotionDataGroup DatedSet(int count) {
    NotionDataGroup group;
    group.Init();
    const date::sys_seconds queried = QueryDay + std::chrono::hours{QueryHour};
    for (int i = 0; i < count; ++i)
        group.UpdateItem(Dated(i < 4 ? queried : queried + std::chrono::minutes{i}));
    return group;
}

// The dates of the dated reminders are read in UTC.
class UtcClock {
public:
    UtcClock() { app::TimeManager::Instance().SetClock(&clock_); }
    ~UtcClock() { app::TimeManager::Instance().SetClock(nullptr); }

private:
    engine::ManualClock clock_{"UTC"};
};

void BM_ExistNotionPerDay(benchmark::State& state) {
    const NotionDataGroup group = WeeklySet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t due = 0;
    for (auto _ : state) {
        const NotionDataGroup::NotionList result = group.ExistNotionPerDay(QueryWeek, QueryHour, QueryMinute);
        due = result.Items().size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["due"] = static_cast<double>(due);
}
// Set size at a fixed 100 day sets, then the number of day sets at 10,000 reminders.
BENCHMARK(BM_ExistNotionPerDay)
    ->ArgNames({"reminders", "daySets"})
    ->Args({100, DaySetsInSizeRuns})
    ->Args({1000, DaySetsInSizeRuns})
    ->Args({10000, DaySetsInSizeRuns})
    ->Args({10000, 1})
    ->Args({10000, 16})
    ->Args({10000, 127});

// Reference: the weekly reminders of the minute found by walking the list.
void BM_WalkEveryDayData(benchmark::State& state) {
    const NotionDataGroup group = WeeklySet(static_cast<int>(state.range(0)), DaySetsInSizeRuns);
    const std::int64_t key = QueryHour * 100 + QueryMinute;
    const std::int32_t mask = NotionData::WeekBit(QueryWeek);
    for (auto _ : state) {
        NotionDataGroup::NotionList result;
        for (const auto& data : *group.EveryDayData) {
            if ((data->WeekCode & mask) != 0 && data->TimeSpan == key)
                result.Add(data);
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_WalkEveryDayData)->ArgName("reminders")->Arg(100)->Arg(1000)->Arg(10000);

void BM_ExistsNotionForDay(benchmark::State& state) {
    const UtcClock clock;
    const NotionDataGroup group = DatedSet(static_cast<int>(state.range(0)));
    const auto now = QueryDay + std::chrono::hours{QueryHour} + std::chrono::seconds{17};
    for (auto _ : state)
        benchmark::DoNotOptimize(group.ExistsNotionForDay(now));
    state.counters["due"] = static_cast<double>(group.ExistsNotionForDay(now)->Count());
}
BENCHMARK(BM_ExistsNotionForDay)->ArgName("reminders")->Arg(100)->Arg(1000)->Arg(10000);

// Reference: the dated reminders of the minute found by walking the list.
void BM_WalkSelectDayData(benchmark::State& state) {
    const UtcClock clock;
    const NotionDataGroup group = DatedSet(static_cast<int>(state.range(0)));
    const std::int64_t key = NotionData::MinuteKey(QueryDay + std::chrono::hours{QueryHour});
    for (auto _ : state) {
        NotionDataGroup::NotionList result;
        for (const auto& data : *group.SelectDayData) {
            if (data->TimeSpan == key)
                result.Add(data);
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_WalkSelectDayData)->ArgName("reminders")->Arg(100)->Arg(1000)->Arg(10000);

// Init of a set as loaded: half dated, half weekly over all 127 day sets.
void BM_Init(benchmark::State& state) {
    const UtcClock clock;
    const int count = static_cast<int>(state.range(0));
    NotionDataGroup group = DatedSet(count / 2);
    const NotionDataGroup weekly = WeeklySet(count - count / 2, 127);
    for (const auto& data : *weekly.EveryDayData)
        group.EveryDayData->Add(data);
    for (auto _ : state) {
        group.Init();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Init)->ArgName("reminders")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
