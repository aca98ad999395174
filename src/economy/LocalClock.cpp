/*
 * Turns calendar dates into whole seconds since the start of year 1 and back, by way of a day
 * count from 1970-01-01. The system time and a parsed text both go through FromCivil, the one
 * place where a date is checked, so the two come out on the same scale and can be subtracted.
 * FormatDate runs the other way through CivilFromDays. The functions keep no state between calls.
 */
#include "economy/LocalClock.hpp"

#include <charconv>
#include <chrono>
#include <ctime>

#include <spdlog/fmt/fmt.h>

namespace {

// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the year before, so a leap day falls at the end of
    // the counted year and shifts no later month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 2024-03-07, era is 5, yoe 24 and
    // doe 8772, so 730485 + 8772 - 719468 gives 19789.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing, since a plain doe / 365 would reach the next year
    // too early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// 0001-01-01 counted from 1970-01-01.
constexpr std::int64_t kYearOneDays = -719162;

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    // from_chars would accept a leading minus, so each character is tested first.
    for (std::size_t i = at; i < at + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + count, out);
    return ec == std::errc() && end == text.data() + at + count;
}

}  // namespace

std::optional<std::int64_t> LocalClock::FromCivil(int year, int month, int day, int hour, int minute,
                                                  int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // A day past the month's end rolls into the next month: refuse it.
    const Civil back = CivilFromDays(days);
    // 2023-02-29, for one, comes back as month 3, day 1.
    if (back.month != static_cast<unsigned>(month) || back.day != static_cast<unsigned>(day))
        return std::nullopt;
    return (days - kYearOneDays) * 86400 + hour * 3600 + minute * 60 + second;
}

std::int64_t LocalClock::NowSeconds() {
    if (engine::Engine* e = engine::Engine::Current())
        if (auto* clock = e->FindSystem<LocalClock>(); clock && clock->fixedSeconds)
            return *clock->fixedSeconds;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. A leap second can read 60, which FromCivil
    // would refuse, so it is held at 59.
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec > 59 ? 59 : local.tm_sec)
        .value_or(0);
}

std::string LocalClock::FormatDate(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    const Civil c = CivilFromDays(days + kYearOneDays);
    // A rest of 65109 seconds gives 18, then 309 / 60 = 5, then 9: 18:05:09.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, rest / 3600,
                       rest % 3600 / 60, rest % 60);
}

std::optional<std::int64_t> LocalClock::ParseDate(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, 0, 4, y) || !ReadDigits(text, 5, 2, mo) || !ReadDigits(text, 8, 2, d) ||
        !ReadDigits(text, 11, 2, h) || !ReadDigits(text, 14, 2, mi) || !ReadDigits(text, 17, 2, s))
        return std::nullopt;
    return FromCivil(y, mo, d, h, mi, s);
}
