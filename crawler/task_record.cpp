#include "crawler/task_record.h"

#include <array>
#include <charconv>

#include "crawler/site_address.h"
#include "platform/file_system.h"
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

void AddLine(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += '\t';
    first = false;
    out += EscapeRecordField(field);
  }
  out += '\n';
}

template <typename Number>
std::optional<Number> ToNumber(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

EntryRecord& EntryOf(std::vector<EntryRecord>& entries,
                     std::unordered_map<std::string, size_t>& index, std::string_view address) {
  auto [it, added] = index.try_emplace(std::string(AddressKey(address)), entries.size());
  if (added) {
    entries.emplace_back();
    entries.back().address = std::string(address);
  }
  return entries[it->second];
}

const EntryRecord* FindEntry(const std::vector<EntryRecord>& entries,
                             const std::unordered_map<std::string, size_t>& index,
                             std::string_view address) {
  auto it = index.find(std::string(AddressKey(address)));
  return it == index.end() ? nullptr : &entries[it->second];
}

}  // namespace

const EntryRecord* TaskRecord::FindPage(std::string_view address) const {
  return FindEntry(pages_, pageIndex_, address);
}
const EntryRecord* TaskRecord::FindFile(std::string_view address) const {
  return FindEntry(files_, fileIndex_, address);
}
EntryRecord& TaskRecord::Page(std::string_view address) {
  return EntryOf(pages_, pageIndex_, address);
}
EntryRecord& TaskRecord::File(std::string_view address) {
  return EntryOf(files_, fileIndex_, address);
}

void TaskRecord::ClearPages() {
  pages_.clear();
  pageIndex_.clear();
}

void TaskRecord::SetFiles(std::vector<EntryRecord> list) {
  files_.clear();
  fileIndex_.clear();
  for (EntryRecord& entry : list) File(entry.address) = std::move(entry);
}

std::string TaskRecordText(const TaskRecord& record) {
  std::string out = std::string(kHeader) + "\n";
  out.reserve(64 * (record.pages().size() + record.files().size()) + 256);
  AddLine(out, {"kind", record.kind});
  AddLine(out, {"name", record.name});
  AddLine(out, {"start", record.startUrl});
  AddLine(out, {"connections", std::to_string(record.options.connections)});
  AddLine(out, {"wait", std::to_string(record.options.wait.count())});
  // Every option but the login, which is never written.
  const TaskOptions& options = record.options;
  AddLine(out, {"complete", options.complete ? "yes" : "no"});
  for (const std::string& host : options.requisiteHosts) AddLine(out, {"requisite-host", host});
  AddLine(out, {"filter-only", options.filter.only == FileFilter::Only::Text    ? "text"
                               : options.filter.only == FileFilter::Only::Media ? "media"
                                                                                : "all"});
  for (const std::string& pattern : options.filter.patterns)
    AddLine(out, {"filter-accept", pattern});
  AddLine(out, {"filter-max-size-kb", std::to_string(options.filter.maxKilobytes)});
  AddLine(out, {"robots", options.robots ? "yes" : "no"});
  if (!options.cookiesFile.empty()) AddLine(out, {"cookies-file", options.cookiesFile});
  AddLine(out, {"analysis", kStageNames[static_cast<size_t>(record.analysis)]});
  AddLine(out, {"download", kStageNames[static_cast<size_t>(record.download)]});
  for (const auto* list : {&record.pages(), &record.files()}) {
    const std::string_view tag = list == &record.pages() ? "page" : "file";
    for (const EntryRecord& entry : *list) {
      AddLine(out, {tag, kEntryNames[static_cast<size_t>(entry.state)], std::to_string(entry.size),
                    entry.lastModified, entry.etag, entry.address});
    }
  }
  return out;
}

std::optional<TaskRecord> ParseTaskRecord(std::string_view text) {
  const std::string_view header = kHeader;
  if (!text.starts_with(header) || text.substr(header.size(), 1) != "\n") return std::nullopt;
  TaskRecord record;
  size_t from = header.size() + 1;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string> f = SplitFields(text.substr(from, end - from));
    from = end + 1;
    const std::string& key = f[0];
    if ((key == "page" || key == "file") && f.size() == 6) {
      EntryRecord entry;
      auto state = FromName<EntryState>(kEntryNames, f[1]);
      auto size = ToNumber<std::uint64_t>(f[2]);
      if (!state || !size) continue;
      entry.state = *state;
      entry.size = *size;
      entry.lastModified = f[3];
      entry.etag = f[4];
      entry.address = f[5];
      const bool page = key == "page";
      EntryRecord& kept = page ? record.Page(entry.address) : record.File(entry.address);
      kept = std::move(entry);
    } else if (f.size() == 2) {
      if (key == "kind") record.kind = f[1];
      if (key == "name") record.name = f[1];
      if (key == "start") record.startUrl = f[1];
      if (key == "connections") {
        if (auto n = ToNumber<int>(f[1]))
          record.options.connections = TaskOptions::ClampConnections(*n);
      }
      if (key == "wait") {
        if (auto ms = ToNumber<long long>(f[1]); ms && *ms >= 0)
          record.options.wait = std::chrono::milliseconds(*ms);
      }
      if (key == "complete") record.options.complete = f[1] == "yes";
      if (key == "requisite-host") record.options.requisiteHosts.push_back(f[1]);
      if (key == "filter-only") {
        if (f[1] == "text") record.options.filter.only = FileFilter::Only::Text;
        if (f[1] == "media") record.options.filter.only = FileFilter::Only::Media;
      }
      if (key == "filter-accept") record.options.filter.patterns.push_back(f[1]);
      if (key == "filter-max-size-kb") {
        if (auto kb = ToNumber<std::uint64_t>(f[1])) record.options.filter.maxKilobytes = *kb;
      }
      if (key == "robots") record.options.robots = f[1] == "yes";
      if (key == "cookies-file") record.options.cookiesFile = f[1];
      if (key == "analysis") {
        if (auto s = FromName<StageState>(kStageNames, f[1])) record.analysis = *s;
      }
      if (key == "download") {
        if (auto s = FromName<StageState>(kStageNames, f[1])) record.download = *s;
      }
    }
  }
  return record;
}

std::optional<TaskRecord> ReadTaskRecord(const std::filesystem::path& taskFolder) {
  const auto text = ReadWholeFile(taskFolder / kTaskRecordName);
  if (!text) return std::nullopt;
  return ParseTaskRecord(*text);
}

bool WriteTaskRecord(const std::filesystem::path& taskFolder, const TaskRecord& record) {
  return WriteFileCreatingFolders(taskFolder / kTaskRecordName, TaskRecordText(record));
}

}  // namespace harvanta
