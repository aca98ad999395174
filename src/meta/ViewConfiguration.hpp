#pragma once
// The visuals behind the cards' view ids: per kind, a list of entries with the picture on the card
// tile and the 3D model template mounted on the player, the menu showcase or a bot.
// A model is built the first time something reads it (View()): most of a roster's looks are never
// worn in a session, and building every mesh would hold up the menu. Whether a view has a model of
// its own (HasModel) is known without building it.
#include <functional>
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
        : _id(std::move(id)), _type(type), _preview(std::move(preview)), _view(view), _hasModel(view) {}
    // A view whose template `build` makes on the first read; `hasModel` says whether it will be a
    // look of its own (a rider, floatie or glider) rather than an empty stand-in.
    ViewSettings(std::string id, CardType type, std::string preview, bool hasModel,
                 std::function<engine::GameObject*()> build)
        : _id(std::move(id)), _type(type), _preview(std::move(preview)), _hasModel(hasModel), _build(std::move(build)) {}

    const std::string& Id() const { return _id; }
    CardType Type() const { return _type; }
    const std::string& Preview() const { return _preview; }
    // The model's template, built now if nothing has read it yet.
    engine::GameObject* View() const {
        if (_build) {
            std::function<engine::GameObject*()> build = std::move(_build);
            _build = nullptr;
            if (_view.IsEmpty()) _view = build();
        }
        return _view.Get();
    }
    bool HasModel() const { return _hasModel; }

    std::string _id;
    CardType _type = CardType::Character;
    std::string _preview;                           // sprite name
    mutable engine::Ref<engine::GameObject> _view;  // a template; may be empty where no model is made

private:
    bool _hasModel = false;
    mutable std::function<engine::GameObject*()> _build;  // empty once built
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
