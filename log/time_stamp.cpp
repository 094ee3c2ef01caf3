#include "time_stamp.h"

#include <cstdio>

namespace vellantorium {

std::string FormatTimeStamp(const LocalTime& time) {
    // Room for six ints of any value, should a clock ever report nonsense.
    char buffer[96];
    const int length =
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d  %02d:%02d:%4d", time.hour,
                      time.minute, time.second, time.day, time.month, time.year);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string_view TimeOfDay(std::string_view timeStamp) {
    return timeStamp.substr(0, timeStamp.find(' '));
}

}  // namespace vellantorium
