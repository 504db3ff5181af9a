/*
 * Derives two record graphs, a reminder group and a set of photo designs, purely from index
 * arithmetic, with no clock or random source, so the same count gives the same content. The local
 * helpers each turn an index into a record or a part of one, and the public builders loop over
 * them and hand out consecutive index ranges. WriteAll sends both graphs through serialising and
 * compressing to disk. Changing a modulus, a table's order or a helper's formula therefore changes
 * the data behind the timings.
 */
#include "BenchGraphs.h"

#include <array>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <date/date.h>
#include <fmt/format.h>

#include "app/storage/DataUtility.h"

namespace {

using app::NotionData;
using app::NotionDataGroup;
using app::WeekType;

// What people put on a desk display, in both of its languages.
constexpr std::array<const char*, 16> ReminderTexts = {
    "喝水提醒",
    "Take the 8:15 train to work",
    "给妈妈打电话 📞",
    "周会：准备季度报告和下周计划",
    "Pick up the parcel at 菜鸟驿站",
    "吃药（饭后半小时）",
    "Stand up and stretch for five minutes",
    "交房租 ¥3200",
    "Yoga class, bring the mat",
    "背单词 20 个",
    "Dentist appointment at 14:30, Dr. Lin",
    "给小猫换猫砂 🐱",
    "Water the plants on the balcony",
    "生日快乐！记得订蛋糕 🎂",
    "Call the bank about the card",
    "晚上十点前睡觉",
};

// Day sets of weekly reminders: workdays, weekend, alternate days, every day and one day.
const std::vector<std::vector<WeekType>>& WeekSets() {
    // Callers pick a set by index modulo the number of sets, so the order here decides which
    // reminder gets which days.
    static const std::vector<std::vector<WeekType>> sets = {
        {WeekType::Monday, WeekType::Tuesday, WeekType::Wednesday, WeekType::Thursday, WeekType::Friday},
        {WeekType::Saturday, WeekType::Sunday},
        {WeekType::Monday, WeekType::Wednesday, WeekType::Friday},
        {WeekType::Sunday, WeekType::Monday, WeekType::Tuesday, WeekType::Wednesday, WeekType::Thursday,
         WeekType::Friday, WeekType::Saturday},
        {WeekType::Sunday},  // stands for any one day
        {WeekType::Thursday, WeekType::Saturday},
    };
    return sets;
}

nrbf::String ReminderText(int index) {
    if (index % 97 == 0) return {};  // a reminder saved without a text
    const std::string text = ReminderTexts[static_cast<std::size_t>(index) % ReminderTexts.size()];
    // Every third text carries its index and so stays distinct, while the others recur: 4 and 20
    // both give the fifth text unchanged.
    return index % 3 == 0 ? nrbf::String(fmt::format("{} #{}", text, index)) : nrbf::String(text);
}

std::shared_ptr<NotionData> DatedReminder(int index) {
    auto data = std::make_shared<NotionData>();
    data->NotionMode = app::NotionType::SelectDay;
    // Dates advance a week per index and wrap after 100 of them: index 99 falls 693 days after 1
    // January 2025, and index 100 is back on that day.
    const date::year_month_day day{date::sys_days{date::year{2025} / 1 / 1} + date::days{(index * 7) % 700}};
    data->Year = static_cast<int>(day.year());
    data->Month = static_cast<int>(static_cast<unsigned>(day.month()));
    data->Day = static_cast<int>(static_cast<unsigned>(day.day()));
    // c_encoding counts from Sunday as 0, so Wednesday 1 January 2025 gives 3.
    data->WeekOfDay = static_cast<int>(date::weekday{day}.c_encoding());
    data->Hour = 6 + index % 17;
    data->Minute = (index * 5) % 60;
    data->MentionContent = ReminderText(index);
    // The minute key of the reminder's wall-clock time at UTC+8.
    const auto local = date::sys_days{day} + std::chrono::hours{data->Hour} + std::chrono::minutes{data->Minute};
    // Taking off a fixed eight hours turns the local time into UTC without asking for the
    // machine's zone. Index 0, at 06:00 on 1 January 2025, is keyed as 22:00 UTC on 31 December
    // 2024.
    data->TimeSpan = NotionData::MinuteKey(local - std::chrono::hours{8});
    return data;
}

std::shared_ptr<NotionData> WeeklyReminder(int index) {
    auto data = std::make_shared<NotionData>();
    data->NotionMode = app::NotionType::PerDay;
    data->Week = std::make_shared<nrbf::List<WeekType>>();
    const auto& days = WeekSets()[static_cast<std::size_t>(index) % WeekSets().size()];
    if (days.size() == 1) {
        // The one-day set only marks the case; its Sunday is replaced by a day from the index.
        // Index 16 picks that set (16 % 6 = 4) and gets day 2 (16 % 7).
        data->Week->Add(static_cast<WeekType>(index % 7));
    } else {
        for (WeekType day : days) data->Week->Add(day);
    }
    data->Hour = 5 + index % 18;
    data->Minute = (index * 13) % 60;
    data->MentionContent = ReminderText(index);
    data->CalcWeekCode();
    return data;
}

std::shared_ptr<app::Vec3> Position(int index) {
    // x runs from -240 to 247.5 and y from 120 down to -114. The pair repeats only after 200
    // indexes, the least common multiple of 40 and 25.
    return std::make_shared<app::Vec3>(static_cast<float>(index % 40) * 12.5f - 240.0f,
                                       static_cast<float>(index % 25) * -9.75f + 120.0f, 0.0f);
}

std::shared_ptr<app::PhotoData> Photo(int index) {
    auto photo = std::make_shared<app::PhotoData>();
    photo->IsVideo = index % 9 == 0;
    // Index 1 gives IMG_20240102_003701.jpg. The four digits after 2024 are a plain counter from
    // 0101, not a checked month and day.
    photo->FileName = photo->IsVideo
                          ? fmt::format("/storage/emulated/0/DCIM/Camera/VID_2024{:04d}_{:06d}.mp4", 101 + index % 1100,
                                        index * 3701 % 240000)
                          : fmt::format("/storage/emulated/0/DCIM/Camera/IMG_2024{:04d}_{:06d}.jpg", 101 + index % 1100,
                                        index * 3701 % 240000);
    photo->Width = photo->IsVideo ? 1920 : 3000 + (index % 5) * 250;
    photo->Height = photo->IsVideo ? 1080 : 4000 - (index % 3) * 250;
    photo->LocalPos = Position(index);
    // Steps of an eighth, from 0.5 to 1.375, are exact in a float.
    photo->LocalScale = 0.5f + static_cast<float>(index % 8) * 0.125f;
    return photo;
}

// A photoCount of 0 still yields a slot with an empty list rather than a null one.
std::shared_ptr<app::AlbumModeData> Slot(int firstPhoto, int photoCount, bool muted) {
    auto slot = std::make_shared<app::AlbumModeData>();
    slot->CarouselInterval = 2.5f + static_cast<float>(firstPhoto % 4);
    slot->VideoMute = muted;
    slot->Photos = std::make_shared<nrbf::List<std::shared_ptr<app::PhotoData>>>();
    for (int i = 0; i < photoCount; ++i) slot->Photos->Add(Photo(firstPhoto + i));
    return slot;
}

std::shared_ptr<app::AlbumModeGroup> Design(int index, int firstPhoto, int photoCount) {
    auto design = std::make_shared<app::AlbumModeGroup>();
    const int slots = 3 + index % 4;
    design->ModeFileName = fmt::format("album_template_{:02d}", index + 1);
    design->DataGroup = std::make_shared<nrbf::List<std::shared_ptr<app::AlbumModeData>>>();
    int placed = 0;
    for (int s = 0; s < slots; ++s) {
        // Dividing what is left by the slots left places every photo, as the last slot divides by
        // 1. 25 photos in 3 slots become 8, 8 and 9.
        const int inSlot = (photoCount - placed) / (slots - s);
        design->DataGroup->Add(Slot(firstPhoto + placed, inSlot, s % 2 == 0));
        placed += inSlot;
    }
    // The background is a slot without photos, and Count below leaves it out.
    design->BgData = Slot(0, 0, false);
    design->TextTag = std::make_shared<std::vector<nrbf::String>>(
        std::vector<nrbf::String>{nrbf::String("早上好"), nrbf::String(fmt::format("Trip to 杭州, day {}", index + 1))});
    design->TimeWidget = std::make_shared<app::TimeWidgetData>();
    design->TimeWidget->FileName = index % 2 == 0 ? "clock_round" : "clock_digital";
    design->TimeWidget->LocalPos = Position(index + 3);
    design->TimeWidget->LocalScale = 1;
    // Only odd designs get this widget, so the set holds designs both with and without one.
    if (index % 2 == 1) {
        design->CharaWidget = std::make_shared<app::CharaWidgetData>();
        design->CharaWidget->FileName = "chara_peach";
        design->CharaWidget->LocalPos = Position(index + 7);
        design->CharaWidget->LocalScale = 0.8f;
    }
    design->Count = slots;
    return design;
}

void WriteFile(const std::filesystem::path& path, const app::Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps: after a failed open the stream is already in a failed state,
    // the write does nothing, and this throws.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::shared_ptr<NotionDataGroup> BenchGraphs::Reminders(int count) {
    auto group = std::make_shared<NotionDataGroup>();
    group->SelectDayData = std::make_shared<NotionDataGroup::NotionList>();
    group->EveryDayData = std::make_shared<NotionDataGroup::NotionList>();
    for (int i = 0; i < count; ++i) {
        // Five of each nine indexes are dated and four weekly, interleaved; 2,000 reminders split
        // into 1,112 and 888.
        if (i % 9 < 5) {
            group->SelectDayData->Add(DatedReminder(i));
        } else {
            group->EveryDayData->Add(WeeklyReminder(i));
        }
    }
    // Init comes last so that it runs on the filled lists.
    group->Init();
    return group;
}

std::shared_ptr<app::AlbumModeConfigs> BenchGraphs::DesignSet(int photoCount) {
    constexpr int Designs = 8;
    auto configs = std::make_shared<app::AlbumModeConfigs>();
    configs->AllModeDatas = std::make_shared<nrbf::List<std::shared_ptr<app::AlbumModeGroup>>>();
    configs->ConfigMap = std::make_shared<nrbf::Dictionary<nrbf::String, std::shared_ptr<app::AlbumModeGroup>>>();
    int placed = 0;
    for (int d = 0; d < Designs; ++d) {
        // The same remainder split as within a design: 200 photos give each of the 8 designs 25,
        // and an uneven count still adds up to photoCount.
        const int inDesign = (photoCount - placed) / (Designs - d);
        auto design = Design(d, placed, inDesign);
        configs->AllModeDatas->Add(design);
        // List and map share one object, so the graph refers to each design twice. The numbered
        // ModeFileName keeps the keys distinct.
        configs->ConfigMap->Add(design->ModeFileName, design);
        placed += inDesign;
    }
    configs->CurModeGroupIndex = Designs - 1;
    return configs;
}

// StorageBench names its benchmarks after the stem of this path, so a change here renames them
// too.
std::filesystem::path BenchGraphs::RemindersFile(const std::filesystem::path& folder) {
    return folder / fmt::format("reminders-{}.data", ReminderCount);
}

std::filesystem::path BenchGraphs::DesignSetFile(const std::filesystem::path& folder) {
    return folder / fmt::format("design-set-{}-photos.data", PhotoCount);
}

// The root is a macro set at build time; WriteAll does not produce this file.
std::filesystem::path BenchGraphs::NotionLargeFixture() {
    return std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf" / "notion-large.data";
}

void BenchGraphs::WriteAll(const std::filesystem::path& folder) {
    // Missing parent folders are created as well, and an existing folder is no error.
    std::filesystem::create_directories(folder);
    WriteFile(RemindersFile(folder), app::DataUtility::Compress(app::DataUtility::Serialize(*Reminders(ReminderCount))));
    WriteFile(DesignSetFile(folder), app::DataUtility::Compress(app::DataUtility::Serialize(*DesignSet(PhotoCount))));
}
