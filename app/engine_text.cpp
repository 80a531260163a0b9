#include "app/engine_text.h"

#include "platform/code_page.h"

namespace harvanta {

QString FromEngineText(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FromEngineAddress(std::string_view address) {
  if (IsValidUtf8(address)) {
    return QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()));
  }
  return FromEngineText(address);
}

std::string ToEngineText(const QString& text) {
  return Utf8ToGbk(text.toStdString());
}

}  // namespace harvanta
