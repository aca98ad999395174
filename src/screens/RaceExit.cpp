/*
 * Leaves a race through callbacks handed to the loading curtain: one asks for the advert and ends
 * in ExitToMenu, the other tells the curtain when it may lift.
 */
#include "screens/RaceExit.hpp"

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "race/track/LevelManager.hpp"
#include "flow/GameManager.hpp"
#include "ui/LoadingView.hpp"

namespace {

void ExitToMenu() {
    if (PlayerController* player = PlayerController::Instance())
        if (CharController* racer = player->characterController.Get(); racer && racer->bubble_GO)
            racer->bubble_GO->SetActive(false);
    if (GameManager* game = GameManager::Instance()) game->OnExitFromFailureClick();
}

}  // namespace

void LeaveRace(std::string placement) {
    // Cleared before the curtain goes up, because its lift test asks for the loaded state and a
    // level still marked loaded would pass at once.
    if (LevelManager* levels = LevelManager::Instance()) levels->SetLevelLoaded(false);
    Pelmar::Common::View::LoadingView::Show(
        [placement] {
            if (platform::IGameServices* services = foundation::CurrentGameServices())
                services->ShowInterstitial(placement, false, [] { ExitToMenu(); });
            else
                ExitToMenu();
        },
        [] {
            // Without a level manager the test passes, so the curtain does not wait for a load
            // nobody can report.
            LevelManager* levels = LevelManager::Instance();
            return !levels || levels->IsLoaded();
        },
        false, true);
}
