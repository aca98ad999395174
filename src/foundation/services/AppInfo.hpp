#pragma once
// AppInfo: the application's version text and version code, as the launch canvas shows them. They
// come from the platform's application service; with no engine running, from the build itself.
#include <string>

struct AppInfo {
    static std::string GetVersion();
    static int GetVersionCode();
};
