#pragma once
// Every platform service of one run, chosen once at start: the headless desktop set for runs
// without a window, the desktop set for the window, or the recording set for tests. Game code only
// sees the interfaces and never asks which set it got. The owner calls Tick() once per frame (or
// installs a PlatformSystem, which does) and Shutdown() before the engine goes; destroying the
// platform shuts it down too.
#include <memory>

#include "platform/Application.hpp"
#include "platform/CallJournal.hpp"
#include "platform/Gallery.hpp"
#include "platform/GameServices.hpp"
#include "platform/Http.hpp"
#include "platform/Notifications.hpp"
#include "platform/PlatformHooks.hpp"
#include "platform/PlatformSettings.hpp"
#include "platform/Store.hpp"
#include "platform/Vibrator.hpp"

namespace platform {

struct Platform {
    std::shared_ptr<PlatformSettings> settings;  // live: the services read it at each request
    std::shared_ptr<PlatformHooks> hooks;
    std::shared_ptr<CallJournal> calls;  // the recording set's journal; null otherwise
    std::unique_ptr<IGameServices> gameServices;
    std::unique_ptr<IStore> store;
    std::unique_ptr<INotifications> notifications;
    std::unique_ptr<IHttp> http;
    std::unique_ptr<IGallery> gallery;
    std::unique_ptr<IApplication> application;
    std::unique_ptr<IVibrator> vibrator;

    Platform() = default;
    Platform(Platform&&) noexcept = default;
    Platform& operator=(Platform&& other) noexcept;
    ~Platform();

    // Game services first: the initialisation event and advert outcomes of a frame come before
    // the other services' answers.
    void Tick();
    void Shutdown();
};

// The desktop services with headless choices: no program is started (URLs are noted), adverts and
// purchases end as the settings say. `settings.headless` is forced on.
Platform MakeHeadlessPlatform(const PlatformSettings& settings);
// The same services as the settings say (a windowed run sets headless off to open URLs).
Platform MakeDesktopPlatform(const PlatformSettings& settings);
// The headless services behind recording doubles, with `calls` set. Nothing reaches the network
// (settings.http.networkAllowed is turned off; canned answers still come), and without a data
// folder nothing reaches the disk.
Platform MakeRecordingPlatform(PlatformSettings settings = {});

}  // namespace platform
