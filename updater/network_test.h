#pragma once
// The updater's network test: does a public host name resolve?

#include <string>

namespace harvanta {

// True when `hostName` resolves to at least one address.
bool NetworkWorks(const std::string& hostName);

}  // namespace harvanta
