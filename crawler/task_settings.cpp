#include "crawler/task_settings.h"

#include <charconv>
#include <string>

namespace harvanta {

TaskOptions WithTransferSettings(TaskOptions options, const SettingsFile& settings) {
  const std::string connections = settings.Value("transfer", "connections");
  int count = 0;
  auto [end, error] =
      std::from_chars(connections.data(), connections.data() + connections.size(), count);
  if (!connections.empty() && error == std::errc() &&
      end == connections.data() + connections.size())
    options.connections = TaskOptions::ClampConnections(count);

  const std::string wait = settings.Value("transfer", "wait");
  double seconds = 0;
  auto [waitEnd, waitError] = std::from_chars(wait.data(), wait.data() + wait.size(), seconds);
  if (!wait.empty() && waitError == std::errc() && waitEnd == wait.data() + wait.size() &&
      seconds >= 0 && seconds <= 3600)
    options.wait = std::chrono::milliseconds(static_cast<long long>(seconds * 1000 + 0.5));
  return options;
}

}  // namespace harvanta
