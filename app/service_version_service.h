#pragma once
// The version and announcement questions asked of the program's web service
// through the scripted request, with the process-wide cookie jar.

#include "app/version_service.h"
#include "http/cookie_jar.h"
#include "http/scripted_request.h"
#include "http/service_request.h"

namespace harvanta {

class ServiceVersionService : public VersionService {
 public:
  ServiceVersionService(CookieJar& jar, ServiceSettings settings);

  // A service is configured when the settings carry its key.
  bool Configured() const override;
  QString QueryAnnouncement() override;
  QString QueryVersion() override;

 private:
  ScriptedRequest request_;
  ServiceSettings settings_;
};

}  // namespace harvanta
