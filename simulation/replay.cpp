/*
 * Plays numbers on a table session and passes on what each spin did. Scripts, spin readers and
 * random generators each have a loop that leads to PlaySpin, which clicks the number and then
 * feeds the summary, the wheel figures, the CSV rows and the observer. Spins played while
 * watching_ is off are not added, so KeepSummary, WriteCsv and Observe belong before the first
 * spin. The loops ask Halted before each step, and PlaySpin notes a reached limit or a cancelled
 * run.
 */
#include "replay.h"

#include <string>

#include "line_input.h"
#include "script_line.h"
#include "state_json.h"

namespace vellantorium {

namespace {

// How often a long run looks at the clock for its progress bar.
constexpr std::int64_t kProgressEvery = 4096;

}  // namespace

// The summary starts from the tracker's score at this moment; a score set later counts as a gain
// or a loss.
Replay::Replay(TableSession& session, FieldPort& fields, std::ostream& out, std::ostream& err)
    : session_(session),
      fields_(&fields),
      out_(out),
      err_(err),
      summary_(std::make_unique<BacktestSummary>(session.tracker())) {}

// Without fields, RunScript refuses the commands that set the chip or dump the state.
Replay::Replay(TableSession& session, std::ostream& out, std::ostream& err)
    : session_(session),
      fields_(nullptr),
      out_(out),
      err_(err),
      summary_(std::make_unique<BacktestSummary>(session.tracker())) {}

void Replay::KeepSummary() {
    watching_ = true;
}

void Replay::WriteCsv(CsvWriter* csv) {
    csv_ = csv;
    // Only ever switched on: a null writer does not end the watching that KeepSummary or an
    // observer asked for.
    watching_ = watching_ || csv != nullptr;
}

void Replay::ShowProgress(ProgressDisplay* progress) {
    progress_ = progress;
}

void Replay::Observe(ReplayObserver* observer) {
    observer_ = observer;
    watching_ = watching_ || observer != nullptr;
}

void Replay::PlaySpin(int number) {
    // A left click on the number's cell; a chip field that is not a number drops it.
    if (Halted()) return;
    const Tracker& tracker = session_.tracker();
    // Taken before the click, since tracker refers to the session's own tracker and its score
    // changes with the spin.
    const float before = tracker.score;
    // A click that is not taken leaves spins_ alone, so CSV rows and progress count played spins
    // only.
    if (!session_.ClickNumber(number)) return;
    ++spins_;
    if (watching_) {
        // Add comes first: the wheel, the CSV row and the observer use the stake it returns, and
        // the observer the money it has updated.
        const std::int64_t stake = summary_->Add(tracker.LastSpin(), before, tracker.score, tracker.chipValue);
        // La partage: the even chances' stakes of this spin lose half the edge.
        std::int64_t evenChances = 0;
        // With la partage off the loop never starts and evenChances stays 0.
        for (int k = 0; k < kEvenChanceCount && tracker.laPartage != 0; ++k)
            evenChances += tracker.LastSpin().categories[k].stakeChips;
        wheel_.Add(number, stake, tracker.chipValue, evenChances);
        if (csv_ != nullptr) csv_->Row(spins_, number, tracker.score, stake);
        if (observer_ != nullptr) observer_->Spin(spins_, number, summary_->Money(), stake);
    }
    // The player stops at the spin that reached the limit.
    if (const StopRule rule = session_.NewStop(); rule != StopRule::None) {
        // Set after the spin was added, so the figures include the spin that reached the limit.
        stopped_ = true;
        summary_->Stopped(rule, spins_);
    }
    // The observer can cancel only at spins 4096, 8192 and so on; a shorter run never asks it.
    if (spins_ % kProgressEvery == 0) {
        if (progress_ != nullptr) progress_->Update(static_cast<std::uint64_t>(spins_), fraction_);
        if (observer_ != nullptr && !observer_->Progress(static_cast<std::uint64_t>(spins_), fraction_)) {
            cancelled_ = true;
        }
    }
}

void Replay::Report(std::string_view error, std::string_view source) {
    // What was printed so far goes out before the message, which keeps the order right when both
    // streams share a terminal.
    out_.flush();
    // A message never continues the bar's line.
    if (progress_ != nullptr) progress_->Finish();
    err_ << error;
    if (!source.empty()) err_ << " (in " << source << ")";
    err_ << '\n';
}

bool Replay::ReadFailed(std::string_view source) {
    // The flag tells a failed read from a bad line, as both end in false. The return value lets
    // the callers pass the failure straight on.
    readFailed_ = true;
    out_.flush();
    if (progress_ != nullptr) progress_->Finish();
    err_ << "cannot read " << (source.empty() ? std::string_view("standard input") : source) << '\n';
    return false;
}

bool Replay::RunScript(std::istream& in, std::string_view source) {
    LineInput lines(in);
    // A script's length is not known beforehand, so the fraction is set outside the range 0 to 1.
    fraction_ = -1.0;
    while (!Halted()) {
        const LineInput::Status status = lines.Next();
        if (status == LineInput::Status::End) break;
        if (status == LineInput::Status::ReadError) return ReadFailed(source);
        if (status == LineInput::Status::TooLong) {
            Report("line " + std::to_string(lines.LineNumber()) + ": longer than " +
                       std::to_string(LineInput::kMaxLine) + " bytes",
                   source);
            return false;
        }
        const std::uint64_t lineNumber = lines.LineNumber();
        const ScriptCommand command = ParseScriptLine(lines.Text());
        const bool needsFields = command.kind == ScriptCommandKind::Chip || command.kind == ScriptCommandKind::Dump;
        // Checked ahead of the switch, so the Chip and Dump cases may use fields_ without a test.
        if (needsFields && fields_ == nullptr) {
            Report("line " + std::to_string(lineNumber) + ": a table without fields", source);
            return false;
        }
        switch (command.kind) {
            case ScriptCommandKind::Skip:
                break;
            case ScriptCommandKind::Number:
                PlaySpin(command.number);
                break;
            case ScriptCommandKind::Chip:
                fields_->SetText(Field::Chip, command.text);
                break;
            // The command runs even where the menu would have it disabled; the
            // settings dialog is confirmed at once, nothing changed.
            case ScriptCommandKind::Run:
                if (command.command == Command::Settings) {
                    session_.SaveSettingsUnchanged();
                } else {
                    session_.Run(command.command);
                }
                break;
            case ScriptCommandKind::Dump:
                out_ << StateJson(session_.tracker(), *fields_) << '\n';
                break;
            case ScriptCommandKind::Invalid:
                Report("line " + std::to_string(lineNumber) + ": " + command.error, source);
                return false;
        }
    }
    return true;
}

bool Replay::RunSpins(SpinsReader& spins, std::string_view source, std::uint64_t fileSize) {
    int number = 0;
    // Halted is asked first, so after a stop no further number is taken from the reader.
    while (!Halted() && spins.Next(number)) {
        // A size of 0 would divide by zero; fraction_ then keeps its former value.
        if (fileSize > 0) fraction_ = static_cast<double>(spins.BytesRead()) / static_cast<double>(fileSize);
        PlaySpin(number);
    }
    // The loop ends alike on a stop, the end of the spins and a failure, so the reason is asked
    // for here.
    if (spins.ReadFailed()) return ReadFailed(source);
    if (spins.Failed()) {
        Report(spins.Error(), source);
        return false;
    }
    return true;
}

void Replay::RunRandom(std::uint64_t count, SpinGenerator& generator) {
    for (std::uint64_t i = 0; i < count && !Halted(); ++i) {
        // The share done before this spin: at the 4096th of 8192 it is 4095 / 8192. A count of 0
        // never gets here, so the division holds.
        fraction_ = static_cast<double>(i) / static_cast<double>(count);
        PlaySpin(generator.Next());
    }
}

}  // namespace vellantorium
