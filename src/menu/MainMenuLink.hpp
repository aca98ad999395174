#pragma once
// What the main menu and the news ticker ask of the race flow: the start button and the start
// with the shark boost (a rewarded video first). The race flow binds them when its hub exists;
// left empty, a tap only logs, so the menus can be shown and tested on their own.
#include <functional>
#include <string_view>

#include "engine/core/Engine.hpp"

struct MainMenuLink {
    explicit MainMenuLink(engine::Engine&) {}

    std::function<void()> GameStartBtn;
    std::function<void(std::string_view placement)> GameStartWithBoostBtn;

    static MainMenuLink* Current() {
        engine::Engine* e = engine::Engine::Current();
        return e ? &e->GetSystem<MainMenuLink>() : nullptr;
    }
    static void StartRace();
    static void StartRaceWithBoost(std::string_view placement);
};
