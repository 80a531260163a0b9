#include "crawler/task_settings.h"

#include <charconv>
#include <string>

#include "textutil/option_values.h"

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

namespace harvanta {

std::vector<std::string> SplitPatterns(std::string_view text) {
  std::vector<std::string> patterns;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find(';', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = text.substr(from, end - from);
    const size_t first = item.find_first_not_of(" \t");
    if (first != std::string_view::npos)
      patterns.emplace_back(item.substr(first, item.find_last_not_of(" \t") - first + 1));
    from = end + 1;
  }
  return patterns;
}

std::string JoinPatterns(const std::vector<std::string>& patterns) {
  std::string text;
  for (const std::string& pattern : patterns) {
    if (!text.empty()) text += ';';
    text += pattern;
  }
  return text;
}

FileFilter WithFilterSettings(FileFilter filter, const SettingsFile& settings) {
  if (auto kilobytes = ParseKilobytes(settings.Value("filters", "max_size_kb")))
    filter.maxKilobytes = *kilobytes;
  if (settings.Has("filters", "accept"))
    filter.patterns = SplitPatterns(settings.Value("filters", "accept"));
  if (auto only = OnlyNamed(settings.Value("filters", "only"))) filter.only = *only;
  return filter;
}

bool WriteFilterSettings(const std::filesystem::path& file, const FileFilter& filter) {
  std::optional<PrivateProfile> profile = PrivateProfile::LoadForRewrite(file);
  return profile &&
         profile->WriteString("filters", "max_size_kb", std::to_string(filter.maxKilobytes)) &&
         profile->WriteString("filters", "accept", JoinPatterns(filter.patterns)) &&
         profile->WriteString("filters", "only", OnlyName(filter.only)) && profile->Save(file);
}

}  // namespace harvanta
