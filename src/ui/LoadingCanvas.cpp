/*
 * Shows start-up progress on a slider, driven through a hook that Awake installs if StartupHooks
 * exist by then, and fills in the version label.
 */
#include "ui/LoadingCanvas.hpp"

#include "engine/canvas/UiTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "foundation/services/AppInfo.hpp"
#include "foundation/base/StartupHooks.hpp"

namespace Game {

void LoadingCanvas::Awake() {
    if (StartupHooks* hooks = StartupHooks::Current()) {
        // The hook may be called after this canvas is gone; the handle then yields null and the
        // call does nothing.
        engine::Ref<LoadingCanvas> self(this);
        hooks->setProgress = [self](float progress, bool animate) {
            if (LoadingCanvas* c = self.Get()) c->SetProgress(progress, animate);
        };
    }
}

void LoadingCanvas::Start() {
    if (versionText)
        versionText->SetText(fmt::format("v{0} ({1})", AppInfo::GetVersion(), AppInfo::GetVersionCode()));
}

void LoadingCanvas::SetProgress(float progress, bool animate) {
    engine::Slider* s = slider.Get();
    if (!s) return;
    // A fill still running would otherwise keep writing over the new value.
    engine::Tweens::Kill(*s);
    if (animate)
        engine::UiTweens::Value(*s, progress, 0.25f);
    else
        s->SetValue(progress);
}

}  // namespace Game
