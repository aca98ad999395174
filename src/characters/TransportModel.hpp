#pragma once
// What a racer's floatie and glider models share: a mesh shown or hidden by its racer's status
// changes, a showcase flag that keeps a menu model up, and the racer it belongs to. Each model
// says in which statuses it shows and which sound marks it for the player; the events it
// follows are its own.
//
// Rules kept here:
// - Only status changes of the model's own racer act on it.
// - A showcase model (the menu's) never hides through DisableModel.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/audio/AudioLibrary.hpp"
#include "foundation/base/RacerStates.hpp"

namespace engine {
class MeshRenderer;
}
class CharController;

class TransportModel : public engine::Component {
public:
    bool isShowcase = false;
    bool isAi = false;
    engine::Ref<CharController> charController;  // empty for a showcase model

    void EnableModel(bool isShowcase, bool showcaseEffect);
    void DisableModel();
    void DisableModel_CC(CharController* charCon);
    void OnCharacterStatusChange(CharController* controller, CharacterStatus lastStatus,
                                 CharacterStatus currentStatus);
    bool IsShown() const;
    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;

    // The model's renderer field (named by each model kind).
    virtual engine::Ref<engine::MeshRenderer>& Model() = 0;
    const engine::Ref<engine::MeshRenderer>& Model() const {
        return const_cast<TransportModel*>(this)->Model();
    }
    virtual bool ShowsIn(CharacterStatus status) const = 0;
    // Played for the player when a status change shows the model.
    virtual SFXAudioType ShowSound() const = 0;
    // After the model was shown (true) or hidden (false).
    virtual void OnShown(bool shown) { (void)shown; }
};
