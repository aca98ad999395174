/*
 * Shows the player's profile and redraws it when the profile, the picked picture or the nickname
 * changes. Initialize without arguments builds the profile and passes it to the other overload,
 * which moves the Updated subscription and draws; only then is the country asked, so the widget is
 * filled while the answer is pending. The event tokens are given back in OnDestroy.
 */
#include "foundation/profiles/PlayerProfileView.hpp"

#include "engine/core/Log.hpp"
#include "foundation/profiles/CountryCodeProvider.hpp"
#include "foundation/save/DataManager.hpp"
#include "foundation/base/EventBus.hpp"
#include "foundation/profiles/PlayerProfileGenerator.hpp"
#include "foundation/profiles/ProfileView.hpp"

using Assets::PlayerProfiles::CountryCodeProvider;
using Assets::PlayerProfiles::Source::PlayerProfile;
using Assets::PlayerProfiles::Source::PlayerProfileGenerator;

void PlayerProfileView::Start() {
    // A profile handed over before the first frame is kept, and then no country is asked here.
    if (!_profile) Initialize();
    if (m_Listening) return;
    m_Listening = true;
    m_Start = EventBus::OnStartButton().Add(this, [this] { OnStartButton(); });
    if (PlayerProfileGenerator* g = PlayerProfileGenerator::Instance())
        m_Picture = g->OnPictureChanged.Add(this, [this](const std::string& sprite) {
            if (engine::Image* i = _picture.Get()) i->SetSprite(sprite);
        });
}

void PlayerProfileView::Initialize() {
    PlayerProfileGenerator* g = PlayerProfileGenerator::Instance();
    if (!g) {
        engine::Log::Warning("PlayerProfileView: no profile generator; the player's profile is not shown");
        return;
    }
    Initialize(g->GetProfile(DataManager::GetNickName(), CountryCodeProvider::DEFAULT_CODE));
    CountryCodeProvider* provider = CountryCodeProvider::Instance();
    if (!provider) return;  // the profile keeps the fallback country
    engine::Ref<PlayerProfileView> self(this);
    // Weak, so a pending request does not keep the profile alive. The generator's playerProfile
    // may still do so, which is why the callback also compares it with the view's current profile:
    // after another Initialize the two differ and the answer is dropped.
    std::weak_ptr<PlayerProfile> asked = _profile;
    provider->Get([self, asked](const std::string& code) {
        std::shared_ptr<PlayerProfile> profile = asked.lock();
        PlayerProfileGenerator* g = PlayerProfileGenerator::Instance();
        if (!self || !profile || self->_profile != profile || !g) return;
        const auto* country = g->GetCountryData(code);
        // Update raises Updated, and the handler added in Initialize calls Show, so the new flag
        // appears without a call here.
        profile->Update(country ? std::optional(*country) : std::nullopt);
    });
}

void PlayerProfileView::Initialize(std::shared_ptr<PlayerProfile> profile) {
    // Has to come before _profile is replaced, because the token belongs to the old profile's
    // event. A null profile ends the following and leaves the widget as it was.
    StopFollowingProfile();
    _profile = std::move(profile);
    Show();
    if (_profile) m_Updated = _profile->Updated.Add(this, [this](PlayerProfile&) { Show(); });
}

void PlayerProfileView::Show() {
    if (!_profile) return;
    if (engine::Image* i = _picture.Get()) i->SetSprite(_profile->Picture);
    if (ProfileView* v = GetComponent<ProfileView>()) v->SetProfile(_profile.get());
}

void PlayerProfileView::OnStartButton() {
    // The nickname may have changed in the menu; no Updated event for it.
    const std::string nick = DataManager::GetNickName();
    if (_profile) _profile->Name = nick;
    // The generator's profile can be another object than the one shown, for instance after a
    // second view made its own, so both get the nickname.
    if (PlayerProfileGenerator* g = PlayerProfileGenerator::Instance(); g && g->playerProfile)
        g->playerProfile->Name = nick;
    if (ProfileView* v = GetComponent<ProfileView>(); v && _profile) v->SetProfile(_profile.get());
}

void PlayerProfileView::StopFollowingProfile() {
    if (_profile && m_Updated) _profile->Updated.Remove(m_Updated);
    m_Updated = 0;
}

void PlayerProfileView::OnDestroy() {
    StopFollowingProfile();
    EventBus::OnStartButton().Remove(m_Start);
    if (PlayerProfileGenerator* g = PlayerProfileGenerator::Instance()) g->OnPictureChanged.Remove(m_Picture);
}

void PlayerProfileView::VisitRefs(engine::RefVisitor& visit) {
    visit("_picture", _picture);
}

void PlayerProfileView::OnCloned(const std::function<engine::Object*(engine::Object*)>& map) {
    engine::Component::OnCloned(map);
    // A copy shows its own profile once it starts.
    _profile.reset();
    // These tokens belong to the original's subscriptions. Clearing them keeps the copy from
    // removing those, and clearing m_Listening lets the copy's Start subscribe for itself.
    m_Updated = m_Start = m_Picture = 0;
    m_Listening = false;
}
