#pragma once
// The application on the desktop. Version and code come from the build; the system language from
// the settings, else LANG; the data folder is the settings' (nothing on disk without one). OpenUrl
// accepts http and https only; a headless run notes the address and stops there, a desktop run
// starts xdg-open with the address as its one argument (posix_spawn, no shell) and reaps it later.
// Quit and a new target frame rate go to the platform's hooks: the owner of the loop acts on them
// (PlatformSystem passes them to the engine).
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/Application.hpp"
#include "platform/PlatformHooks.hpp"
#include "platform/PlatformSettings.hpp"

namespace platform {

class DesktopApplication final : public IApplication {
public:
    DesktopApplication(std::shared_ptr<PlatformSettings> settings, std::shared_ptr<PlatformHooks> hooks);
    ~DesktopApplication() override;

#define PLATFORM_CALL(R, N, P, A) R N P override;
#include "platform/Application.inc"
#undef PLATFORM_CALL

    void Tick() override {
        Reap(false);
    }
    void Shutdown() override {
        Reap(false);
    }

private:
    void Reap(bool wait);
    std::shared_ptr<PlatformSettings> m_Settings;
    std::shared_ptr<PlatformHooks> m_Hooks;
    std::vector<std::string> m_OpenedUrls;
    std::vector<pid_t> m_Children;
    int m_TargetFrameRate;
    int m_QualityLevel;
    LoadingPriority m_LoadingPriority = LoadingPriority::Normal;
    bool m_QuitRequested = false;
};

}  // namespace platform
