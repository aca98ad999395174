#pragma once
// One lobby card of the pre-run screen: empty (a vacant placeholder and an empty flag) until a
// racer's profile fills it with a name, a picture and a flag (through the card's ProfileView),
// with a pop of the card. The player's card also shows the "you" tag. The card shows copies of
// what the profile holds; it keeps no profile.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/profiles/ProfileView.hpp"

namespace Assets::PlayerProfiles::Source {
class PlayerProfile;
}

class BotPreRunProfile : public engine::Component {
public:
    engine::Ref<engine::GameObject> _vacant;
    engine::Ref<engine::GameObject> _youTag;
    // The flag placeholder; its parent is the card's flag holder.
    engine::Ref<engine::GameObject> _flagVacant;
    // Taken from the card's own object when left empty.
    engine::Ref<ProfileView> profileView;
    // The name's size on the card; a longer name is set smaller so it stays on the card.
    int nameFontSize = 32;

    void Reset();
    void SetProfile(const Assets::PlayerProfiles::Source::PlayerProfile& profile, bool isPlayer);
    bool IsFilled() const { return m_Filled; }

private:
    ProfileView* View();
    bool m_Filled = false;
};
