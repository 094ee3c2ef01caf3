/*
 * Builds each spin's CSV line in one reused buffer and writes it to the output file, which Finish
 * commits.
 */
#include "csv_writer.h"

#include "json_text.h"

namespace vellantorium {

CsvWriter::CsvWriter(OutputFile& file) : file_(file) {
    file_.Write("spin,number,score,stake\n");
}

void CsvWriter::Row(std::int64_t spin, int number, float score, std::int64_t stakeChips) {
    row_.clear();
    AppendJsonInt(row_, spin);
    row_ += ',';
    AppendJsonInt(row_, number);
    row_ += ',';
    // The decimal sign is a point in any locale, so a score cannot split into two columns.
    row_ += FormatFloat9(score);
    row_ += ',';
    AppendJsonInt(row_, stakeChips);
    row_ += '\n';
    file_.Write(row_);
}

bool CsvWriter::Finish() {
    return file_.Commit() == FileProblem::None;
}

}  // namespace vellantorium
