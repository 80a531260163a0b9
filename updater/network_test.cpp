#include "updater/network_test.h"

#include <netdb.h>
#include <sys/socket.h>

namespace harvanta {

bool NetworkWorks(const std::string& hostName) {
  if (hostName.empty()) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0) return false;
  const bool any = found != nullptr;
  freeaddrinfo(found);
  return any;
}

}  // namespace harvanta
