#pragma once
// Between the engine's texts (GBK bytes) and the window's (QString).

#include <QString>
#include <string>
#include <string_view>

namespace harvanta {

// A text of the engine: GBK.
QString FromEngineText(std::string_view gbk);
// An address: kept when its bytes already are UTF-8 (a link from a UTF-8
// page), otherwise taken as GBK.
QString FromEngineAddress(std::string_view address);
// What the user typed, for the engine.
std::string ToEngineText(const QString& text);

}  // namespace harvanta
