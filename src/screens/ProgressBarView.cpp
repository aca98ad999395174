/*
 * Draws progress as a filled bar and moves the markers of the player and the leading bot along it.
 * SetProgress does the main work: it prepares the view on first use, sets or tweens the fill,
 * places the player's marker, then asks GetFirstBotInRace for a leader and either places or hides
 * the other marker. m_Fill holds the newest fill tween, which is the one Kill stops.
 */
#include "screens/ProgressBarView.hpp"

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/canvas/UiTweens.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/profiles/PlayerProfileView.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "race/rules/RaceManager.hpp"
#include "flow/GameManager.hpp"
#include "screens/RacerProfiles.hpp"

void ProgressBarView::Start() {
    UIView::Start();
    Open(true, nullptr);
}

void ProgressBarView::Initialize() {
    // SetProgress calls this each time, so the setup below has to run only once.
    if (_Initialised) return;
    if (Indicator* marker = playerIndicator.Get())
        if (auto* own = marker->GetComponent<PlayerProfileView>()) own->Initialize();
    if (!showFirstBot && aiIndicator) aiIndicator->Hide();
    _Initialised = true;
}

float ProgressBarView::Fill() const {
    engine::Image* bar = fillBar.Get();
    return bar ? bar->FillAmount() : 0;
}

void ProgressBarView::Kill() {
    m_Fill.Kill();
}

void ProgressBarView::SetProgress(std::function<void()> callBack, float startValue, float endValue,
                                  float duration, bool kill) {
    Initialize();
    if (duration > 0 && kill) Kill();
    if (engine::Image* bar = fillBar.Get()) {
        bar->SetFillAmount(startValue);
        if (duration > 0) {
            m_Fill = engine::UiTweens::FillAmount(*bar, endValue, duration).SetEase(engine::Ease::Linear);
            if (callBack) m_Fill.OnComplete(std::move(callBack));
        } else {
            bar->SetFillAmount(endValue);
        }
    }
    const float width = progressBarGroup ? progressBarGroup->Rect().width : 0;
    PlayerController* player = PlayerController::Instance();
    // Position 0 is the lead. Without a player the -1 still passes the playerPos != 0 test below,
    // so a leading bot can be shown.
    const int playerPos = player ? player->currentRacePos : -1;
    if (Indicator* marker = playerIndicator.Get()) marker->SetProgress(width, endValue, playerPos);

    Indicator* leaderMarker = aiIndicator.Get();
    RaceManager* race = RaceManager::Instance();
    GameManager* game = GameManager::Instance();
    CharController* leader = nullptr;
    if (showFirstBot && playerPos != 0 && race && !race->CharactersPositions.empty() && game)
        leader = GetFirstBotInRace();
    if (leader && leaderMarker) {
        // A leader is looked for only after game was checked, so game needs no check here. The
        // percent becomes a fraction like endValue: 45 gives 0.45.
        leaderMarker->SetProgress(width, game->GetPlayerProgressPercent(*leader) / 100.0f,
                                  leader->RacePosition());
        return;
    }
    HideLeader();
}

void ProgressBarView::HideLeader() {
    if (Indicator* marker = aiIndicator.Get()) marker->Hide();
}

// The front of CharactersPositions is used as an index into botControllers: 3 means
// botControllers[3] leads, and an index out of range gives null. The marker gets the bot's profile
// here too, when the leader changes. Null also comes back when that bot's character is the
// player's own.
CharController* ProgressBarView::GetFirstBotInRace() {
    if (!showFirstBot) return nullptr;
    RaceManager* race = RaceManager::Instance();
    BotManager* bots = BotManager::Instance();
    if (!race || !bots || race->CharactersPositions.empty()) return nullptr;
    const int k = race->CharactersPositions.front();
    if (k < 0 || k >= static_cast<int>(bots->botControllers.size())) return nullptr;
    BotController* bot = bots->botControllers[static_cast<std::size_t>(k)];
    if (!bot) return nullptr;
    if (Indicator* marker = aiIndicator.Get(); marker && bot != m_LeaderShown) {
        marker->SetProfile(race_profiles::OfBot(*bot).get());
        m_LeaderShown = bot;
    }
    CharController* racer = bot->characterController.Get();
    PlayerController* player = PlayerController::Instance();
    if (!racer || (player && player->characterController.Get() == racer)) return nullptr;
    return racer;
}

// RaceNum counts from 0, so 0 reads "LEVEL 1".
void ProgressBarView::UpdateLevelText() {
    if (engine::Text* label = levelText.Get())
        label->SetText("LEVEL " + std::to_string(DataManager::GetRaceSettings().RaceNum + 1));
}
