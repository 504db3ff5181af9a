// Graphs for the interop tests, written by the platform serialiser with `gen` at build time.
// Each case pushes one corner of the format further than the shared fixtures do: text the
// UTF-8 and JSON layers can get wrong, float spellings, integer limits, enum values, long
// lists and null runs, nested and string-keyed maps, and objects reached more than once.
using System;
using System.Collections.Generic;
using System.Text;

namespace NrbfRef
{
    static class FixtureCases
    {
        public static IEnumerable<FixtureCase> All()
        {
            yield return new FixtureCase("text-unicode",
                "surrogate pairs, CJK, combining marks, controls, quotes, empty and null strings", UnicodeTexts);
            yield return new FixtureCase("text-lengths",
                "strings at the 1-, 2-, 3- and 4-byte length prefix limits", TextLengths);
            yield return new FixtureCase("text-layout",
                "profile items around the 100-column line limit, counted in UTF-16 units", LayoutTexts);
            yield return new FixtureCase("text-shared",
                "one string object as map key, member, array item and in several records", SharedTexts);
            yield return new FixtureCase("floats-special",
                "NaN payloads, infinities, -0, limits, subnormals and spellings like 1E+08", SpecialFloats);
            yield return new FixtureCase("floats-scattered",
                "600 floats from random bit patterns", ScatteredFloats);
            yield return new FixtureCase("integers-extreme",
                "Int32 and Int64 limits in members and as map keys", ExtremeIntegers);
            yield return new FixtureCase("enums-all",
                "every NotionType and WeekType, values outside the enums, week lists of 0 to 9 days",
                AllEnums);
            yield return new FixtureCase("lists-big",
                "a 2,100-photo list, null runs of 1, 2, 255, 256 and 257, cleared and trimmed lists", BigLists);
            yield return new FixtureCase("maps-nested",
                "week maps of time maps: empty and full inner maps, shared buckets, 1,000-key map", NestedMaps);
            yield return new FixtureCase("maps-string-keys",
                "design map keyed by empty, CJK, emoji and case-only-different names, null values", StringKeyedMaps);
            yield return new FixtureCase("shared-objects",
                "one list in two members, one map in two members, an entry twice in one list", SharedObjects);
            yield return new FixtureCase("design-shared-parts",
                "background that is also a content slot, one Vec3 behind photos and widgets", SharedDesignParts);
            yield return new FixtureCase("notion-unsaved-fields",
                "reminders marked added and listed in AllData, neither written; maps left null", UnsavedFields);
        }

        // Deterministic stand-in for random numbers.
        sealed class Lcg
        {
            uint state;
            public Lcg(uint seed) { state = seed; }

            public uint NextBits()
            {
                state = state * 1664525u + 1013904223u;
                return state;
            }

            public int Next(int bound)
            {
                return (int)((NextBits() >> 8) % (uint)bound);
            }
        }

        static string Copy(string s)
        {
            return new string(s.ToCharArray());
        }

        static string Repeat(string unit, int count)
        {
            var b = new StringBuilder();
            for (int i = 0; i < count; i++)
                b.Append(unit);
            return b.ToString();
        }

        static float FromBits(uint bits)
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
        }

        static CharaArchiveData Profile(params string[] captionsAndTexts)
        {
            var profile = new CharaArchiveData { DataGroup = new List<CharaArchiveItem>() };
            for (int i = 0; i + 1 < captionsAndTexts.Length; i += 2)
                profile.DataGroup.Add(new CharaArchiveItem { TitleName = captionsAndTexts[i], Content = captionsAndTexts[i + 1] });
            return profile;
        }

        static AlbumModeGroup Design(string name, int slots)
        {
            var design = new AlbumModeGroup { ModeFileName = name, DataGroup = new List<AlbumModeData>(), Count = slots };
            for (int i = 0; i < slots; i++)
                design.DataGroup.Add(new AlbumModeData { Photos = new List<PhotoData>() });
            design.BgData = new AlbumModeData { Photos = new List<PhotoData>() };
            return design;
        }

        static PhotoData Photo(string fileName, float x, float y)
        {
            return new PhotoData { FileName = fileName, LocalPos = new Vec3(x, y, 0f), LocalScale = 1f };
        }

        static Live2dSyncData EmptyCharacter()
        {
            return new Live2dSyncData
            {
                DataGroups = new List<L2dParamData>(),
                RendererDataGroups = new List<L2dParamData>(),
                TextureDataGorup = new List<L2dParamData>(),
                Cache = new Dictionary<int, L2dParamData>(),
                ColorCache = new Dictionary<int, L2dParamData>(),
                TextureCache = new Dictionary<int, L2dParamData>(),
            };
        }

        static AlbumModeGroup UnicodeTexts()
        {
            AlbumModeGroup design = Design("模板_相框_😀", 1);
            design.TextTag = new[]
            {
                "👨‍👩‍👧 family, 🇨🇳 flag, 𠀀𪚥 outside the BMP",
                "",
                null,
                "",
                "e\u0301 combining, \ufeff BOM, \u200b zero width, \ufffd replacement",
                "tab\tnewline\ncr\rback\bfeed\f \u0001 \u001f \u007f",
                "quote \" backslash \\ slash / <color=#E0E0E0>",
                "مرحبا עברית Ελληνικά Русский ไทย 한국어 日本語",
                "\U0001F600\U0001F601\U0010FFFF\U00010000",
                " ",
            };
            design.DataGroup[0].Photos.Add(Photo("/data/照片/🐱 cat.jpg", 0f, 0f));
            design.DataGroup[0].Photos.Add(Photo("", 1f, 1f));
            design.DataGroup[0].Photos.Add(Photo(null, 2f, 2f));
            design.TimeWidget = new TimeWidgetData { FileName = "", LocalPos = new Vec3(0f, 0f, 0f), LocalScale = 1f };
            design.CharaWidget = new CharaWidgetData { FileName = "角色_🙂" };
            return design;
        }

        // The length prefix is a 7-bit varint of the UTF-8 byte count: one byte up to 127,
        // two up to 16,383, three up to 2,097,151, four above.
        static AlbumModeGroup TextLengths()
        {
            AlbumModeGroup design = Design("lengths", 0);
            design.TextTag = new[]
            {
                Repeat("a", 127),
                Repeat("a", 128),
                Repeat("a", 125) + "字",
                Repeat("a", 126) + "字",
                Repeat("字", 5461),
                Repeat("a", 16383),
                Repeat("a", 16384),
                Repeat("字", 42) + "😀",
                Repeat("b", 2097151),
                Repeat("c", 2097152),
            };
            return design;
        }

        // Whether a profile item stays on one line depends on its width in UTF-16 units,
        // so lengths sweep across the limit with 1-unit, 2-unit and multi-byte characters.
        static Live2dSyncData LayoutTexts()
        {
            Live2dSyncData data = EmptyCharacter();
            data.ArchiveData = Profile();
            foreach (string unit in new[] { "a", "字", "😀" })
            {
                int per = unit.Length;
                for (int units = 56; units <= 76; units += per)
                    data.ArchiveData.DataGroup.Add(new CharaArchiveItem { TitleName = "t", Content = Repeat(unit, units / per) });
            }
            return data;
        }

        static AlbumModeConfigs SharedTexts()
        {
            string name = Copy("shared_design_名");
            string path = Copy("/PhotoLibrary/同一张.jpg");
            AlbumModeGroup first = Design(name, 2);
            first.DataGroup[0].Photos.Add(Photo(path, 0f, 0f));
            first.DataGroup[1].Photos.Add(Photo(path, 1f, 0f));
            first.BgData.Photos.Add(Photo(Copy(path), 2f, 0f));
            first.TextTag = new[] { path, name, path, Copy(name), "", "" };
            first.TimeWidget = new TimeWidgetData { FileName = path, LocalPos = new Vec3(0f, 0f, 0f), LocalScale = 1f };

            AlbumModeGroup second = Design(Copy(name), 0);
            second.TextTag = first.TextTag;

            var set = new AlbumModeConfigs
            {
                AllModeDatas = new List<AlbumModeGroup> { first, second },
                ConfigMap = new Dictionary<string, AlbumModeGroup>(),
                CurModeGroupIndex = 0,
            };
            set.ConfigMap.Add(name, first);
            set.ConfigMap.Add(path, second);
            set.ConfigMap.Add("", second);
            return set;
        }

        static L2dParamData Floats(int index, float value, float r, float g, float b)
        {
            return new L2dParamData { Index = index, Value = value, R = r, G = g, B = b };
        }

        static Live2dSyncData FloatsCharacter(float[] values)
        {
            Live2dSyncData data = EmptyCharacter();
            for (int i = 0; i < values.Length; i += 4)
            {
                float[] four = new float[4];
                for (int j = 0; j < 4; j++)
                    four[j] = i + j < values.Length ? values[i + j] : 0f;
                L2dParamData param = Floats(i / 4, four[0], four[1], four[2], four[3]);
                data.DataGroups.Add(param);
                data.Cache.Add(param.Index, param);
            }
            return data;
        }

        static Live2dSyncData SpecialFloats()
        {
            float[] values =
            {
                float.NaN, FromBits(0x7fc00000u), FromBits(0x7fc00001u), FromBits(0xffffffffu),
                float.PositiveInfinity, float.NegativeInfinity, -0f, 0f,
                float.MaxValue, float.MinValue, float.Epsilon, -float.Epsilon,
                FromBits(0x00800000u), FromBits(0x007fffffu), FromBits(0x7f7ffffeu), 1e-45f,
                16777216f, 16777217f, 16777215f, 1e10f,
                1e-10f, 0.1f, 1f / 3f, 2f / 3f,
                100000000f, 1234567f, 12345678f, 123456789f,
                1e-5f, 0.0001f, 1e7f, 9999999f,
                3.14159265f, 2.71828183f, 1e38f, 1e-38f,
                0.3f, 0.7f, 1.1f, 9.999999e-5f,
                5e-5f, 123.456f, -987654.3f, 4.2949673e9f,
            };
            return FloatsCharacter(values);
        }

        static Live2dSyncData ScatteredFloats()
        {
            var random = new Lcg(0x5eed1234u);
            var values = new List<float>();
            while (values.Count < 600)
            {
                float f = FromBits(random.NextBits());
                if (!float.IsNaN(f))
                    values.Add(f);
            }
            return FloatsCharacter(values.ToArray());
        }

        static NotionData Reminder(NotionType mode, long timeSpan, int weekCode)
        {
            return new NotionData { NotionMode = mode, Week = new List<WeekType>(), TimeSpan = timeSpan, WeekCode = weekCode };
        }

        static NotionDataGroup ExtremeIntegers()
        {
            var group = new NotionDataGroup { SelectDayData = new List<NotionData>(), EveryDayData = new List<NotionData>() };
            long[] spans = { long.MinValue, long.MaxValue, 0, -1, int.MinValue - 1L, int.MaxValue + 1L, 4294967296L };
            int[] ints = { int.MinValue, int.MaxValue, 0, -1, 1, short.MinValue, ushort.MaxValue };
            for (int i = 0; i < spans.Length; i++)
            {
                NotionData dated = Reminder(NotionType.SelectDay, spans[i], ints[i]);
                dated.Year = ints[i];
                dated.Month = ints[(i + 1) % ints.Length];
                dated.Day = ints[(i + 2) % ints.Length];
                dated.WeekOfDay = ints[(i + 3) % ints.Length];
                dated.Hour = ints[(i + 4) % ints.Length];
                dated.Minute = ints[(i + 5) % ints.Length];
                group.SelectDayData.Add(dated);
                group.EveryDayData.Add(Reminder(NotionType.PerDay, spans[(i + 1) % spans.Length], ints[i]));
            }
            group.BuildIndex();
            return group;
        }

        static NotionDataGroup AllEnums()
        {
            var group = new NotionDataGroup { SelectDayData = new List<NotionData>(), EveryDayData = new List<NotionData>() };
            for (int days = 0; days <= 9; days++)
            {
                NotionData weekly = Reminder(NotionType.PerDay, days, 0);
                for (int d = 0; d < days; d++)
                    weekly.Week.Add((WeekType)(d % 7));
                group.EveryDayData.Add(weekly);
            }
            NotionData odd = Reminder((NotionType)2, 0, 0);
            odd.Week.Add((WeekType)7);
            odd.Week.Add((WeekType)(-1));
            odd.Week.Add((WeekType)int.MaxValue);
            odd.Week.Add((WeekType)int.MinValue);
            odd.Week.Add(WeekType.Saturday);
            group.EveryDayData.Add(odd);
            group.SelectDayData.Add(Reminder(NotionType.SelectDay, 1, 0));
            group.SelectDayData.Add(Reminder((NotionType)(-1), 2, 0));
            NotionData noWeek = Reminder(NotionType.SelectDay, 3, 0);
            noWeek.Week = null;
            group.SelectDayData.Add(noWeek);
            return group;
        }

        static AlbumModeGroup BigLists()
        {
            AlbumModeGroup design = Design("big", 5);
            for (int i = 0; i < 2100; i++)
                design.DataGroup[0].Photos.Add(Photo("/PhotoLibrary/IMG_" + i + ".jpg", i, -i));

            // Null runs inside the items; what is left of the capacity follows as a null run too.
            List<PhotoData> runs = design.DataGroup[1].Photos;
            foreach (int run in new[] { 1, 2, 255, 256, 257 })
            {
                runs.Add(Photo("before " + run, 0f, 0f));
                for (int i = 0; i < run; i++)
                    runs.Add(null);
            }
            runs.Add(Photo("last", 0f, 0f));

            // A list that grew and was cleared keeps its capacity; one that lost items keeps it too.
            List<PhotoData> cleared = design.DataGroup[2].Photos;
            for (int i = 0; i < 9; i++)
                cleared.Add(Photo("gone", 0f, 0f));
            cleared.Clear();
            List<PhotoData> shrunk = design.DataGroup[3].Photos;
            for (int i = 0; i < 6; i++)
                shrunk.Add(Photo("kept " + i, i, 0f));
            shrunk.RemoveAt(0);
            shrunk.RemoveAt(3);
            shrunk.Insert(1, null);

            // Capacities that are not the doubling sequence.
            design.DataGroup[4].Photos = new List<PhotoData>(5) { Photo("five", 0f, 0f) };
            design.BgData.Photos = new List<PhotoData>(shrunk);
            design.BgData.Photos.TrimExcess();

            design.TextTag = new string[300];
            design.TextTag[299] = "after 299 nulls";
            return design;
        }

        static NotionDataGroup NestedMaps()
        {
            var group = new NotionDataGroup { SelectDayData = new List<NotionData>(), EveryDayData = new List<NotionData>() };
            var notionMap = new Dictionary<long, List<NotionData>>();
            var everyDayMap = new Dictionary<int, Dictionary<long, List<NotionData>>>();

            // The first inner map written is empty, so the full-member record comes second.
            everyDayMap.Add(0, new Dictionary<long, List<NotionData>>());
            var sharedBucket = new List<NotionData>();
            for (int code = 1; code <= 40; code++)
            {
                var byTime = new Dictionary<long, List<NotionData>>();
                for (int k = 0; k < code % 6; k++)
                {
                    long time = code * 100 + k;
                    NotionData data = Reminder(NotionType.PerDay, time, code);
                    group.EveryDayData.Add(data);
                    var bucket = new List<NotionData> { data };
                    byTime.Add(time, bucket);
                }
                if (code % 7 == 0)
                    byTime.Add(-1, null);
                if (code % 9 == 0)
                    byTime.Add(-2, sharedBucket);
                everyDayMap.Add(code * 3, byTime);
            }
            everyDayMap.Add(-5, null);
            everyDayMap.Add(127, everyDayMap[12]);

            for (int i = 0; i < 1000; i++)
            {
                NotionData data = Reminder(NotionType.SelectDay, 28400000L + i * 37, 0);
                group.SelectDayData.Add(data);
                notionMap.Add(data.TimeSpan, new List<NotionData> { data });
                if (i % 250 == 0)
                    sharedBucket.Add(data);
            }
            notionMap.Add(0, new List<NotionData>());
            group.SetMaps(notionMap, everyDayMap);
            return group;
        }

        static AlbumModeConfigs StringKeyedMaps()
        {
            var set = new AlbumModeConfigs
            {
                AllModeDatas = new List<AlbumModeGroup>(),
                ConfigMap = new Dictionary<string, AlbumModeGroup>(),
                CurModeGroupIndex = int.MaxValue,
            };
            string[] names = { "", "album", "Album", "ALBUM", "相册_01", "🎞️ film", Repeat("长", 200), " ", "a\"b\\c\n" };
            foreach (string name in names)
            {
                AlbumModeGroup design = Design(name, 1);
                set.AllModeDatas.Add(design);
                set.ConfigMap.Add(design.ModeFileName, design);
            }
            set.AllModeDatas.Add(null);
            set.ConfigMap.Add("no design", null);
            set.ConfigMap.Add(Copy("album") + "_copy", set.AllModeDatas[1]);
            set.ConfigMap.Add("only in the map", Design("only in the map", 0));
            return set;
        }

        static Live2dSyncData SharedObjects()
        {
            Live2dSyncData data = EmptyCharacter();
            var list = new List<L2dParamData>();
            var map = new Dictionary<int, L2dParamData>();
            L2dParamData twice = new L2dParamData { Index = 4, Value = 0.5f, TextureFileName = "two places" };
            list.Add(twice);
            list.Add(new L2dParamData { Index = 5 });
            list.Add(twice);
            list.Add(null);
            list.Add(twice);
            map.Add(4, twice);
            map.Add(5, list[1]);
            map.Add(6, null);
            data.DataGroups = list;
            data.RendererDataGroups = list;
            data.TextureDataGorup = null;
            data.Cache = map;
            data.ColorCache = map;
            data.TextureCache = new Dictionary<int, L2dParamData>();
            var item = new CharaArchiveItem { TitleName = "同一项", Content = "" };
            data.ArchiveData = new CharaArchiveData { DataGroup = new List<CharaArchiveItem> { item, item, null, item } };
            data.IsDirty = true;
            return data;
        }

        static AlbumModeGroup SharedDesignParts()
        {
            AlbumModeGroup design = Design("shared parts", 2);
            var pos = new Vec3(-1.5f, 2.25f, 0f);
            design.DataGroup[0].Photos.Add(new PhotoData { FileName = "a", LocalPos = pos, LocalScale = 1f });
            design.DataGroup[0].Photos.Add(new PhotoData { FileName = "b", LocalPos = pos, LocalScale = 2f });
            design.DataGroup[1] = design.DataGroup[0];
            design.BgData = design.DataGroup[0];
            design.TimeWidget = new TimeWidgetData { FileName = "time", LocalPos = pos, LocalScale = 0.5f };
            design.CharaWidget = new CharaWidgetData { FileName = "chara", LocalPos = pos, LocalScale = 0.5f };
            design.TextTag = new[] { "x" };
            return design;
        }

        // The C++ test builds the same graph through the record classes.
        static NotionDataGroup UnsavedFields()
        {
            var group = new NotionDataGroup
            {
                AllData = new List<NotionData>(),
                SelectDayData = new List<NotionData>(),
                EveryDayData = new List<NotionData>(),
            };
            var dated = new NotionData
            {
                IsAdd = true, NotionMode = NotionType.SelectDay, Year = 2025, Month = 12, Day = 31, WeekOfDay = 3,
                Week = new List<WeekType>(), Hour = 23, Minute = 59, MentionContent = "跨年 🎆", TimeSpan = 29453759,
            };
            var weekly = new NotionData
            {
                IsAdd = true, NotionMode = NotionType.PerDay, Week = new List<WeekType> { WeekType.Monday, WeekType.Friday },
                WeekCode = 34, Hour = 6, Minute = 30, MentionContent = "", TimeSpan = 630,
            };
            group.SelectDayData.Add(dated);
            group.EveryDayData.Add(weekly);
            group.AllData.Add(dated);
            group.AllData.Add(weekly);
            return group;
        }
    }
}
