#pragma once
// The two questions the main program asks its web service at start-up and
// when the user asks for an update.

#include <QString>

namespace harvanta {

class VersionService {
 public:
  virtual ~VersionService() = default;
  // Whether a service is configured at all; without one no question is sent.
  virtual bool Configured() const = 0;
  // The announcement text; empty when the service gives no answer.
  virtual QString QueryAnnouncement() = 0;
  // The newest version text; empty when the service gives no answer.
  virtual QString QueryVersion() = 0;
};

}  // namespace harvanta
