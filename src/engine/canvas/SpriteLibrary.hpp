#pragma once
// Sprites as the canvas knows them: a name, a size in pixels, a nine-slice border (left,
// bottom, right, top) and the picture the window draws for it, registered per engine by content
// code. Images refer to sprites by name; an unregistered name still shows (and dumps) as that
// name but has no native size and no picture.
//
// Drawn pictures have no pixels, so they register no size: an image's layout and native size
// stay what its rectangle says, and only sprites of real pixels (a picture the player chose)
// have one.
//
// Families serve names made from data (a country's flag, a card's portrait): a prefix and a
// function that describes the sprite for the rest of the name, asked once per name. Every
// registration gets a new version number, so a window that keeps rasterised pictures sees
// when a name's picture changes.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/canvas/Picture.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Engine;

struct SpriteInfo {
    std::string name;
    Vec2 size{0, 0};
    Vec4 border{0, 0, 0, 0};
    float pixelsPerUnit = 100.0f;
    Picture picture;
    std::uint64_t version = 0;  // set by the library
};

class SpriteLibrary {
public:
    using Family = std::function<std::optional<Picture>(std::string_view rest)>;

    explicit SpriteLibrary(Engine&) {}

    void Register(SpriteInfo sprite) {
        sprite.version = ++m_Version;
        std::string key = sprite.name;
        m_Sprites[std::move(key)] = std::move(sprite);
    }
    // A sprite that is only a picture (no pixels, no native size).
    void RegisterPicture(std::string name, Picture picture) {
        SpriteInfo info;
        info.name = std::move(name);
        info.picture = std::move(picture);
        Register(std::move(info));
    }
    // Names that start with `prefix` and are not registered on their own are described by
    // `family` (the longest matching prefix wins); a family that answers nothing leaves the name
    // unknown.
    void RegisterFamily(std::string prefix, Family family) {
        m_Families.emplace_back(std::move(prefix), std::move(family));
        m_Asked.clear();  // names asked before may belong to the new family
    }

    // The sprite of `name`, or null; the pointer stays valid until the next registration.
    const SpriteInfo* Find(std::string_view name) const {
        auto it = m_Sprites.find(name);
        if (it != m_Sprites.end()) return &it->second;
        auto asked = m_Asked.find(name);
        if (asked != m_Asked.end()) return asked->second ? &*asked->second : nullptr;
        const std::pair<std::string, Family>* best = nullptr;
        for (const auto& f : m_Families)
            if (name.substr(0, f.first.size()) == f.first && (!best || f.first.size() > best->first.size()))
                best = &f;
        std::optional<SpriteInfo> info;
        if (best)
            if (std::optional<Picture> picture = best->second(name.substr(best->first.size()))) {
                info.emplace();
                info->name = std::string(name);
                info->picture = std::move(*picture);
                info->version = ++m_Version;
            }
        auto [slot, added] = m_Asked.emplace(std::string(name), std::move(info));
        return slot->second ? &*slot->second : nullptr;
    }
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The names registered on their own (not those families answer), in name order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, sprite] : m_Sprites) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, SpriteInfo, std::less<>> m_Sprites;
    std::vector<std::pair<std::string, Family>> m_Families;
    // Names the families were asked about, with their answers (std::map keeps the pointers
    // handed out valid as more names are asked).
    mutable std::map<std::string, std::optional<SpriteInfo>, std::less<>> m_Asked;
    mutable std::uint64_t m_Version = 0;
};

}  // namespace engine
