/*
 * Builds the profiles of the player and the bots, and carries the player's picture from the
 * gallery to the saved text and the registered sprite. GetProfile with a country code makes the
 * player's profile and keeps it in playerProfile, which Crop updates later; the overload without
 * one draws a bot's country and picture. Loading and converting both end in RegisterPlayerSprite,
 * which reads profileImage, so that field has to be filled first. Until then profilePicture is
 * empty, and the anonymous picture stands in.
 */
#include "foundation/profiles/PlayerProfileGenerator.hpp"

#include <numeric>
#include "engine/canvas/SpriteLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

#include "foundation/base/Base64.hpp"
#include "foundation/save/PrefsStore.hpp"
#include "foundation/profiles/RandomizePseudo.hpp"
#include "platform/PlatformSystem.hpp"

namespace Assets::PlayerProfiles::Source {

const std::vector<std::string>& PlayerProfileGenerator::DefaultNames() {
    static const std::vector<std::string> names = {
        "Splashy",    "Wavy",   "Drip",   "Bubbles", "Torrent", "Ripple",  "Surfy", "Paddles",
        "Cannonball", "Floaty", "Tidal",  "Breeze",  "Slider",  "Puddle",  "Spray", "Rapids",
        "Drizzle",    "Marina", "Geyser", "Lagoon",  "Whirl",   "Current", "Foam",  "Cascade"};
    return names;
}

namespace {
// Gives the profile its own copy of the country instead of a pointer into the storage; null, for
// an unknown country, becomes no country.
std::optional<Data::CountryData> Copy(const Data::CountryData* c) {
    return c ? std::optional<Data::CountryData>(*c) : std::nullopt;
}
}  // namespace

void PlayerProfileGenerator::Awake() {
    SingletonMB<PlayerProfileGenerator>::Awake();
    // Names put into the pool before Awake are kept; only an empty pool gets the defaults.
    if (_namesPool._strings.empty()) {
        _namesPool.name = "NamesPool";
        _namesPool._strings = DefaultNames();
    }
}

// Each call replaces playerProfile. Holders of an earlier profile keep that object, but Crop and
// the start button reach only the latest one through the generator.
std::shared_ptr<PlayerProfile> PlayerProfileGenerator::GetProfile(const std::string& name,
                                                                  std::string_view countryCode) {
    playerProfile =
        std::make_shared<PlayerProfile>(name, Copy(GetCountryData(countryCode)), GetPlayerProfilePicture());
    return playerProfile;
}

std::shared_ptr<PlayerProfile> PlayerProfileGenerator::GetProfile(const std::string& name) {
    return std::make_shared<PlayerProfile>(name, Copy(_dataStorage.GetRandomCountryData()),
                                           _picturesPool.GetRandomPicture());
}

std::vector<std::shared_ptr<PlayerProfile>> PlayerProfileGenerator::GetRandomProfiles(int count) {
    std::vector<std::shared_ptr<PlayerProfile>> profiles;
    // Starts the batch with no picture marked as handed out; otherwise the draws of earlier
    // batches would push this one towards the silhouette.
    _picturesPool.ClearPick();
    for (const std::string& name : RandomizePseudo::GetRandomPseudos(&_namesPool, count, false, 1, -1))
        profiles.push_back(GetProfile(name));
    // Counted from the profiles made, not from count, so the indices below stay in range however
    // many names came back.
    const int n = static_cast<int>(profiles.size());
    if (n < 5) return profiles;
    const int k = n / 5;
    int repicks = 5;
    engine::Random& rnd = GetEngine().GetRandom();
    const std::string& anonym = GetAnonymPicture();
    // For 10 profiles k is 2: the first pick falls in 0 to 8, the second in 1 to 8. A pick that is
    // already anonymous is drawn again, but the five re-picks are shared by the whole batch, so
    // once they are spent a pick may land on an anonymous profile and change nothing.
    for (int j = 0; j < k; ++j) {
        int i = rnd.Range(j, n - 1);  // [j, n - 2]: the last profile is never chosen
        while (profiles[static_cast<std::size_t>(i)]->Picture == anonym && n > k + 1 && repicks > 0) {
            --repicks;
            i = rnd.Range(j, n - 1);
        }
        profiles[static_cast<std::size_t>(i)]->Picture = anonym;
    }
    return profiles;
}

std::vector<std::string> PlayerProfileGenerator::DrawBotNames(const std::vector<std::string>& pool,
                                                              int count) {
    std::vector<std::string> out;
    engine::Engine* e = engine::Engine::Current();
    // A count of zero or less, or no running engine to draw from, gives an empty list.
    if (count < 1 || !e) return out;
    out.reserve(static_cast<std::size_t>(count));
    if (pool.empty()) {
        for (int i = 0; i < count; ++i) out.push_back("Bot " + std::to_string(i + 1));
        return out;
    }
    if (static_cast<std::size_t>(count) > pool.size())
        engine::Log::Warning("PlayerProfileGenerator: {} bots share {} names; reusing them", count,
                             pool.size());
    std::vector<std::size_t> left;
    for (int i = 0; i < count; ++i) {
        // Holds the indices not yet used in this round. Refilling it only when it runs empty is
        // what keeps a name from coming twice within a round.
        if (left.empty()) {
            left.resize(pool.size());
            std::iota(left.begin(), left.end(), std::size_t{0});
        }
        const int j = e->GetRandom().Range(0, static_cast<int>(left.size()));
        std::string name = pool[left[static_cast<std::size_t>(j)]];
        // With 24 names and 30 bots, i from 0 to 23 gives round 0 and plain names; i = 24 gives
        // round 1, so the names from there on end in " 2".
        const std::size_t round = static_cast<std::size_t>(i) / pool.size();
        if (round > 0) name += " " + std::to_string(round + 1);
        out.push_back(std::move(name));
        left.erase(left.begin() + j);
    }
    return out;
}

bool PlayerProfileGenerator::HasProfilePicture() const {
    return !foundation::PrefsStore().GetString(playerProfilePicturePath, "").empty();
}

void PlayerProfileGenerator::TryLoad() {
    if (isLoaded) return;
    // Set before anything can fail, so unreadable text is decoded and logged once, not at each
    // request for the picture.
    isLoaded = true;
    const std::string text = foundation::PrefsStore().GetString(playerProfilePicturePath, "");
    if (text.empty()) return;
    const auto bytes = base64::Decode(text);
    if (!bytes) {
        engine::Log::Error(
            "PlayerProfileGenerator: the saved picture is not Base64; showing the anonymous one");
        return;
    }
    std::optional<platform::Image> image = platform::DecodePng(*bytes);
    if (!image) {
        engine::Log::Error(
            "PlayerProfileGenerator: the saved picture is not a PNG; showing the anonymous one");
        return;
    }
    profileImage = std::move(*image);
    RegisterPlayerSprite();
}

std::string PlayerProfileGenerator::GetPlayerProfilePicture() {
    // The check comes first so that an empty save does not use up TryLoad's single attempt.
    if (HasProfilePicture()) TryLoad();
    return profilePicture.empty() ? GetAnonymPicture() : profilePicture;
}

// Needs profileImage to hold the new picture already. The sprite name is the same for each
// picture, so a change cannot be told from the name; Crop announces it through OnPictureChanged.
void PlayerProfileGenerator::RegisterPlayerSprite() {
    profilePicture = PlayerPictureSprite;
    // The sprite carries the picture's own pixels, so the window shows the photo the player chose.
    engine::SpriteInfo sprite;
    sprite.name = profilePicture;
    sprite.size = {static_cast<float>(profileImage.width), static_cast<float>(profileImage.height)};
    auto pixels = std::make_shared<engine::PixelImage>();
    pixels->width = profileImage.width;
    pixels->height = profileImage.height;
    pixels->rgba = profileImage.pixels;
    sprite.picture.label = "photo";
    sprite.picture.size = sprite.size;
    sprite.picture.pixels = std::move(pixels);
    GetEngine().GetSystem<engine::SpriteLibrary>().Register(std::move(sprite));
}

// Saving and showing each scale the texture themselves, so the save works from the full picture
// and does not depend on profileImage.
std::string PlayerProfileGenerator::ConvertToSprite(const platform::Image& texture, bool save) {
    if (save) SavePlayerProfilePicture(texture);
    profileImage = platform::Resize(texture, PictureSide, PictureSide);
    RegisterPlayerSprite();
    return profilePicture;
}

void PlayerProfileGenerator::SavePlayerProfilePicture(const platform::Image& texture) {
    const std::vector<std::uint8_t> png =
        platform::EncodePng(platform::Resize(texture, PictureSide, PictureSide));
    if (png.empty()) return;  // an empty picture is not saved over the one the player has
    foundation::PrefsStore().SetString(playerProfilePicturePath, base64::Encode(png));
}

void PlayerProfileGenerator::GetPickedImage(engine::Ref<engine::Image> imageOut, bool crop) {
    platform::IGallery* gallery = platform::PlatformSystem::Of(GetEngine()).gallery.get();
    if (!gallery) return;
    // The answer may come after this object is gone, so the callback holds a Ref and tests it, and
    // asks the platform for the gallery again instead of keeping the raw pointer.
    engine::Ref<PlayerProfileGenerator> self(this);
    gallery->PickImage("", "image/*", [self, imageOut, crop](const std::optional<std::string>& path) {
        if (!self || !path) return;  // the player closed the gallery
        platform::IGallery* g = platform::PlatformSystem::Of(self->GetEngine()).gallery.get();
        std::optional<platform::Image> texture = g ? g->LoadImage(*path, PickedImageMaxSide) : std::nullopt;
        if (!texture) {
            engine::Log::Error("Couldn't load texture from {}", *path);
            return;
        }
        // With crop, nothing is saved or shown yet; that waits for the cropper's result. Without
        // it the picture is saved at once and set on imageOut alone, with no event raised.
        if (crop) {
            self->Crop(imageOut, *texture);
            return;
        }
        const std::string sprite = self->ConvertToSprite(*texture, true);
        if (engine::Image* i = imageOut.Get()) i->SetSprite(sprite);
    });
}

void PlayerProfileGenerator::Crop(engine::Ref<engine::Image> imageOut, const platform::Image& texture) {
    platform::IGallery* gallery = platform::PlatformSystem::Of(GetEngine()).gallery.get();
    if (!gallery || gallery->IsCropperOpen()) return;
    platform::CropOptions options;
    options.transparentBackground = true;
    options.ovalSelection = true;
    // Minimum and maximum are both 1, which forces a square selection to match the square saved
    // picture.
    options.minAspectRatio = options.maxAspectRatio = 1;
    options.autoZoom = true;
    options.keepReadable = true;
    engine::Ref<PlayerProfileGenerator> self(this);
    gallery->OpenCropper(texture, options, [self, imageOut](const platform::CropResult& result) {
        if (!self) return;
        engine::Image* target = imageOut.Get();
        // A cancelled or empty crop changes only the target image: the saved picture,
        // playerProfile and the registered sprite stay as they were, and no event is raised.
        if (!result.success || result.cropped.Empty()) {
            if (target) target->SetSprite(self->GetAnonymPicture());
            return;
        }
        const std::string sprite = self->ConvertToSprite(result.cropped, true);
        if (target) target->SetSprite(sprite);
        // Assigned directly, so the profile's Updated is not raised; listeners learn of the new
        // picture from OnPictureChanged on the next line. The target may be gone by now without
        // stopping either step.
        if (self->playerProfile) self->playerProfile->Picture = sprite;
        self->OnPictureChanged.Invoke(sprite);
    });
}

}  // namespace Assets::PlayerProfiles::Source
