#pragma once
// Raises the background loading priority for one load: the constructor sets the given level,
// Dispose (or the destructor) sets normal, not whatever was in force before; scopes are not
// counted, so the first one disposed sets normal for all.
#include "engine/core/Engine.hpp"
#include "platform/Application.hpp"

namespace Pelmar::Common::Utils {

class BackgroundLoadingPriorityScope {
public:
    explicit BackgroundLoadingPriorityScope(platform::LoadingPriority priority);
    ~BackgroundLoadingPriorityScope() { Dispose(); }
    BackgroundLoadingPriorityScope(const BackgroundLoadingPriorityScope&) = delete;
    BackgroundLoadingPriorityScope& operator=(const BackgroundLoadingPriorityScope&) = delete;
    void Dispose();

private:
    static void Apply(platform::LoadingPriority priority);
    platform::LoadingPriority _defaultPriority = platform::LoadingPriority::Normal;
    bool m_Disposed = false;
};

}  // namespace Pelmar::Common::Utils
