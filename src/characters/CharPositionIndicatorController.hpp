#pragma once
// The label over a bot's head. It starts in position mode (the bot's place as an ordinal,
// "1st", "2nd", ..., riding above the body) and switches once, when the bot gets its racer
// profile, to profile mode: the profile label fades in as the camera comes close and is kept
// only for bots within two places of the player in the standings; a hidden profile label is not
// placed or faded (that is done as it shows again, before it is drawn).
//
// In both modes the label rides above the bot's body (the label is not the body's child, so it
// does not roll with it). The profile label's name is a 3D text, which the scene draws with its
// own colour: its opacity follows the label's canvas group.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class TextMesh;
class SpriteRenderer;
class CanvasGroup;
class Transform;
}  // namespace engine
class CharController;

class CharPositionIndicatorController : public engine::Component {
public:
    engine::Ref<CharController> charController;
    engine::Ref<engine::TextMesh> nickname;
    engine::Ref<engine::SpriteRenderer> flag;
    engine::Ref<engine::TextMesh> positionText;
    engine::Ref<engine::GameObject> Container;
    bool hybridMeta = false;
    engine::Ref<engine::GameObject> profileContainer;
    float visibilityDistance = 5;
    float visibilityMax = 0.9f;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::TextMesh> profileName;  // the profile label's name, found in it when unset
    std::string text;

    // The ordinal of a 0-based place: 0 -> "1st", 1 -> "2nd", 2 -> "3rd", else "<n>th".
    static std::string Ordinal(int pos);
    // The profile label's opacity at `d` metres from the camera (0 at and beyond the distance).
    static float OpacityAt(float d, float visibilityDistance, float visibilityMax);

    void UpdateProfile(const std::string& displayName);
    void UpdatePosNum(int newPos);
    void CheckTextVisibility();
    float DistanceFromCamera() const;

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetProfileOpacity(float alpha);
};
