/*
 * Answers the version text and code from the current application service, looked up on each call,
 * or from the build's constants without one.
 */
#include "foundation/services/AppInfo.hpp"

#include "foundation/services/PlatformServices.hpp"
#include "platform/BuildInfo.hpp"

std::string AppInfo::GetVersion() {
    if (platform::IApplication* app = foundation::CurrentApplication()) return app->Version();
    return platform::kVersion;
}

int AppInfo::GetVersionCode() {
    if (platform::IApplication* app = foundation::CurrentApplication()) return app->VersionCode();
    return platform::kVersionCode;
}
