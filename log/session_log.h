#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clock.h"
#include "log_file_port.h"
#include "ports.h"
#include "text_source.h"

namespace vellantorium {

// CSessionLog, the session log: the text log of the spins of each playing
// session. Every record goes to the
// file in one write, whole or not at all; nothing is ever reported, a log that cannot be opened
// just stays closed until the next BeginSession.
// The owner ends the session with EndSession; destroying an open log writes
// nothing, as when the program is killed.
class CSessionLog final : public SessionLogPort {
public:
    CSessionLog(LogFilePort& file, const TextSource& texts, Clock& clock);
    CSessionLog(const CSessionLog&) = delete;
    CSessionLog& operator=(const CSessionLog&) = delete;

    void BeginSession() override;
    bool IsOpen() const override { return open_; }
    void WriteSpin(int number) override;
    std::uint64_t GetPosition() override;
    void TruncateTo(std::uint64_t position) override;
    void EndSession() override;
    std::uint64_t SessionSerial() const override { return sessionSerial_; }

private:
    // One record in one write; a record cut short is taken back out.
    void WriteRecord(std::string_view record);
    // A text of the active language in the log's code page.
    std::string LogText(int id) const;

    LogFilePort& file_;
    const TextSource& texts_;
    Clock& clock_;
    bool open_ = false;
    std::uint64_t sessionSerial_ = 0;
};

}  // namespace vellantorium
