#include "crawler/crawl_context.h"

namespace harvanta {

StageTransfers::StageTransfers(CrawlContext& context) : fetcher_(context.fetcher) {
  CrawlFrontEnd& frontEnd = context.frontEnd;
  AppState& state = context.state;
  fetcher_.SetEventPump([&frontEnd] { frontEnd.DeliverPendingEvents(); });
  fetcher_.SetConnections(TaskOptions::ClampConnections(state.options.connections));
  TransferPool& pool = fetcher_.Transfers();
  pool.SetLimits(fetcher_.limits());
  pool.SetEventPump(fetcher_.eventPump());
  pool.SetPause(state.options.wait);
  pool.SetStopCheck([&state, outer = fetcher_.stopCheck()] {
    return state.stopRequested != 0 || (outer && outer());
  });
}

StageTransfers::~StageTransfers() {
  // The stage has ended every transfer it started before its own state went.
  TransferPool& pool = fetcher_.Transfers();
  pool.SetStopCheck({});
  pool.SetEventPump({});
  pool.SetPause({});
  fetcher_.SetEventPump({});
}

int AppendTaskRow(CrawlContext& context, std::string_view title, std::string_view address,
                  std::string_view stateText) {
  const int row = context.state.nextRow;
  context.frontEnd.AppendRow(row, title, address, stateText);
  ++context.state.nextRow;
  return row;
}

}  // namespace harvanta
