#pragma once
// One cup's row on the cup screen: its title, its world's picture, its dots, the share of players
// it stands for ("top {0}% of players"), and a locked, active or completed look; the current cup's
// row holds the player's profile picture and its play button is the only one that answers.
#include <functional>
#include <string>

#include "engine/canvas/Button.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "meta/CupProgressView.hpp"
#include "ui/Grayscale.hpp"
#include "ui/MultiText.hpp"

class CupData;

class CupView : public engine::Component {
public:
    static constexpr const char* DetailsFormat = "top {0}% of players";

    engine::Ref<MultiText> _cupTitle;
    engine::Ref<engine::Image> _worldImage;
    engine::Ref<engine::Text> _details;
    engine::Ref<engine::GameObject> _activeState;
    engine::Ref<engine::GameObject> _completedState;
    engine::Ref<engine::GameObject> _lockedState;
    engine::Ref<engine::GameObject> _reward;
    engine::Ref<engine::GameObject> _playersTop;
    engine::Ref<engine::Button> _cupButton;
    engine::Ref<CupProgressView> _progressView;
    engine::Ref<engine::RectTransform> _playerProfileAnchor;
    engine::Ref<Pelmar::Common::Utils::Grayscale> _grayscale;
    // What the play button does (open the main menu's tab, start the race); set by the screen.
    std::function<void()> onPlay;

    void SetCup(CupData* cup, int playersPercent);
    void UpdateCup(CupData* cup);
    void Select(engine::GameObject* playerProfileView);
    void Callback_OnCupButtonClicked();

    void VisitRefs(engine::RefVisitor& visit) override;
    std::string DumpState() const override;

private:
    void SetLook(const CupData& cup);
    void PlaceReward();
};
