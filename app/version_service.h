#pragma once
// The two questions the main program asks its web service at start-up and
// when the user asks for an update.

#include <QString>

namespace harvanta {

class VersionService {
 public:
  virtual ~VersionService() = default;
  // The announcement text; empty when the service gives no answer.
  virtual QString QueryAnnouncement() = 0;
  // The newest version text; empty when the service gives no answer.
  virtual QString QueryVersion() = 0;
};

}  // namespace harvanta
