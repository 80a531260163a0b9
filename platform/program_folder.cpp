#include "platform/program_folder.h"

#include <system_error>

namespace harvanta {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return std::filesystem::current_path(ec);
  return program.parent_path();
}

}  // namespace harvanta
