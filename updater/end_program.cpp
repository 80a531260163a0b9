#include "updater/end_program.h"

#include "platform/process.h"
#include "updater/relative_path.h"

namespace harvanta {

bool EndProgram(const std::filesystem::path& installationFolder, std::string_view fileName) {
  auto segments = SafeRelativeSegments(fileName);
  if (!segments || segments->size() != 1) return false;
  auto running = ProcessesRunning(installationFolder / segments->front());
  if (running.empty()) return false;
  return EndProcess(running.front());
}

}  // namespace harvanta
