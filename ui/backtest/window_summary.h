#pragma once

#include <QString>

#include "backtest_job.h"

namespace vellantorium {

class ActiveResources;

// The figures of "--summary" for the backtest window, in the active language:
// the same figures in the same order, numbers as the language writes them,
// the hits of 0-36 in rows and the categories in a table of fitted columns.
// Lines for a fixed-width font.
QString WindowSummary(const BacktestResult& result, const ActiveResources& resources);

// What was wrong with a spins file, in the active language.
QString SpinsProblemText(const BacktestResult& result, const QString& file, const ActiveResources& resources);

}  // namespace vellantorium
