/*
 * Runs the in-race screen: opening it starts the progress updates and sets up the key and kick
 * counters, and closing it stops the progress updates. The player's place arrives by event from
 * the score manager, subscribed once in Initialise, and UpdatePositionText turns it into a rank
 * picture or text. That method also arms the punch, which LateUpdate plays frame by frame through
 * AdvancePunch.
 */
#include "screens/InGameScreen.hpp"

#include <algorithm>
#include <cmath>

#include "characters/CharController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/math/Math.hpp"
#include "foundation/remote/ABTestLoader.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/services/PlatformServices.hpp"
#include "meta/ChestroomController.hpp"
#include "race/track/LevelManager.hpp"
#include "flow/ChestroomManager.hpp"
#include "flow/GameManager.hpp"
#include "flow/RaceScreensLink.hpp"
#include "flow/ScoreManager.hpp"
#include "screens/RaceExit.hpp"
#include "ui/UIManager.hpp"

using Pelmar::UISystem::UIManager;

void InGameScreen::Awake() {
    UIScreen::Awake();
    // The opener reports false when there is no UI manager or no screen was opened, so its caller
    // can tell. OnDestroy clears it again.
    RaceScreensLink::Of(GetEngine()).OpenInGame = [] {
        UIManager* ui = UIManager::Instance();
        return ui && ui->OpenScreen<InGameScreen>() != nullptr;
    };
}

void InGameScreen::OnDestroy() {
    RaceScreensLink::Of(GetEngine()).OpenInGame = nullptr;
    if (ScoreManager* score = ScoreManager::Instance(); score && m_PositionToken)
        score->OnPlayerPosChanged.Remove(m_PositionToken);
}

void InGameScreen::Initialise() {
    // Open calls this at each opening; without the flag each one would add another handler and
    // overwrite the token needed to remove the last.
    if (_initialised) return;
    _initialised = true;
    if (ScoreManager* score = ScoreManager::Instance())
        m_PositionToken = score->OnPlayerPosChanged.Add([this](int pos) { UpdatePositionText(pos); });
}

void InGameScreen::Open(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    Initialise();
    UIScreen::Open(useTransition, std::move(transitionParams));
    _showProgress = true;
    if (ChestRoomKeysPopUp* keys = chestRoomKeysPopUp.Get()) {
        // With the meta progression off the race's side panel of keys counts them instead.
        if (ChestroomManager::IsChestRoomOn() && ChestroomController::HybridMetaOn())
            keys->Show();
        else
            keys->GetGameObject().SetActive(false);
    }
    // The counter is on the screen only while it counts.
    if (KillCountPopUp* kills = killCountPopUp.Get()) {
        // The object is switched before Show because disabling a counter drops its subscription;
        // with the feature off, Show returns without subscribing.
        kills->GetGameObject().SetActive(KillCountPopUp::KillCountEnabled());
        kills->Show();
    }
    if (playerProgress) playerProgress->UpdateLevelText();
    // The place as it stands when the screen opens (after a revive, the restored one).
    if (PlayerController* player = PlayerController::Instance(); player && player->currentRacePos >= 0)
        UpdatePositionText(player->currentRacePos + 1);
}

void InGameScreen::Close(bool useTransition, Pelmar::UISystem::TransitionParamsPtr transitionParams) {
    UIScreen::Close(useTransition, std::move(transitionParams));
    // Only the progress updates stop here; the place subscription stays until the screen is
    // destroyed.
    _showProgress = false;
}

void InGameScreen::Update() {
    if (!_initialised || !_showProgress || !playerProgress) return;
    PlayerController* player = PlayerController::Instance();
    CharController* racer = player ? player->characterController.Get() : nullptr;
    GameManager* game = GameManager::Instance();
    if (!racer || !game) return;
    // The game gives a percentage and the bar takes a share: 45 becomes 0.45.
    playerProgress->SetProgress(nullptr, 0, game->GetPlayerProgressPercent(*racer) / 100.0f, 0, true);
}

// Goes back to the text form; UpdatePositionText hides the text again if the place has a picture.
void InGameScreen::HideRanks() {
    for (auto& rank : ranks)
        if (rank && rank->ActiveSelf()) rank->SetActive(false);
    if (playerPosText) playerPosText->GetGameObject().SetActive(true);
}

void InGameScreen::UpdatePositionText(int pos) {
    HideRanks();
    // Places count from 1, so place 2 looks at entry 1. A place past the list, or an empty entry,
    // keeps the text visible.
    if (pos >= 1 && pos - 1 < static_cast<int>(ranks.size()) && ranks[static_cast<std::size_t>(pos - 1)]) {
        if (playerPosText) playerPosText->GetGameObject().SetActive(false);
        ranks[static_cast<std::size_t>(pos - 1)]->SetActive(true);
    }
    engine::Text* label = playerPosText.Get();
    if (!label) return;
    label->SetText(std::to_string(pos) + "<size=50%>" + std::string(GameManager::GetOrdinalPostfix(pos)));
    // The label's parent is what gets scaled. It is put back to rest first, so a change of place
    // in mid-punch starts a full new punch.
    if (engine::Transform* parent = label->GetTransform().Parent()) {
        engine::Tweens::Kill(*parent);
        parent->SetLocalScale({1, 1, 1});
        m_Punched = parent;
        m_PunchElapsed = 0;
        m_Punching = true;
    }
}

namespace {
constexpr engine::Vec3 kPunch{0.25f, 0.25f, 0};
constexpr float kPunchSeconds = 0.35f;
constexpr float kPunchVibrato = 10;  // swings per second
}  // namespace

void InGameScreen::AdvancePunch(float dt) {
    if (!m_Punching) return;
    engine::Transform* t = m_Punched.Get();
    if (!t) {
        m_Punching = false;
        return;
    }
    m_PunchElapsed += dt;
    // Capped at 1 so that a long frame lands exactly on the end; 0.175 s of 0.35 s gives 0.5.
    const float raw = std::min(m_PunchElapsed / kPunchSeconds, 1.0f);
    // The elastic curve overshoots 1, and without the clamp the fade factor 1 - x would turn
    // negative and flip the swing.
    const float x = std::clamp(engine::Evaluate(engine::Ease::OutElastic, raw), 0.0f, 1.0f);
    // The swings fade to nothing as the punch ends, where it began; the swings back are as
    // strong as the swings out.
    const float cycles = std::max(1.0f, kPunchVibrato * kPunchSeconds);
    // There are 10 * 0.35 = 3.5 swings. At x = 1/14 the wave is 1 and the scale about 1.23; at x =
    // 1 the fade is 0 and the scale is exactly 1.
    const float wave = std::sin(2.0f * engine::Mathf::PI * cycles * x);
    t->SetLocalScale(engine::Vec3{1, 1, 1} + kPunch * (wave * (1.0f - x)));
    if (raw >= 1) m_Punching = false;
}

void InGameScreen::LateUpdate() {
    AdvancePunch(GetEngine().GetTime().DeltaTime());
}

void InGameScreen::OnDisable() {
    if (!m_Punching) return;
    if (engine::Transform* t = m_Punched.Get()) t->SetLocalScale({1, 1, 1});
    m_Punching = false;
}

void InGameScreen::Callback_OnBackButtonClicked() {
    if (!IsOpen()) return;
    LeaveRace("home_button_fs");
}
