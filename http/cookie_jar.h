#pragma once
// The cookie store of the web-service request: one section per host, key = cookie name,
// value = cookie value. Kept in memory for the run of the program, never written to disk.

#include "textutil/ini_text.h"

namespace harvanta {

using CookieJar = IniText;

}  // namespace harvanta
