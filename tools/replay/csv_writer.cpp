/*
 * Formats one CSV line per spin in a reused buffer and writes it through stdio, leaving write
 * errors for Finish to report.
 */
#include "csv_writer.h"

#include "json_text.h"

namespace vellantorium {

CsvWriter::CsvWriter(std::FILE* file) : file_(file) {
    std::fputs("spin,number,score,stake\n", file_);
}

void CsvWriter::Row(std::int64_t spin, int number, float score, std::int64_t stakeChips) {
    row_.clear();
    AppendJsonInt(row_, spin);
    row_ += ',';
    AppendJsonInt(row_, number);
    row_ += ',';
    row_ += FormatFloat9(score);
    row_ += ',';
    AppendJsonInt(row_, stakeChips);
    row_ += '\n';
    std::fwrite(row_.data(), 1, row_.size(), file_);
}

bool CsvWriter::Finish() {
    // The stream's error flag stays set, so ferror also reports earlier writes whose results were
    // ignored.
    return std::fflush(file_) == 0 && std::ferror(file_) == 0;
}

}  // namespace vellantorium
