#pragma once

// A local calendar date and wall-clock time, and the clock that reads it.
// Code that depends on the day or the time takes the clock as a function, so
// tests can set the time.

namespace torvalink {

struct CivilTime {
    int year = 2011;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local wall-clock time.
CivilTime localCivilTime();

} // namespace torvalink
