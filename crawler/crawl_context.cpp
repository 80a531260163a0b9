#include "crawler/crawl_context.h"

namespace harvanta {

EventPumpDuringStage::EventPumpDuringStage(CrawlContext& context) : fetcher_(context.fetcher) {
  CrawlFrontEnd& frontEnd = context.frontEnd;
  fetcher_.SetEventPump([&frontEnd] { frontEnd.DeliverPendingEvents(); });
}

EventPumpDuringStage::~EventPumpDuringStage() {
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
