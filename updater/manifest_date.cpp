#include "updater/manifest_date.h"

#include "platform/code_page.h"

namespace harvanta {

std::string ManifestDateText(const std::tm& t) {
  std::string text = std::to_string(t.tm_year + 1900) + "年" + std::to_string(t.tm_mon + 1) + "月" +
                     std::to_string(t.tm_mday) + "日";
  if (t.tm_sec != 0) {
    text += std::to_string(t.tm_hour) + "时" + std::to_string(t.tm_min) + "分" +
            std::to_string(t.tm_sec) + "秒";
  } else if (t.tm_min != 0) {
    text += std::to_string(t.tm_hour) + "时" + std::to_string(t.tm_min) + "分";
  } else if (t.tm_hour != 0) {
    text += std::to_string(t.tm_hour) + "时";
  }
  return Utf8ToGbk(text);
}

std::string ManifestDateText(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return ManifestDateText(local);
}

}  // namespace harvanta
