/*
 * Stands copies of the racers on the podium each time the component is enabled. OnEnable builds a
 * list in order of place from the first bots and the player, pairs entry i with anchor i and hands
 * each pair to CopyAndSetCharacterToAnchor, which clones, poses, centres and re-layers the copy.
 * LevelEndManager must know the player's place by then, and the race characters must still exist
 * to be copied.
 */
#include "screens/LevelEndPodiumWidget.hpp"

#include "characters/CharController.hpp"
#include "characters/CharVisualController.hpp"
#include "characters/HumanoidController.hpp"
#include "characters/PlayerController.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "opponents/BotController.hpp"
#include "opponents/BotManager.hpp"
#include "screens/LevelEndManager.hpp"

namespace {

// Gives null at the first missing link. OnEnable keeps that null in its list, so the racers behind
// it hold on to their own places.
engine::GameObject* CharacterOf(const CharController* racer) {
    if (!racer || !racer->charVisualController) return nullptr;
    HumanoidController* humanoid = racer->charVisualController->humanoidController.Get();
    return humanoid ? &humanoid->GetGameObject() : nullptr;
}

}  // namespace

void LevelEndPodiumWidget::OnEnable() {
    std::vector<engine::GameObject*> characters;
    if (BotManager* bots = BotManager::Instance()) {
        for (std::size_t k = 0; k < 2 && k < bots->botControllers.size(); ++k) {
            BotController* bot = bots->botControllers[k];
            characters.push_back(bot ? CharacterOf(bot->characterController.Get()) : nullptr);
        }
    }
    const PlayerController* player = PlayerController::Instance();
    engine::GameObject* own = player ? CharacterOf(player->characterController.Get()) : nullptr;
    const LevelEndManager* levelEnd = LevelEndManager::Instance();
    const int at = levelEnd ? levelEnd->PlayerEndPosition() : 0;
    // With bots A and B and the player at 1, the list becomes A, player, B. An index equal to the
    // size is valid and appends, so place 2 works with two bots; with one bot it lies past the end
    // and is logged.
    if (at >= 0 && at <= static_cast<int>(characters.size()))
        characters.insert(characters.begin() + at, own);
    else
        engine::Log::Warning("Podium: the player's place {} is off the podium", at);

    for (std::size_t i = 0; i < characters.size() && i < anchors.size(); ++i) {
        engine::GameObject* character = characters[i];
        engine::Transform* anchor = anchors[i].Get();
        if (!character || !anchor) {
            engine::Log::Warning("Podium: no character or anchor for place {}", i + 1);
            continue;
        }
        // These two models stand taller than the podium's first step expects.
        if (i == 0 &&
            (character->Name() == "Character Girl(Clone)" || character->Name() == "character(Clone)")) {
            // Writes a fixed height and not an offset, so enabling the podium again does not sink
            // the anchor further.
            engine::Vec3 local = anchor->LocalPosition();
            local.y = -0.768f;
            anchor->SetLocalPosition(local);
        }
        CopyAndSetCharacterToAnchor(*character, *anchor, static_cast<int>(i));
    }
}

engine::GameObject* LevelEndPodiumWidget::CopyAndSetCharacterToAnchor(const engine::GameObject& character,
                                                                      engine::Transform& anchor,
                                                                      int position) {
    engine::Transform* holder = anchor.GetChild(0);
    if (!holder) {
        engine::Log::Warning("Podium: anchor {} has no holder", anchor.GetGameObject().Name());
        return nullptr;
    }
    engine::GameObject& copy = GetEngine().Instantiate(character, holder);
    if (HumanoidController* humanoid = copy.GetComponent<HumanoidController>())
        humanoid->PodiumShowcaseNoSad(position);
    for (engine::ParticleSystem* particles : copy.GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->GetGameObject().SetActive(false);
    // The holder takes the opposite of the copy's offset, so the two cancel out: a copy at (0, 1,
    // 0) moves an unrotated, unscaled holder to (0, -1, 0) and the character stands on the
    // anchor's origin.
    holder->SetLocalPosition(-copy.GetTransform().LocalPosition());
    // Only the copy changes layer; the character it was made from keeps its own.
    SetCamera3dToUILayerRecursively(copy);
    return &copy;
}

void LevelEndPodiumWidget::SetCamera3dToUILayerRecursively(engine::GameObject& obj) {
    obj.SetLayer(CAMERA_3D_TO_UI_LAYER_INDEX);
    engine::Transform& t = obj.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        engine::GameObject& child = t.GetChild(i)->GetGameObject();
        // A child already on the layer keeps its subtree as it is.
        if (child.Layer() != CAMERA_3D_TO_UI_LAYER_INDEX) SetCamera3dToUILayerRecursively(child);
    }
}

void LevelEndPodiumWidget::VisitRefs(engine::RefVisitor& visit) {
    visit("anchors", anchors);
}
