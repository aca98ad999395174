#pragma once
// Where the card tiles find the picture of their card: one render texture in which a studio
// camera draws every card's model side by side, and the cell of each view id in it. The scene's
// content builds the studio and fills this; without it a tile shows its preview sprite alone.
// The studio's camera draws only while a screen that shows card tiles is open (SetInUse); the
// studio's models are posed by `fill` when such a screen first opens, so a session that never
// shows a card tile builds none of them.
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/RawImage.hpp"
#include "engine/canvas/UiRect.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Texture.hpp"

namespace Pelmar::Features::Cards {

class CardPortraits {
public:
    // The studio's layer: only its camera draws it.
    static constexpr int Layer = 18;

    explicit CardPortraits(engine::Engine&) {}

    std::shared_ptr<engine::Texture> texture;
    engine::Ref<engine::GameObject> camera;  // the studio's camera object
    std::map<std::string, engine::UiRect, std::less<>> cells;  // by view id, fractions of the texture
    std::function<void()> fill;  // poses the models in their cells; run once, at the first use

    // Shows the view's portrait in `image`; false (image untouched) when there is none.
    bool Apply(engine::RawImage& image, std::string_view viewId) const {
        auto it = cells.find(viewId);
        if (!texture || it == cells.end()) return false;
        image.SetTexture(texture);
        image.SetUvRect(it->second);
        return true;
    }

    void SetInUse(const void* user, bool inUse) {
        if (inUse && fill) {
            std::function<void()> poseModels = std::move(fill);
            fill = nullptr;
            poseModels();
        }
        if (inUse)
            m_Users.insert(user);
        else
            m_Users.erase(user);
        if (engine::GameObject* c = camera.Get()) c->SetActive(!m_Users.empty());
    }
    bool InUse() const { return !m_Users.empty(); }

private:
    std::set<const void*> m_Users;
};

}  // namespace Pelmar::Features::Cards
