#pragma once
// The player's own profile on a widget: the player's picture, and through a ProfileView on the
// same object (when there is one) the nickname and the flag. On its first frame, unless it was
// initialised before, it makes the player's profile (saved nickname, country "US"), shows it and
// asks the device's country, whose answer replaces the profile's country (a code without data
// leaves none: the default flag). Each race start copies the saved nickname into the profile,
// and a newly picked picture shows at once.
//
// Rules kept here:
// - Without a profile generator in the scene nothing is made; one warning says so.
// - The country's answer reaches only the profile it was asked for: a view destroyed or
//   re-initialised in the meantime ignores it.
// - Every subscription ends with the view.
#include <memory>

#include "engine/canvas/Image.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "foundation/profiles/PlayerProfile.hpp"

class PlayerProfileView : public engine::Component {
public:
    engine::Ref<engine::Image> _picture;
    std::shared_ptr<Assets::PlayerProfiles::Source::PlayerProfile> _profile;

    // Makes and shows a fresh player's profile and asks the device's country.
    void Initialize();
    // Shows this profile from now on, following its updates.
    void Initialize(std::shared_ptr<Assets::PlayerProfiles::Source::PlayerProfile> profile);

    void VisitRefs(engine::RefVisitor& visit) override;

    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show();
    void OnStartButton();
    void StopFollowingProfile();
    engine::EventToken m_Updated = 0, m_Start = 0, m_Picture = 0;
    bool m_Listening = false;
};
