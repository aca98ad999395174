/*
 * Keeps two loaders on one level: the constructor and Dispose both go through Apply, which sets
 * the engine's scene loading and the platform application together.
 */
#include "foundation/base/BackgroundLoadingPriorityScope.hpp"

#include "foundation/services/PlatformServices.hpp"

namespace Pelmar::Common::Utils {

BackgroundLoadingPriorityScope::BackgroundLoadingPriorityScope(platform::LoadingPriority priority) {
    Apply(priority);
}

void BackgroundLoadingPriorityScope::Dispose() {
    // The destructor calls Dispose again after an explicit call; this test stops that second call
    // from resetting a level another scope has set since.
    if (m_Disposed) return;
    m_Disposed = true;
    Apply(_defaultPriority);
}

void BackgroundLoadingPriorityScope::Apply(platform::LoadingPriority priority) {
    // Without a running engine the application's priority is left alone too.
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // Stands for a priority outside the four cases.
    engine::ThreadPriority level = engine::ThreadPriority::Normal;
    switch (priority) {
        case platform::LoadingPriority::Low:
            level = engine::ThreadPriority::Low;
            break;
        case platform::LoadingPriority::BelowNormal:
            level = engine::ThreadPriority::BelowNormal;
            break;
        case platform::LoadingPriority::Normal:
            level = engine::ThreadPriority::Normal;
            break;
        case platform::LoadingPriority::High:
            level = engine::ThreadPriority::High;
            break;
    }
    e->Scenes().SetBackgroundLoadingPriority(level);
    if (platform::IApplication* app = foundation::CurrentApplication())
        app->SetBackgroundLoadingPriority(priority);
}

}  // namespace Pelmar::Common::Utils
