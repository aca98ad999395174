#pragma once
// The card pack on the pack-opening screen: a 3D pack model drawn into the interface through the
// one-object projection (Camera3dToUIManager), framed by the rectangle that carries its picture,
// a counter of the cards left, turning rays, a glow and effects. It plays the pack's whole life:
// it flies in and wobbles, moves to its place beside the grid, bounces once per card that leaves
// it while its counter drops, spins away when empty and tells the screen, and comes back with a
// new count when extra cards are won. Its look (one of four skins) and the number printed on it
// come from the pack's product id and quantity.
//
// Everything runs on scaled time (a tap on the screen speeds it up) but the half-second pause
// after the pack's entry. Each step holds a weak handle to the widget and to the model, so a
// model replaced by the next pack (or a widget destroyed) ends its tweens quietly.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/tween/Sequence.hpp"
#include "ui/LoopingAnimations.hpp"
#include "ui/UITransition.hpp"

struct CardPack;
class CardPackOpeningScreen;

enum class PackState { notReady = 0, readyToPlace = 1, readyToReveal = 2, empty = 3 };

// On the 3D pack template: the four skins (0 small, 1 medium, 2 large, 3 end-level), the renderers
// that take them and the printed capacity.
class CardPack3dVisuel : public engine::Component {
public:
    CardPack3dVisuel() = default;
    CardPack3dVisuel(const CardPack3dVisuel&) = default;

    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<engine::Ref<engine::Renderer>> skinnedMeshRenderers, meshRenderers;
    engine::Ref<engine::TextMesh> capacityText;
    engine::Ref<engine::GameObject> countGroup;

    void SetPackVisuel(const CardPack& cardPack);
    static int ProductToSkinID(std::string_view id);
    void CounterVisibility(bool state);

    void VisitRefs(engine::RefVisitor& visit) override;
};

class CardPackView : public engine::Component {
public:
    CardPackView() = default;
    CardPackView(const CardPackView& o)
        : Component(o), placeTransition(o.placeTransition), cardPackOpeningScreen(o.cardPackOpeningScreen),
          packVisuel(o.packVisuel), packPlacePosition(o.packPlacePosition), countText(o.countText),
          pack3dModel(o.pack3dModel), bigConfettiFX(o.bigConfettiFX), smallConfettiFX(o.smallConfettiFX),
          smallSmokeFX(o.smallSmokeFX), sparklesFX(o.sparklesFX), rays(o.rays), glow(o.glow) {}

    std::shared_ptr<Pelmar::UISystem::Transitions::UITransition> placeTransition;
    engine::Ref<CardPackOpeningScreen> cardPackOpeningScreen;
    engine::Ref<engine::RectTransform> packVisuel;
    engine::Ref<engine::RectTransform> packPlacePosition;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::GameObject> pack3dModel;  // template
    engine::Ref<engine::ParticleSystem> bigConfettiFX, smallConfettiFX, smallSmokeFX, sparklesFX;
    engine::Ref<engine::Image> rays, glow;

    PackState packState = PackState::notReady;
    int cardsCount = 0;
    engine::Ref<engine::GameObject> pack3dModelInstance;

    void Reset();
    void Show(const CardPack& cardPack, std::function<void()> callback);
    void PlacePack(std::function<void()> callBack);
    void RevealCard();
    void AddCard(int count, std::function<void()> callback);
    void UpdateCount(int value);
    void PackAnimation();
    void PackEmpty();
    void ShowRays();
    void HideRays();
    void ShowGlow(float force, float duration);
    void PunchEffect(engine::RectTransform& rectTransform, engine::Vec3 originalScale, float force, float duration);
    bool HasCards() const { return cardsCount > 0; }
    bool CanRevealCard() const { return packState == PackState::readyToReveal; }

    void VisitRefs(engine::RefVisitor& visit) override;
protected:
    void Awake() override;

private:
    engine::Transform* Model() const;
    void Swoosh();
    void Haptic();
    void SetLoops(bool on);

    engine::Ref<engine::RectTransform> m_rectTransform, m_CountTextRectTransform;
    engine::Ref<engine::Animator> packAnimator;
    engine::Ref<CardPack3dVisuel> cardPack3DVisuel;
    engine::Ref<Pelmar::Common::Animation::UIFloatingAnimation> uIFloatingAnimation;
    engine::Ref<Pelmar::Common::Animation::UIShakingAnimation> uIShakingAnimation;
    engine::Sequence sequence;
    engine::Vec3 originalPosition{0, 0, 0}, originalScale{1, 1, 1}, originalRotation{0, 0, 0};
    engine::Vec3 originalScale3dPack{1, 1, 1};
};
