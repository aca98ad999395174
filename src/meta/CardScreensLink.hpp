#pragma once
// What the card screens ask of the race flow and the menus above them: dress the player's racer
// in the card just selected (the race flow's SetPlayerSkin / SetPlayerFloatie / SetPlayerGlider,
// with the showcase's selection effect) and open the main menu's tab. The race flow binds them
// when its hub exists; left empty they do nothing, so the screens can be built and tested alone.
#include <functional>

#include "engine/core/Engine.hpp"
#include "meta/CardTypes.hpp"

struct CardScreensLink {
    explicit CardScreensLink(engine::Engine&) {}

    std::function<void(Pelmar::Features::Cards::CardType, bool isInitialization)> DressPlayer;
    std::function<void()> OpenMainMenuTab;

    static CardScreensLink& Of(engine::Engine& engine) { return engine.GetSystem<CardScreensLink>(); }
};
