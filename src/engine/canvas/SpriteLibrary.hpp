#pragma once
// Sprites as the canvas knows them: a name, a size in pixels and a nine-slice border (left,
// bottom, right, top), registered per engine by content code. Images refer to sprites by name;
// an unregistered name still shows (and dumps) as that name but has no native size.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.hpp"

namespace engine {

class Engine;

struct SpriteInfo {
    std::string name;
    Vec2 size{0, 0};
    Vec4 border{0, 0, 0, 0};
    float pixelsPerUnit = 100.0f;
};

class SpriteLibrary {
public:
    explicit SpriteLibrary(Engine&) {}

    void Register(SpriteInfo sprite) {
        std::string key = sprite.name;
        m_Sprites[std::move(key)] = std::move(sprite);
    }
    std::optional<SpriteInfo> Find(std::string_view name) const {
        auto it = m_Sprites.find(name);
        if (it == m_Sprites.end()) return std::nullopt;
        return it->second;
    }
    bool Contains(std::string_view name) const { return m_Sprites.find(name) != m_Sprites.end(); }

private:
    std::map<std::string, SpriteInfo, std::less<>> m_Sprites;
};

}  // namespace engine
