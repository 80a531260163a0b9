#include "app/filter_store.h"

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
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  return WriteFilterSettings(file, filter);
}

}  // namespace harvanta
