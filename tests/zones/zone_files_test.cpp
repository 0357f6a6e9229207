// The shipped zone lists against the machine's time-zone database: every entry's offset is the
// standard (winter) offset of its zone in 2026.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/tz_guard.h"
#include "zones/zone_list.h"

namespace zones {
namespace {

// Entry name (the text before its offset) → the zone of the time-zone database it stands for.
const std::map<std::string, std::string> kZoneOf = {
    {"Afghanistan", "Asia/Kabul"},
    {"Alaska", "America/Anchorage"},
    {"Algeria", "Africa/Algiers"},
    {"American Samoa", "Pacific/Pago_Pago"},
    {"Argentina", "America/Argentina/Buenos_Aires"},
    {"Arizona", "America/Phoenix"},
    {"Australia (Adelaide)", "Australia/Adelaide"},
    {"Australia (Brisbane)", "Australia/Brisbane"},
    {"Australia (Darwin)", "Australia/Darwin"},
    {"Australia (Eucla)", "Australia/Eucla"},
    {"Australia (Perth)", "Australia/Perth"},
    {"Australia (Sydney)", "Australia/Sydney"},
    {"Austria", "Europe/Vienna"},
    {"Azores", "Atlantic/Azores"},
    {"Baker Island", "Etc/GMT+12"},
    {"Bangladesh", "Asia/Dhaka"},
    {"Belgium", "Europe/Brussels"},
    {"Brazil (Brasilia)", "America/Sao_Paulo"},
    {"Brazil (Manaus)", "America/Manaus"},
    {"Canada (Atlantic)", "America/Halifax"},
    {"Canada (Central)", "America/Winnipeg"},
    {"Canada (Eastern)", "America/Toronto"},
    {"Canada (Mountain)", "America/Edmonton"},
    {"Canada (Pacific)", "America/Vancouver"},
    {"Cape Verde", "Atlantic/Cape_Verde"},
    {"Central Time", "America/Chicago"},
    {"Chatham Islands", "Pacific/Chatham"},
    {"Chile", "America/Santiago"},
    {"China", "Asia/Shanghai"},
    {"Colombia", "America/Bogota"},
    {"Cook Islands", "Pacific/Rarotonga"},
    {"Cuba", "America/Havana"},
    {"Czech Republic", "Europe/Prague"},
    {"Denmark", "Europe/Copenhagen"},
    {"Eastern Time", "America/New_York"},
    {"Egypt", "Africa/Cairo"},
    {"Ethiopia", "Africa/Addis_Ababa"},
    {"Fiji", "Pacific/Fiji"},
    {"Finland", "Europe/Helsinki"},
    {"France", "Europe/Paris"},
    {"French Polynesia (Tahiti)", "Pacific/Tahiti"},
    {"Germany", "Europe/Berlin"},
    {"Ghana", "Africa/Accra"},
    {"Greece", "Europe/Athens"},
    {"Greenland (Nuuk)", "America/Nuuk"},
    {"Guam", "Pacific/Guam"},
    {"Hawaii", "Pacific/Honolulu"},
    {"Hong Kong", "Asia/Hong_Kong"},
    {"Hungary", "Europe/Budapest"},
    {"Iceland", "Atlantic/Reykjavik"},
    {"India", "Asia/Kolkata"},
    {"Indonesia (Jakarta)", "Asia/Jakarta"},
    {"Iran", "Asia/Tehran"},
    {"Iraq", "Asia/Baghdad"},
    {"Ireland", "Europe/Dublin"},
    {"Israel", "Asia/Jerusalem"},
    {"Italy", "Europe/Rome"},
    {"Jamaica", "America/Jamaica"},
    {"Japan", "Asia/Tokyo"},
    {"Kazakhstan", "Asia/Almaty"},
    {"Kenya", "Africa/Nairobi"},
    {"Kiribati (Line Islands)", "Pacific/Kiritimati"},
    {"Lord Howe Island", "Australia/Lord_Howe"},
    {"Malaysia", "Asia/Kuala_Lumpur"},
    {"Maldives", "Indian/Maldives"},
    {"Marquesas Islands", "Pacific/Marquesas"},
    {"Mauritius", "Indian/Mauritius"},
    {"Mexico City", "America/Mexico_City"},
    {"Mongolia", "Asia/Ulaanbaatar"},
    {"Morocco", "Africa/Casablanca"},
    {"Mountain Time", "America/Denver"},
    {"Myanmar", "Asia/Yangon"},
    {"Nepal", "Asia/Kathmandu"},
    {"Netherlands", "Europe/Amsterdam"},
    {"New Zealand", "Pacific/Auckland"},
    {"Newfoundland", "America/St_Johns"},
    {"Nigeria", "Africa/Lagos"},
    {"Norfolk Island", "Pacific/Norfolk"},
    {"North Korea", "Asia/Pyongyang"},
    {"Norway", "Europe/Oslo"},
    {"Pacific Time", "America/Los_Angeles"},
    {"Pakistan", "Asia/Karachi"},
    {"Papua New Guinea", "Pacific/Port_Moresby"},
    {"Peru", "America/Lima"},
    {"Philippines", "Asia/Manila"},
    {"Poland", "Europe/Warsaw"},
    {"Portugal", "Europe/Lisbon"},
    {"Puerto Rico", "America/Puerto_Rico"},
    {"Qatar", "Asia/Qatar"},
    {"Romania", "Europe/Bucharest"},
    {"Russia (Moscow)", "Europe/Moscow"},
    {"Russia (Vladivostok)", "Asia/Vladivostok"},
    {"Russia (Yekaterinburg)", "Asia/Yekaterinburg"},
    {"Samoa", "Pacific/Apia"},
    {"Saudi Arabia", "Asia/Riyadh"},
    {"Singapore", "Asia/Singapore"},
    {"Solomon Islands", "Pacific/Guadalcanal"},
    {"South Africa", "Africa/Johannesburg"},
    {"South Georgia", "Atlantic/South_Georgia"},
    {"South Korea", "Asia/Seoul"},
    {"Spain", "Europe/Madrid"},
    {"Sri Lanka", "Asia/Colombo"},
    {"Sweden", "Europe/Stockholm"},
    {"Switzerland", "Europe/Zurich"},
    {"Taiwan", "Asia/Taipei"},
    {"Thailand", "Asia/Bangkok"},
    {"Tonga", "Pacific/Tongatapu"},
    {"Turkey", "Europe/Istanbul"},
    {"Ukraine", "Europe/Kyiv"},
    {"United Arab Emirates", "Asia/Dubai"},
    {"United Kingdom", "Europe/London"},
    {"Universal Time (UTC)", "Etc/UTC"},
    {"Uruguay", "America/Montevideo"},
    {"US (Arizona)", "America/Phoenix"},
    {"US (Central)", "America/Chicago"},
    {"US (Eastern)", "America/New_York"},
    {"US (Mountain)", "America/Denver"},
    {"US (Pacific)", "America/Los_Angeles"},
    {"Venezuela", "America/Caracas"},
    {"Vietnam", "Asia/Ho_Chi_Minh"},
};

// Reads in binary so that line ends stay as they are in the file. A file that cannot be opened
// gives an empty string and no error, so callers have to check for emptiness themselves.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The zone's offset east of UTC in minutes at a moment, as the database gives it.
long OffsetMinutesAt(const std::string& zone, std::time_t moment) {
    // The leading colon makes the C library take the rest as the name of a zone file rather than
    // as a rule written out in the variable. TZ belongs to the whole process, so two of these
    // calls must not run at once in different threads; the guard puts the old value back on
    // return.
    TzGuard guard((":" + zone).c_str());
    std::tm local{};
    localtime_r(&moment, &local);
    // tm_gmtoff counts seconds, positive east of UTC: Asia/Kathmandu has 20700, which gives 345
    // minutes, and America/St_Johns in winter has -12600, which gives -210.
    return local.tm_gmtoff / 60;
}

// The standard offset: daylight-saving time is the later of a January and a July instant
// in either hemisphere, so the earlier of the two is the standard one.
long StandardOffsetMinutes(const std::string& zone) {
    constexpr std::time_t kJanuary = 1768478400;  // 15 January 2026, 12:00 UTC
    constexpr std::time_t kJuly = 1784116800;     // 15 July 2026, 12:00 UTC
    // Australia/Sydney gives 660 in January and 600 in July, so 600; America/New_York gives -300
    // and -240, so -300; Asia/Kolkata gives 330 both times. The daylight flag is left out of it,
    // because the database can mark Irish summer time as the standard one, while the smaller
    // offset is still the winter one.
    return std::min(OffsetMinutesAt(zone, kJanuary), OffsetMinutesAt(zone, kJuly));
}

// The parameter is the file name of a list within the source directory.
class ZoneListFileTest : public testing::TestWithParam<const char*> {};

// Walks the entries of one list and looks each name up in kZoneOf, so an entry added to a list
// needs a row there as well. A row that no list uses goes unnoticed, since the walk goes from the
// list to the table.
TEST_P(ZoneListFileTest, EveryEntryHasItsZonesStandardOffset) {
    const std::string bytes =
        ReadFile(std::string(HOURMILL_ZONE_LIST_SOURCE_DIR) + "/" + GetParam());
    const std::vector<std::string> entries = ReadZoneEntries(bytes);
    // A missing list reads as no bytes at all, and the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(entries.empty());
    std::set<std::string> names;
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        // The last space is the one before the offset, as names have spaces of their own: "New
        // Zealand +12" splits into "New Zealand" and "+12".
        const std::size_t space = entry.rfind(' ');
        ASSERT_NE(space, std::string::npos);
        const std::string name = entry.substr(0, space);
        // insert reports false in `second` when the name is already in the set. A repeated name is
        // noted and the entry is still checked.
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
        const auto row = kZoneOf.find(name);
        // Has to stop the test, because the row is dereferenced below. That also leaves the rest
        // of this list unchecked until the row is there.
        ASSERT_NE(row, kZoneOf.end()) << "no zone in the test's table";
        // The word struct is needed: the function stat hides the type of the same name.
        struct stat info {};
        // The C library falls back to UTC without a word when it cannot find a zone, so an absent
        // zone file would look like an offset of 0. Checking for the file first tells that apart
        // from a wrong entry.
        ASSERT_EQ(stat(("/usr/share/zoneinfo/" + row->second).c_str(), &info), 0)
            << row->second << " is not in the time-zone database";
        EXPECT_EQ(ZoneMinutes(entry), StandardOffsetMinutes(row->second)) << row->second;
    }
}

INSTANTIATE_TEST_SUITE_P(zones, ZoneListFileTest,
                         testing::Values("COUNTRY.TZT", "US.TZT", "EUROPE.TZT"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             std::string name = p.param;
                             // Test names may not hold a dot, so the extension is cut off:
                             // "US.TZT" becomes "US". Two lists with the same name before the dot
                             // would clash.
                             return name.substr(0, name.find('.'));
                         });

TEST(ZoneListFiles, CountryListCoversTheWorld) {
    const std::vector<std::string> entries =
        ReadZoneEntries(ReadFile(std::string(HOURMILL_ZONE_LIST_SOURCE_DIR) + "/COUNTRY.TZT"));
    EXPECT_GE(entries.size(), 100u);
    std::set<int> offsets;
    for (const std::string& entry : entries) offsets.insert(ZoneMinutes(entry));
    // The set is sorted, so its ends are the lowest and the highest offset: -720 minutes, as in
    // Etc/GMT+12, whose sign counts westward, and 840, as in Pacific/Kiritimati. Losing either end
    // entry from the list fails here even if the count still holds.
    EXPECT_EQ(*offsets.begin(), -12 * 60);
    EXPECT_EQ(*offsets.rbegin(), 14 * 60);
}

// The build puts the lists beside the executable, where the program looks for them.
TEST(ZoneListFiles, CopiedBesideTheProgram) {
    for (const char* name : {"COUNTRY.TZT", "US.TZT", "EUROPE.TZT"}) {
        const std::string source =
            ReadFile(std::string(HOURMILL_ZONE_LIST_SOURCE_DIR) + "/" + name);
        // If both files were missing, both would read as empty and the comparison below would
        // agree.
        EXPECT_FALSE(source.empty()) << name;
        // Compares byte for byte, so a copy step that changed the line ends would fail as well as
        // one that left an old list in place.
        EXPECT_EQ(ReadFile(std::string(HOURMILL_ZONE_LIST_BUILD_DIR) + "/" + name), source) << name;
    }
}

}  // namespace
}  // namespace zones
