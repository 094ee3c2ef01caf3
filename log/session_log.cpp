/*
 * Writes a playing session as a header, one line per spin and a closing record. BeginSession opens
 * the file and sets open_, on which the other calls depend: while it is false they write nothing.
 * Each record is built in full from the active language's texts and then handed to WriteRecord.
 * GetPosition and TruncateTo let a caller note a place in the log and later cut back to it.
 */
#include "session_log.h"

#include "catalogue.h"
#include "safe_format.h"
#include "time_stamp.h"
#include "windows_1251.h"

namespace vellantorium {

namespace {

constexpr int kTextSessionHeader = 145;
constexpr int kTextSpinFormat = 146;
constexpr int kTextBlack = 147;
constexpr int kTextRed = 148;
constexpr int kTextEven = 149;
constexpr int kTextOdd = 150;
constexpr int kTextDozenFormat = 151;
constexpr int kTextColumnFormat = 152;
constexpr int kTextSessionEnd = 153;

// Pieces that stay the same in every language.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kZeroLine = " 0 - ";
constexpr std::string_view kLowHalf = "1-18";
constexpr std::string_view kHighHalf = "19-36";

}  // namespace

CSessionLog::CSessionLog(LogFilePort& file, const TextSource& texts, Clock& clock)
    : file_(file), texts_(texts), clock_(clock) {}

// Windows-1251 has one byte per character, so the byte widths in SafeFormat line up as columns for
// Cyrillic too.
std::string CSessionLog::LogText(int id) const {
    return Utf8ToWindows1251(texts_.Text(id));
}

void CSessionLog::WriteRecord(std::string_view record) {
    const auto start = file_.Position();
    file_.Write(record);
    // Part of a record (a full disk) is taken back: the log holds whole lines only.
    if (file_.Position() - start != record.size())
        file_.TruncateTo(start);
}

void CSessionLog::BeginSession() {
    // A second call during a session changes nothing; the serial goes up only when the file really
    // opens.
    if (open_) return;
    if (!file_.Open()) return;
    open_ = true;
    ++sessionSerial_;
    std::string record = LogText(kTextSessionHeader);
    record += FormatTimeStamp(clock_.Now());
    record += kLineEnd;
    WriteRecord(record);
}

void CSessionLog::WriteSpin(int number) {
    if (!open_ || number < 0 || number >= kNumberCount) return;
    // Kept in a named string because TimeOfDay returns a view into it.
    const std::string stamp = FormatTimeStamp(clock_.Now());
    std::string record;
    if (number == 0) {
        record = kZeroLine;
    } else {
        const std::string colour = LogText(IsRed(number) ? kTextRed : kTextBlack);
        const std::string parity = LogText(number % 2 == 0 ? kTextEven : kTextOdd);
        const std::string_view half = number <= 18 ? kLowHalf : kHighHalf;
        record = SafeFormat(LogText(kTextSpinFormat), {number, colour, parity, half});
        // Dozens are blocks of twelve and columns repeat every three: 25 gives dozen 24 / 12 + 1 =
        // 3 and column 24 % 3 + 1 = 1.
        record += SafeFormat(LogText(kTextDozenFormat), {(number - 1) / 12 + 1});
        record += SafeFormat(LogText(kTextColumnFormat), {(number - 1) % 3 + 1});
    }
    record += TimeOfDay(stamp);
    record += kLineEnd;
    WriteRecord(record);
}

std::uint64_t CSessionLog::GetPosition() {
    // A closed log gives 0, the same as the start of an empty file, so check IsOpen to tell them
    // apart.
    return open_ ? file_.Position() : 0;
}

void CSessionLog::TruncateTo(std::uint64_t position) {
    if (open_) file_.TruncateTo(position);
}

void CSessionLog::EndSession() {
    if (!open_) return;
    std::string record = LogText(kTextSessionEnd);
    record += FormatTimeStamp(clock_.Now());
    record += kLineEnd;
    // The two extra line ends leave two blank lines before the next session's header.
    record += kLineEnd;
    record += kLineEnd;
    WriteRecord(record);
    file_.Close();
    open_ = false;
}

}  // namespace vellantorium
