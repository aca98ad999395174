#pragma once
// A marker riding along a progress bar: the player's or the leading bot's face (here its name),
// with a crown at one race position and, on the player's marker, a "you" tag in the others. It
// opens on its first frame and again whenever it is moved while hidden.
#include <string>
#include <string_view>

#include "engine/canvas/Text.hpp"
#include "ui/UIView.hpp"

class Indicator : public Pelmar::UISystem::UIView {
public:
    bool ai = false;
    engine::Ref<engine::GameObject> crown;
    engine::Ref<engine::GameObject> youTag;
    int crownPositions = 0;  // the 0-based race position that shows the crown
    engine::Ref<engine::Text> profileName;

    void SetProgress(float containerWidth, float percentage, int positionInRace);
    void CheckCrownVisibility(int positionInRace);
    void SetProfile(std::string_view name);
    void Show();
    void Hide();

protected:
    void Start() override;
};
