/*
 * Builds the set of services for a run and passes each frame tick and the shutdown on to them in
 * one fixed order. The desktop set is the base: the headless set is the same with one setting
 * forced on, and the recording set wraps each headless service in a double that shares one
 * journal. The services of a set hold the same settings object as the platform, so a change made
 * there is visible to them.
 */
#include "platform/Platform.hpp"

#include "platform/DesktopApplication.hpp"
#include "platform/DesktopGallery.hpp"
#include "platform/DesktopGameServices.hpp"
#include "platform/DesktopHttp.hpp"
#include "platform/DesktopNotifications.hpp"
#include "platform/DesktopStore.hpp"
#include "platform/DesktopVibrator.hpp"
#include "platform/Recording.hpp"

namespace platform {

// The services held so far are shut down before they are replaced; a defaulted assignment would
// destroy them without that call. The source is left with null service pointers, so its own
// destructor has nothing to shut down.
Platform& Platform::operator=(Platform&& other) noexcept {
    if (this != &other) {
        Shutdown();
        settings = std::move(other.settings);
        hooks = std::move(other.hooks);
        calls = std::move(other.calls);
        gameServices = std::move(other.gameServices);
        store = std::move(other.store);
        notifications = std::move(other.notifications);
        http = std::move(other.http);
        gallery = std::move(other.gallery);
        application = std::move(other.application);
        vibrator = std::move(other.vibrator);
    }
    return *this;
}

// Shutdown may already have run, for instance from PlatformSystem, so each service has to accept
// being shut down more than once.
Platform::~Platform() {
    Shutdown();
}

namespace {
template <class F>
void ForEachService(Platform& p, F&& f) {
    // This order is the tick order that Platform.hpp promises, game services first. Shutdown
    // follows it too.
    Service* services[] = {p.gameServices.get(), p.store.get(),       p.notifications.get(), p.http.get(),
                           p.gallery.get(),      p.application.get(), p.vibrator.get()};
    // Pointers are null in a default-constructed or moved-from platform.
    for (Service* s : services)
        if (s) f(*s);
}
}  // namespace

void Platform::Tick() {
    ForEachService(*this, [](Service& s) { s.Tick(); });
}

void Platform::Shutdown() {
    ForEachService(*this, [](Service& s) { s.Shutdown(); });
}

Platform MakeDesktopPlatform(const PlatformSettings& settings) {
    Platform p;
    // A copy is taken, so later changes must go through Platform::settings; the caller's own
    // object is no longer looked at.
    p.settings = std::make_shared<PlatformSettings>(settings);
    // Created empty and handed to the application service below; the owner fills in this same
    // object later, so it must be changed in place and not replaced.
    p.hooks = std::make_shared<PlatformHooks>();
    p.gameServices = std::make_unique<DesktopGameServices>(p.settings);
    p.store = std::make_unique<DesktopStore>(p.settings);
    p.notifications = std::make_unique<DesktopNotifications>(p.settings);
    p.http = std::make_unique<DesktopHttp>(p.settings);
    p.gallery = std::make_unique<DesktopGallery>(p.settings);
    p.application = std::make_unique<DesktopApplication>(p.settings, p.hooks);
    p.vibrator = std::make_unique<DesktopVibrator>(p.settings);
    return p;
}

Platform MakeHeadlessPlatform(const PlatformSettings& settings) {
    PlatformSettings headless = settings;
    headless.headless = true;
    return MakeDesktopPlatform(headless);
}

Platform MakeRecordingPlatform(PlatformSettings settings) {
    settings.http.networkAllowed = false;
    Platform p = MakeHeadlessPlatform(settings);
    // The journal has to exist before the doubles are made, since each one is given this pointer.
    p.calls = std::make_shared<CallJournal>();
    p.gameServices = std::make_unique<RecordingGameServices>(std::move(p.gameServices), p.calls);
    p.store = std::make_unique<RecordingStore>(std::move(p.store), p.calls);
    p.notifications = std::make_unique<RecordingNotifications>(std::move(p.notifications), p.calls);
    p.http = std::make_unique<RecordingHttp>(std::move(p.http), p.calls);
    p.gallery = std::make_unique<RecordingGallery>(std::move(p.gallery), p.calls);
    p.application = std::make_unique<RecordingApplication>(std::move(p.application), p.calls);
    p.vibrator = std::make_unique<RecordingVibrator>(std::move(p.vibrator), p.calls);
    return p;
}

}  // namespace platform
