#include "app/service_version_service.h"

#include "app/engine_text.h"

namespace harvanta {

ServiceVersionService::ServiceVersionService(CookieJar& jar, ServiceSettings settings)
    : request_(jar), settings_(std::move(settings)) {}

bool ServiceVersionService::Configured() const {
  return !settings_.key.empty();
}

QString ServiceVersionService::QueryAnnouncement() {
  return FromEngineText(harvanta::QueryAnnouncement(request_, settings_));
}

QString ServiceVersionService::QueryVersion() {
  return FromEngineText(harvanta::QueryVersion(request_, settings_));
}

}  // namespace harvanta
