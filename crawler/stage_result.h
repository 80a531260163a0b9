#pragma once
// How a stage of a task ended, for the front end that ran it.

namespace harvanta {

enum class StageEnd {
  Finished,     // ran to its end
  Stopped,      // the stop command ended it
  StartFailed,  // the analysis could not open its start page
};

struct StageResult {
  StageEnd end = StageEnd::Finished;
  int failed = 0;  // pages (analysis) or files (download) that could not be fetched or written
};

}  // namespace harvanta
