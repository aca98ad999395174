/*
 * Drives the glider by playing named animator states and toggling its effects object, skipping
 * whichever of the two is not assigned.
 */
#include "characters/GliderController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Animator.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/services/AnalyticsController.hpp"
#include "platform/PlatformSystem.hpp"
#include "race/rules/TimeScaleManager.hpp"
#include "race/track/TubeSceneController.hpp"

void GliderController::VisitRefs(engine::RefVisitor& visit) {
    visit("anim", anim);
    visit("GliderEffects", GliderEffects);
}

void GliderController::Play(const char* state) {
    if (engine::Animator* a = anim.Get()) a->Play(state, 0, 0);
}

void GliderController::OpenGlider(bool enableEffects) {
    const ABTestLoader* loader = ABTestLoader::Instance();
    if (loader && loader->generalConfig.ShowFSAfterGlider) {
        // Pausing comes before the request, so a completion that runs at once still resumes after
        // the pause. Without a loader there is no advert, and in each case the opening below
        // starts without waiting for the completion.
        Lirrow::TimeScaleManager::Pause();
        // The services call the completion on every outcome, so the clock always comes back.
        platform::PlatformSystem::Of(GetEngine())
            .gameServices->ShowInterstitial(AnalyticsController::GliderFS, true,
                                            [] { Lirrow::TimeScaleManager::Resume(); });
    }
    Play("GliderOpen");
    if (GliderEffects) GliderEffects->SetActive(enableEffects);
}

void GliderController::CloseGlider() {
    if (GliderEffects) GliderEffects->SetActive(false);
    Play("GliderClose");
}

void GliderController::Init() {
    Play("GliderIdle");
}
