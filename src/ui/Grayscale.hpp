#pragma once
// Greys out a locked widget (a power-up, a cup, a card) and blocks its input. Apply walks the
// graphics under each root that are active within it (whether or not the root's own screen is
// shown at that moment), in hierarchy order, exceptions skipped: texts take TextColor
// (their own colour is kept to give back), other graphics take the grey material; selectables on
// those objects stop taking input and shine effects are switched off. Then objectsToEnable are
// shown (a lock, a price) and objectsToDisable hidden.
//
// Revert walks the same way and gives texts their kept colours back (a text greyed by no Apply
// keeps its colour), other graphics the default material, and makes every selectable interactable
// and every shine effect enabled: it does not remember what they were before, so a button that
// was locked for another reason comes back interactable. Both are no-ops when already in their
// state. Kept colours are held by weak handle, so a text destroyed meanwhile is simply skipped.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Material.hpp"

namespace Pelmar::Common::Utils {

class Grayscale : public engine::Component {
public:
    Grayscale() = default;
    Grayscale(const Grayscale& o)
        : Component(o), material(o.material), TextColor(o.TextColor), roots(o.roots), exceptions(o.exceptions),
          objectsToEnable(o.objectsToEnable), objectsToDisable(o.objectsToDisable) {}

    std::shared_ptr<engine::Material> material;
    engine::Color TextColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<engine::Ref<engine::RectTransform>> roots;
    std::vector<engine::Ref<engine::Graphic>> exceptions;
    std::vector<engine::Ref<engine::GameObject>> objectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;

    bool IsApplied() const { return m_IsApplied; }
    void Apply();
    void Revert();

    // The colour kept for `text` at the last Apply, if any.
    const engine::Color* StoredColor(const engine::Text& text) const;

    // A copy (a row or tile made from a template) greys its own elements, not the template's.
    void VisitRefs(engine::RefVisitor& visit) override;
private:
    std::vector<engine::Graphic*> TargetGraphics() const;
    void SetTextColor(engine::Text& text);
    void ShowObjects(bool grey);

    std::vector<std::pair<engine::Ref<engine::Text>, engine::Color>> textColors;
    bool m_IsApplied = false;
};

}  // namespace Pelmar::Common::Utils
