/*
 * Turns the command line into one run and returns its exit status: a parse error or --help ends
 * early, a risk run goes to RunRisk and the rest to RunReplay.
 */
#include <iostream>
#include <string>
#include <vector>

#include "replay_options.h"
#include "replay_run.h"
#include "risk_run.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const vellantorium::ParsedOptions parsed = vellantorium::ParseReplayOptions(arguments);
    // Tested before help, so --help beside a bad option still reports the error.
    if (!parsed.error.empty()) {
        std::cerr << "vellantorium-replay: " << parsed.error << " (see --help)\n";
        return vellantorium::kReplayBadInput;
    }
    if (parsed.options.help) {
        std::cout << vellantorium::kReplayUsage << vellantorium::kRiskUsage;
        return vellantorium::kReplayOk;
    }
    if (parsed.options.risk.Wanted()) return vellantorium::RunRisk(parsed.options, std::cout, std::cerr);
    return vellantorium::RunReplay(parsed.options, std::cin, std::cout, std::cerr);
}
