#pragma once
// A racer's profile on a widget: its name, its picture and its country's flag. Each part is
// optional (a marker may show only a face); a profile without a country shows the default flag,
// and showing no profile leaves the widget as it is. The view keeps nothing of the profile.
#include "engine/canvas/Image.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Assets::PlayerProfiles::Source {
class PlayerProfile;
}

class ProfileView : public engine::Component {
public:
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Image> flagImage;
    engine::Ref<engine::Text> nameText;

    void SetProfile(const Assets::PlayerProfiles::Source::PlayerProfile* profile);

    // The flag of a profile without a country: the profile generator's, else the built-in one.
    static std::string DefaultFlag();

    void VisitRefs(engine::RefVisitor& visit) override;
};
