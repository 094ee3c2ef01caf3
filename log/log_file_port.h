#pragma once

#include <cstdint>
#include <string_view>

namespace vellantorium {

// The one log file of the working directory. Results other than Open's are
// deliberately not reported: the log never stops a spin.
class LogFilePort {
public:
    virtual ~LogFilePort() = default;
    // Opens or creates the file for writing, held exclusively while open, and
    // moves to its end. False when it cannot: no permission, read-only, or
    // another process holds it.
    virtual bool Open() = 0;
    // One call to the system per record, nothing kept back.
    virtual void Write(std::string_view bytes) = 0;
    virtual std::uint64_t Position() = 0;
    // Makes position the end of the file; later writes continue there.
    virtual void TruncateTo(std::uint64_t position) = 0;
    virtual void Close() = 0;
};

}  // namespace vellantorium
