#pragma once
// Builders of the race-time screens of the "UI" scene, made in code, piece by
// piece: the pre-run countdown with its lobby cards, the in-race screen with its
// progress bar, place and kick counter, the revive offer, and the holder of the in-race
// notifications with its notification manager.
#include "engine/core/Engine.hpp"

class PreRunScreen;
class InGameScreen;
class ReviveScreen;
class NotificationView;
class CupHUD;

namespace RaceScreenBuilders {

inline constexpr int kLobbyCards = 5;

PreRunScreen& BuildPreRunScreen(engine::Engine& engine, engine::Transform* parent, int cards = kLobbyCards);
InGameScreen& BuildInGameScreen(engine::Engine& engine, engine::Transform* parent);
ReviveScreen& BuildReviveScreen(engine::Engine& engine, engine::Transform* parent);
// The notification holder over the screens, and the manager the race reaches it through.
NotificationView& BuildInGameNotifications(engine::Engine& engine, engine::Transform* parent);

// The current cup's widget on a dark band, for the screens over the race (countdown, revive,
// results).
CupHUD& BuildCupWidget(engine::Engine& engine, engine::Transform* parent, engine::Vec2 position);

// All of the above, in drawing order.
void BuildRaceScreens(engine::Engine& engine, engine::Transform* parent);

}  // namespace RaceScreenBuilders
