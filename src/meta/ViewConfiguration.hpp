#pragma once
// The visuals behind the cards' view ids: per kind, a list of entries with the picture on the card
// tile and the 3D model template mounted on the player, the menu showcase or a bot.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "meta/CardTypes.hpp"

namespace Pelmar::Features::Cards {

class ViewSettings {
public:
    ViewSettings() = default;
    ViewSettings(std::string id, CardType type, std::string preview, engine::Ref<engine::GameObject> view)
        : _id(std::move(id)), _type(type), _preview(std::move(preview)), _view(view) {}

    const std::string& Id() const { return _id; }
    CardType Type() const { return _type; }
    const std::string& Preview() const { return _preview; }
    engine::GameObject* View() const { return _view.Get(); }

    std::string _id;
    CardType _type = CardType::Character;
    std::string _preview;                   // sprite name
    engine::Ref<engine::GameObject> _view;  // a template; may be empty where no model is made
};

class ViewConfiguration {
public:
    std::vector<ViewSettings> _characters;
    std::vector<ViewSettings> _floaties;
    std::vector<ViewSettings> _gliders;

    const ViewSettings* GetViewSettings(CardType cardType, std::string_view viewId) const {
        const std::vector<ViewSettings>* list = GetViewSettings(cardType);
        if (!list) return nullptr;
        for (const ViewSettings& view : *list)
            if (view._id == viewId) return &view;
        return nullptr;
    }
    const std::vector<ViewSettings>* GetViewSettings(CardType cardType) const {
        switch (cardType) {
            case CardType::Character:
                return &_characters;
            case CardType::Floatie:
                return &_floaties;
            case CardType::Glider:
                return &_gliders;
        }
        return nullptr;
    }
    void Validate() {
        for (auto& v : _characters) v._type = CardType::Character;
        for (auto& v : _floaties) v._type = CardType::Floatie;
        for (auto& v : _gliders) v._type = CardType::Glider;
    }
};

}  // namespace Pelmar::Features::Cards
