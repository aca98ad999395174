/*
 * Switches a widget between its normal and grey look. Apply and Revert both act on what
 * TargetGraphics finds at that moment, with m_IsApplied guarding against repeats and textColors
 * carrying the original text colours from one to the other.
 */
#include "ui/Grayscale.hpp"

#include <algorithm>

#include "engine/canvas/Selectable.hpp"
#include "engine/render/ShineEffect.hpp"

namespace Pelmar::Common::Utils {

namespace {

// Active within the root's subtree: a row greyed while its screen is hidden (the cups are built
// behind the closed cup screen) still greys what it shows.
bool ActiveUnder(const engine::Transform& t, const engine::Transform& root) {
    // The climb includes the root's own flag and stops there, so inactive ancestors above it don't
    // count. Never meeting the root gives false.
    for (const engine::Transform* at = &t; at; at = at->Parent()) {
        if (!at->GetGameObject().ActiveSelf()) return false;
        if (at == &root) return true;
    }
    return false;
}

}  // namespace

std::vector<engine::Graphic*> Grayscale::TargetGraphics() const {
    std::vector<engine::Graphic*> out;
    for (const auto& rootRef : roots) {
        engine::RectTransform* root = rootRef.Get();
        if (!root) continue;
        for (engine::Graphic* g : root->GetGameObject().GetComponentsInChildren<engine::Graphic>(true)) {
            if (!g->IsEnabled() || !ActiveUnder(g->GetTransform(), *root)) continue;
            const bool excepted = std::any_of(exceptions.begin(), exceptions.end(),
                                              [g](const engine::Ref<engine::Graphic>& e) { return e.Get() == g; });
            if (!excepted) out.push_back(g);
        }
    }
    return out;
}

// The pointer leads into textColors, so use it before the next SetTextColor, which may move or
// erase entries.
const engine::Color* Grayscale::StoredColor(const engine::Text& text) const {
    for (const auto& [ref, color] : textColors)
        if (ref.Get() == &text) return &color;
    return nullptr;
}

void Grayscale::SetTextColor(engine::Text& text) {
    // Drops entries with empty handles, so the list doesn't keep growing as texts come and go.
    std::erase_if(textColors, [](const auto& entry) { return entry.first.IsEmpty(); });
    auto it = std::find_if(textColors.begin(), textColors.end(), [&](const auto& e) { return e.first.Get() == &text; });
    // A text greyed before gets its entry overwritten, so a colour changed between two Apply calls
    // is the one restored.
    if (it != textColors.end()) it->second = text.GetColor();
    else textColors.emplace_back(&text, text.GetColor());
    text.SetColor(TextColor);
}

void Grayscale::Apply() {
    // Without this test a second Apply would store the grey as the text's own colour, and Revert
    // would give that back.
    if (m_IsApplied) return;
    for (engine::Graphic* g : TargetGraphics()) {
        if (auto* text = dynamic_cast<engine::Text*>(g)) SetTextColor(*text);
        else g->SetMaterial(material);
        engine::GameObject& obj = g->GetGameObject();
        for (engine::Selectable* s : obj.GetComponents<engine::Selectable>()) s->SetInteractable(false);
        if (auto* shine = obj.GetComponent<engine::ShineEffect>()) shine->SetEnabled(false);
    }
    // Done after the walk, so a lock that was hidden until now is not greyed along with the rest.
    ShowObjects(true);
    m_IsApplied = true;
}

void Grayscale::Revert() {
    if (!m_IsApplied) return;
    for (engine::Graphic* g : TargetGraphics()) {
        if (auto* text = dynamic_cast<engine::Text*>(g)) {
            if (const engine::Color* kept = StoredColor(*text)) text->SetColor(*kept);
        } else {
            g->SetMaterial(nullptr);
        }
        engine::GameObject& obj = g->GetGameObject();
        for (engine::Selectable* s : obj.GetComponents<engine::Selectable>()) s->SetInteractable(true);
        if (auto* shine = obj.GetComponent<engine::ShineEffect>()) shine->SetEnabled(true);
    }
    ShowObjects(false);
    m_IsApplied = false;
}

// Sets the two lists to opposite states; empty handles are skipped.
void Grayscale::ShowObjects(bool grey) {
    for (const auto& o : objectsToEnable)
        if (o) o->SetActive(grey);
    for (const auto& o : objectsToDisable)
        if (o) o->SetActive(!grey);
}

void Grayscale::VisitRefs(engine::RefVisitor& visit) {
    visit("roots", roots);
    visit("exceptions", exceptions);
    visit("objectsToEnable", objectsToEnable);
    visit("objectsToDisable", objectsToDisable);
}

}  // namespace Pelmar::Common::Utils
