#include "platform/disk_name.h"

#include "platform/code_page.h"

namespace harvanta {

std::string DiskName(std::string_view segment) {
  if (IsValidUtf8(segment)) return std::string(segment);
  return GbkToUtf8KeepingInvalid(segment);
}

}  // namespace harvanta
