#pragma once
// The device's local wall clock as the shop's deals and the passive income read it: whole seconds
// since 0001-01-01T00:00:00 in local time, without a time zone, as a phone shows the time. One per
// engine; a run or a test may set the time it reads (`fixedSeconds`), so a cooldown of hours is
// tested without waiting for it.
//
// Dates are written and read in one fixed form, "yyyy-MM-ddTHH:mm:ss" (2024-03-07T18:05:09), with
// ASCII digits whatever the device's language or number format: a text written under one locale
// reads back under any other. Anything else (another form, a day that does not exist) reads as no
// date, and the caller decides what that means.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.hpp"

struct LocalClock {
    explicit LocalClock(engine::Engine&) {}

    std::optional<std::int64_t> fixedSeconds;

    static constexpr std::int64_t kSecondsPerHour = 3600;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;  // ticks are 100 ns

    // The current local time; the system clock when no engine runs or none is set.
    static std::int64_t NowSeconds();
    static std::int64_t NowTicks() { return NowSeconds() * kTicksPerSecond; }

    static std::string FormatDate(std::int64_t seconds);
    static std::optional<std::int64_t> ParseDate(std::string_view text);
    // Seconds since year 1 from a calendar date; none for a date that does not exist.
    static std::optional<std::int64_t> FromCivil(int year, int month, int day, int hour, int minute,
                                                 int second);
};
