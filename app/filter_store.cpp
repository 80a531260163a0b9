#include "app/filter_store.h"

#include <fstream>
#include <system_error>

#include "crawler/task_settings.h"
#include "platform/settings_file.h"

namespace harvanta {

FileFilter FilterStore::Read() const {
  return WithFilterSettings(FileFilter{}, SettingsFile::Read(shippedFile, userFile));
}

bool FilterStore::Write(const FileFilter& filter) const {
  const std::filesystem::path& file = writtenFile();
  if (file.empty()) return false;
  std::error_code error;
  // A file that exists but cannot be read is never replaced by one holding only [filters].
  if (std::filesystem::exists(file, error) && !std::ifstream(file, std::ios::binary)) return false;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  return WriteFilterSettings(file, filter);
}

}  // namespace harvanta
