#pragma once

namespace vellantorium {

// Calendar fields as people read them: month 1 to 12, full year.
struct LocalTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
};

}  // namespace vellantorium
