#pragma once
// What the statistics commands keep between commands: the tone-statistics run (ToneStats with
// SyllableUnit, NewGroup, GroupNumber and PlotX), whether a run is open, CoordSwap of the tone-pattern
// chart, and the duration group the last addition went to.

#include "stats/duration_stats.h"
#include "stats/stats_session.h"

namespace voxtrel {

struct StatsState {
  stats::ToneRun run;
  bool run_open = false;    // from a started 40029 to its end (the rule keeps 40029 grayed meanwhile)
  bool coord_swap = false;  // CoordSwap: the chart shows the other coordinates than its file's
  stats::DurationGroupState durations;
};

}  // namespace voxtrel
