#include "crawler/crawl_context.h"

#include <cstdlib>

#include "crawler/site_address.h"
#include "http/cookies_txt.h"
#include "platform/file_system.h"

namespace harvanta {

ExchangeOptions TaskExchangeOptions(const AppState& state) {
  ExchangeOptions options;
  options.http2 = true;
  options.retryWhenBusy = true;
  const Login& login = state.options.login;
  if (!login.empty() && !state.startHost.empty()) {
    ExchangeOptions::Credentials credentials;
    const std::string& host = state.startHost;
    const size_t colon = host.find(':');
    credentials.host = host.substr(0, colon);
    const auto start = NormalizeStartAddress(state.startUrl);
    credentials.port = colon != std::string::npos              ? std::atoi(host.c_str() + colon + 1)
                       : start && start->starts_with("https:") ? 443
                                                               : 80;
    credentials.user = login.user;
    credentials.password = login.password;
    options.credentials = std::move(credentials);
  }
  return options;
}

StageTransfers::StageTransfers(CrawlContext& context) : fetcher_(context.fetcher) {
  // Cookies of a browser's login, from the file the task names.
  if (!context.state.options.cookiesFile.empty()) {
    if (auto text = ReadWholeFile(context.state.options.cookiesFile))
      LoadCookiesTxt(*text, fetcher_.Cookies());
  }
  CrawlFrontEnd& frontEnd = context.frontEnd;
  AppState& state = context.state;
  fetcher_.SetConnections(TaskOptions::ClampConnections(state.options.connections));
  fetcher_.SetEventPump([&frontEnd] { frontEnd.DeliverPendingEvents(); });
  // Every request of the stage, its own robots.txt too, ends at the stop command.
  outerStop_ = fetcher_.stopCheck();
  fetcher_.SetStopCheck(
      [&state, outer = outerStop_] { return state.stopRequested != 0 || (outer && outer()); });
  fetcher_.Transfers().SetPause(state.options.wait);
}

StageTransfers::~StageTransfers() {
  // The stage has ended every transfer it started before its own state went.
  fetcher_.Transfers().SetPause({});
  fetcher_.SetStopCheck(std::move(outerStop_));
  fetcher_.SetEventPump({});
}

int AppendTaskRow(CrawlContext& context, std::string_view title, std::string_view address,
                  std::string_view stateText) {
  const int row = context.state.nextRow;
  context.frontEnd.AppendRow(row, title, WithoutPassword(address), stateText);
  ++context.state.nextRow;
  return row;
}

}  // namespace harvanta
