#pragma once
// The date text of the update manifest: "2012年4月4日16时36分32秒", with the
// time part shortened when its trailing parts are zero.

#include <ctime>
#include <string>

namespace harvanta {

// Date text (GBK) of `time` in local time.
std::string ManifestDateText(std::time_t time);
// Date text (GBK) of the given local calendar time.
std::string ManifestDateText(const std::tm& local);

}  // namespace harvanta
