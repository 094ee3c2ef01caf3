#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "backtest_summary.h"
#include "csv_writer.h"
#include "replay_observer.h"
#include "spin_generator.h"
#include "spins_reader.h"
#include "table_session.h"
#include "wheel_summary.h"

namespace vellantorium {

// Runs script lines and spins against a table session, as the window's
// commands would, and keeps what the summary and the CSV file need.
class Replay {
public:
    Replay(TableSession& session, FieldPort& fields, std::ostream& out, std::ostream& err);
    // A table without fields plays spins only: a script's chip and dump
    // lines are refused.
    Replay(TableSession& session, std::ostream& out, std::ostream& err);

    // Figures are kept only when something asks for them.
    void KeepSummary();
    void WriteCsv(CsvWriter* csv);
    void ShowProgress(ProgressDisplay* progress);
    // Keeps the figures too; the observer may end the run.
    void Observe(ReplayObserver* observer);

    // False at a wrong line, reported on err as "line N: ..." with the source
    // named when it is a file; nothing after it runs.
    bool RunScript(std::istream& in, std::string_view source);
    bool RunSpins(SpinsReader& spins, std::string_view source, std::uint64_t fileSize);
    void RunRandom(std::uint64_t count, SpinGenerator& generator);
    // A run that stopped because a file could not be read (reported as
    // "cannot read FILE"), not at a wrong line.
    bool StoppedByReadError() const { return readFailed_; }

    // True once a limit has ended the run; nothing after that spin runs.
    bool Stopped() const { return stopped_; }
    // True once the observer has ended the run.
    bool Cancelled() const { return cancelled_; }

    const SummaryFigures& Figures() const { return summary_->Figures(); }
    const WheelSummary& Wheel() const { return wheel_; }

private:
    void PlaySpin(int number);
    void Report(std::string_view error, std::string_view source);
    bool ReadFailed(std::string_view source);

    TableSession& session_;
    FieldPort* fields_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<BacktestSummary> summary_;
    WheelSummary wheel_;
    CsvWriter* csv_ = nullptr;
    ProgressDisplay* progress_ = nullptr;
    bool watching_ = false;
    bool readFailed_ = false;
    std::int64_t spins_ = 0;
    double fraction_ = -1.0;
    bool stopped_ = false;
    ReplayObserver* observer_ = nullptr;
    bool cancelled_ = false;

    bool Halted() const { return stopped_ || cancelled_; }
};

}  // namespace vellantorium
