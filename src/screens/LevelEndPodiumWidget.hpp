#pragma once
// The 3D podium of the results screen: when its projected copy is enabled it copies the first
// three characters onto its three anchors (bots 0 and 1 of the bot list with the player put at
// the player's place), poses them for the podium, turns their particles off and moves them onto
// the layer the projection camera sees. Each anchor's first child holds its character. A missing
// bot, character or anchor is skipped (logged), so a short race shows a short podium.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

class LevelEndPodiumWidget : public engine::Component {
public:
    static constexpr int CAMERA_3D_TO_UI_LAYER_INDEX = 17;

    std::vector<engine::Ref<engine::Transform>> anchors;  // first, second and third place

    // Copies `character` under the anchor's holder and stands it on the anchor; the copy or null.
    engine::GameObject* CopyAndSetCharacterToAnchor(const engine::GameObject& character,
                                                    engine::Transform& anchor, int position);
    static void SetCamera3dToUILayerRecursively(engine::GameObject& obj);

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void OnEnable() override;
};
