#pragma once
// The target modes' views: the 3D score label over a target's ring (TargetModeScoreIndicator),
// which keeps the same size on screen whatever the camera's distance, the holder of the labels'
// template (TargetModeScoreIndicatorContainer), and the in-race height meter
// (TargetModeHeightMeter), whose caret follows the player's height between the top of the
// track and the game-over line.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class RectTransform;
class TextMesh;
class Scene;
enum class LoadSceneMode;
}  // namespace engine

namespace Lirrow::UI::View {

class TargetModeScoreIndicator : public engine::Component {
public:
    float fudgeFactor = 0;  // not read
    engine::Ref<engine::TextMesh> label;
    engine::Ref<engine::Transform> mainCameraTransform;
    bool hasCamera = false;

    std::string Text() const;
    void SetText(std::string text);
    void Show();
    void Hide();

    void VisitRefs(engine::RefVisitor& visit) override;

private:
    void LateUpdate() override;
    void SetShown(bool shown);
};

class TargetModeScoreIndicatorContainer : public engine::Component {
public:
    engine::Ref<engine::GameObject> indicatorPrefab;

    void VisitRefs(engine::RefVisitor& visit) override { visit("indicatorPrefab", indicatorPrefab); }
};

class TargetModeHeightMeter : public engine::Component {
public:
    static constexpr const char* kGameOverTag = "gameOver";

    engine::Ref<engine::RectTransform> caret;
    float rectHeight = 0;
    float anchoredPositionX = 0;
    float rectHalfHeight = 0;
    float ratio = 0;

    void Show();
    void Hide();

    void VisitRefs(engine::RefVisitor& visit) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Update() override;
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    bool m_Subscribed = false;
};

}  // namespace Lirrow::UI::View
