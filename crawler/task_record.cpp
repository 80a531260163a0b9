#include "crawler/task_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "crawler/site_address.h"
#include "platform/file_system.h"
#include "textutil/option_values.h"
#include "textutil/record_field.h"

namespace harvanta {
namespace {

constexpr char kHeader[] = "harvanta-task\t1";

constexpr std::array<std::string_view, 5> kStageNames = {"not-run", "running", "finished",
                                                         "stopped", "start-failed"};
constexpr std::array<std::string_view, 3> kEntryNames = {"listed", "done", "failed"};

template <typename Enum, size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (;;) {
    const size_t tab = line.find('\t', from);
    fields.push_back(UnescapeRecordField(line.substr(from, tab - from)));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

// Writes the record's lines, one at a time, to `sink`.
class LineWriter {
 public:
  explicit LineWriter(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {}
  void operator()(std::initializer_list<std::string_view> fields) {
    line_.clear();
    bool first = true;
    for (std::string_view field : fields) {
      if (!first) line_ += '\t';
      first = false;
      AppendRecordField(line_, field);
    }
    line_ += '\n';
    sink_(line_);
  }

 private:
  std::function<void(std::string_view)> sink_;
  std::string line_;
};

template <typename Number>
std::optional<Number> ToNumber(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

EntryRecord& EntryOf(TaskRecord::Entries& entries,
                     std::unordered_map<std::string_view, size_t>& index,
                     std::string_view address) {
  if (auto it = index.find(AddressKey(address)); it != index.end()) return entries[it->second];
  entries.emplace_back();
  entries.back().address = std::string(address);
  index.emplace(AddressKey(entries.back().address), entries.size() - 1);
  return entries.back();
}

const EntryRecord* FindEntry(const TaskRecord::Entries& entries,
                             const std::unordered_map<std::string_view, size_t>& index,
                             std::string_view address) {
  auto it = index.find(AddressKey(address));
  return it == index.end() ? nullptr : &entries[it->second];
}

// What an entry knows, but its address.
void TakeState(EntryRecord& to, EntryRecord&& from) {
  to.state = from.state;
  to.size = from.size;
  to.lastModified = std::move(from.lastModified);
  to.etag = std::move(from.etag);
}

// The entry of a page or file line's fields; nothing when they are not an entry.
std::optional<EntryRecord> EntryOfFields(const std::vector<std::string>& f) {
  auto state = FromName<EntryState>(kEntryNames, f[1]);
  auto size = ToNumber<std::uint64_t>(f[2]);
  if (!state || !size) return std::nullopt;
  EntryRecord entry;
  entry.state = *state;
  entry.size = *size;
  entry.lastModified = f[3];
  entry.etag = f[4];
  entry.address = f[5];
  return entry;
}

}  // namespace

void WriteLines(const TaskRecord& record, const std::function<void(std::string_view)>& sink) {
  sink(std::string(kHeader) + "\n");
  LineWriter AddLine(sink);
  AddLine({"kind", record.kind});
  AddLine({"name", record.name});
  AddLine({"start", WithoutPassword(record.startUrl)});
  AddLine({"connections", std::to_string(record.options.connections)});
  AddLine({"wait", std::to_string(record.options.wait.count())});
  // Every option but the login, which is never written.
  const TaskOptions& options = record.options;
  AddLine({"complete", options.complete ? "yes" : "no"});
  for (const std::string& host : options.requisiteHosts) AddLine({"requisite-host", host});
  AddLine({"filter-only", OnlyName(options.filter.only)});
  for (const std::string& pattern : options.filter.patterns) AddLine({"filter-accept", pattern});
  AddLine({"filter-max-size-kb", std::to_string(options.filter.maxKilobytes)});
  AddLine({"robots", options.robots ? "yes" : "no"});
  if (!options.cookiesFile.empty()) AddLine({"cookies-file", options.cookiesFile});
  AddLine({"analysis", kStageNames[static_cast<size_t>(record.analysis)]});
  AddLine({"download", kStageNames[static_cast<size_t>(record.download)]});
  for (const EntryRecord& entry : record.files()) {
    AddLine({"file", kEntryNames[static_cast<size_t>(entry.state)], std::to_string(entry.size),
             entry.lastModified, entry.etag, entry.address});
  }
  // The pages' lines go out as they stand, after the files.
  for (const std::string& chunk : record.pageLines_) sink(chunk);
}

void TaskRecord::AppendPageLine(std::string_view line, bool newline) {
  // In chunks of a fixed size: a text that doubled as it grew would hold twice its size for a
  // moment, and often half again for good.
  constexpr size_t kChunk = 1 << 20;
  const size_t size = line.size() + (newline ? 1 : 0);
  if (pageLines_.empty() || pageLines_.back().size() + size > kChunk) {
    pageLines_.emplace_back();
    pageLines_.back().reserve(std::max(kChunk, size));
  }
  pageLines_.back() += line;
  if (newline) pageLines_.back() += '\n';
}

void TaskRecord::AddPage(const EntryRecord& entry) {
  LineWriter AddLine([this](std::string_view line) { AppendPageLine(line); });
  AddLine({"page", kEntryNames[static_cast<size_t>(entry.state)], std::to_string(entry.size),
           entry.lastModified, entry.etag, entry.address});
}

const EntryRecord* TaskRecord::FindFile(std::string_view address) const {
  return FindEntry(files_, fileIndex_, address);
}
EntryRecord& TaskRecord::File(std::string_view address) {
  return EntryOf(files_, fileIndex_, address);
}

TaskRecord::TaskRecord(const TaskRecord& other)
    : kind(other.kind),
      name(other.name),
      startUrl(other.startUrl),
      options(other.options),
      analysis(other.analysis),
      download(other.download),
      files_(other.files_),
      pageLines_(other.pageLines_) {
  Reindex();
}

TaskRecord& TaskRecord::operator=(const TaskRecord& other) {
  if (this != &other) *this = TaskRecord(other);
  return *this;
}

void TaskRecord::Reindex() {
  fileIndex_.clear();
  for (size_t i = 0; i < files_.size(); ++i) fileIndex_.emplace(AddressKey(files_[i].address), i);
}

void TaskRecord::ClearPages() {
  std::vector<std::string>().swap(pageLines_);
}

void TaskRecord::ForEachPage(const std::function<void(const EntryRecord&)>& visit) const {
  // Read one line at a time, never all into entries at once.
  for (std::string_view lines : pageLines_) {
    while (!lines.empty()) {
      const size_t end = std::min(lines.find('\n'), lines.size());
      const std::optional<EntryRecord> entry = ParsePageLine(lines.substr(0, end));
      lines.remove_prefix(std::min(end + 1, lines.size()));
      if (entry) visit(*entry);
    }
  }
}

std::vector<std::string> TaskRecord::TakePageLines() {
  std::vector<std::string> lines = std::move(pageLines_);
  ClearPages();
  return lines;
}

std::optional<EntryRecord> ParsePageLine(std::string_view line) {
  const std::vector<std::string> f = SplitFields(line);
  if (f.size() != 6 || f[0] != "page") return std::nullopt;
  return EntryOfFields(f);
}

void TaskRecord::SetFiles(std::vector<EntryRecord> list) {
  fileIndex_.clear();
  files_.clear();
  for (EntryRecord& entry : list) TakeState(File(entry.address), std::move(entry));
}

std::string TaskRecordText(const TaskRecord& record) {
  std::string out;
  WriteLines(record, [&out](std::string_view line) { out += line; });
  return out;
}

void TaskRecord::ReadLine(std::string_view line) {
  if (line.starts_with("page\t")) {
    AppendPageLine(line, /*newline=*/true);
    return;
  }
  const std::vector<std::string> f = SplitFields(line);
  const std::string& key = f[0];
  if (key == "file" && f.size() == 6) {
    if (std::optional<EntryRecord> entry = EntryOfFields(f)) {
      const std::string address = entry->address;
      TakeState(File(address), std::move(*entry));
    }
  } else if (f.size() == 2) {
    if (key == "kind") kind = f[1];
    if (key == "name") name = f[1];
    if (key == "start") startUrl = f[1];
    if (key == "connections") {
      if (auto n = ToNumber<int>(f[1])) options.connections = TaskOptions::ClampConnections(*n);
    }
    if (key == "wait") {
      if (auto ms = ToNumber<long long>(f[1]); ms && *ms >= 0)
        options.wait = std::chrono::milliseconds(*ms);
    }
    if (key == "complete") options.complete = f[1] == "yes";
    if (key == "requisite-host") options.requisiteHosts.push_back(f[1]);
    if (key == "filter-only") {
      if (auto only = OnlyNamed(f[1])) options.filter.only = *only;
    }
    if (key == "filter-accept") options.filter.patterns.push_back(f[1]);
    if (key == "filter-max-size-kb") {
      if (auto kb = ParseKilobytes(f[1])) options.filter.maxKilobytes = *kb;
    }
    if (key == "robots") options.robots = f[1] == "yes";
    if (key == "cookies-file") options.cookiesFile = f[1];
    if (key == "analysis") {
      if (auto s = FromName<StageState>(kStageNames, f[1])) analysis = *s;
    }
    if (key == "download") {
      if (auto s = FromName<StageState>(kStageNames, f[1])) download = *s;
    }
  }
}

std::optional<TaskRecord> ParseTaskRecord(std::string_view text) {
  const std::string_view header = kHeader;
  if (!text.starts_with(header) || text.substr(header.size(), 1) != "\n") return std::nullopt;
  TaskRecord record;
  size_t from = header.size() + 1;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    record.ReadLine(text.substr(from, end - from));
    from = end + 1;
  }
  return record;
}

StageState StageStateOf(StageEnd end) {
  switch (end) {
    case StageEnd::Finished:
      return StageState::Finished;
    case StageEnd::Stopped:
      return StageState::Stopped;
    case StageEnd::StartFailed:
      return StageState::StartFailed;
  }
  return StageState::Stopped;
}

std::optional<TaskRecord> ReadTaskRecord(const std::filesystem::path& taskFolder) {
  return TaskRecord::Read(taskFolder, /*summaryOnly=*/false);
}

std::optional<TaskRecord> ReadTaskSummary(const std::filesystem::path& taskFolder) {
  return TaskRecord::Read(taskFolder, /*summaryOnly=*/true);
}

std::optional<TaskRecord> TaskRecord::Read(const std::filesystem::path& taskFolder,
                                           bool summaryOnly) {
  // Read line by line: a large site's record runs to megabytes.
  std::FILE* file = std::fopen((taskFolder / kTaskRecordName).c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  TaskRecord record;
  char* buffer = nullptr;
  size_t capacity = 0;
  bool headerSeen = false;
  for (ssize_t length; (length = getline(&buffer, &capacity, file)) >= 0;) {
    std::string_view line(buffer, static_cast<size_t>(length));
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (!headerSeen) {
      if (line != kHeader) break;
      headerSeen = true;
      continue;
    }
    // Entries come after everything else (see WriteLines).
    if (summaryOnly && (line.starts_with("page\t") || line.starts_with("file\t"))) break;
    record.ReadLine(line);
  }
  std::free(buffer);
  std::fclose(file);
  if (!headerSeen) return std::nullopt;
  return record;
}

bool WriteTaskRecord(const std::filesystem::path& taskFolder, const TaskRecord& record) {
  // Written line by line (a large site's record runs to megabytes), whole or not at all.
  const std::filesystem::path target = taskFolder / kTaskRecordName;
  const std::vector<std::filesystem::path> made = CreateMissingFolders(taskFolder);
  const std::filesystem::path temp = TemporarySibling(target);
  std::FILE* file = std::fopen(temp.c_str(), "wbx");
  bool ok = file != nullptr;
  if (ok) {
    WriteLines(record, [&](std::string_view line) {
      ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    });
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
  }
  if (!ok) RemoveFoldersIfEmpty(made);
  return ok;
}

}  // namespace harvanta
