#pragma once
// A marker riding along a progress bar: the player's or the leading bot's profile (face, name),
// with a crown at one race position and, on the player's marker, a "you" tag in the others. It
// opens on its first frame and again whenever it is moved while hidden.
#include "foundation/profiles/ProfileView.hpp"
#include "ui/UIView.hpp"

namespace Assets::PlayerProfiles::Source {
class PlayerProfile;
}

class Indicator : public Pelmar::UISystem::UIView {
public:
    bool ai = false;
    engine::Ref<engine::GameObject> crown;
    engine::Ref<engine::GameObject> youTag;
    int crownPositions = 0;                // the 0-based race position that shows the crown
    engine::Ref<ProfileView> profileView;  // taken from the marker's own object on its first frame

    void SetProgress(float containerWidth, float percentage, int positionInRace);
    void CheckCrownVisibility(int positionInRace);
    void SetProfile(const Assets::PlayerProfiles::Source::PlayerProfile* profile);
    void Show();
    void Hide();

protected:
    void Start() override;
};
