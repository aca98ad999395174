#pragma once
// Makes the profiles racers show: the player's (saved nickname, the picture the player picked,
// the device's country) and the bots' (names from the name pool without repeats, random
// randomizable countries, pictures from the picture pool with a fifth of them anonymous).
//
// Rules kept here:
// - The player's saved picture ("Nimbari_PlayerProfilePicture", a 512 x 512 PNG in Base64) is
//   read once per engine; text that is not Base64 or not a PNG is logged and the player shows
//   the anonymous picture, and the saved text is left as it is.
// - GetRandomProfiles(n) turns n / 5 profiles anonymous (none below 5), never the last one.
// - A missing pool or storage gives empty names, no country and the anonymous picture, never a
//   crash; the defaults below stand in until the settings assets are given.
// - The gallery flow (GetPickedImage, Crop) goes through the platform's gallery picker and
//   cropper: a cancelled pick changes nothing, an unreadable file is logged and changes nothing,
//   a cancelled crop shows the anonymous picture in the target image.
// - DrawBotNames, the draw of named bots without profiles: names never repeat while the pool
//   lasts; past its end the pool starts again with the round's number appended (" 2"), logged
//   once per draw; an empty pool gives "Bot <n>".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/core/Event.hpp"
#include "foundation/profiles/CountriesDataStorage.hpp"
#include "foundation/profiles/PicturesPool.hpp"
#include "foundation/profiles/PlayerProfile.hpp"
#include "foundation/profiles/PseudoPool.hpp"
#include "foundation/base/SingletonMB.hpp"
#include "platform/Image.hpp"

namespace Assets::PlayerProfiles::Source {

class PlayerProfileGenerator : public SingletonMB<PlayerProfileGenerator> {
public:
    static constexpr const char* playerProfilePicturePath = "Nimbari_PlayerProfilePicture";
    // The sprite the player's own picture is registered under once loaded.
    static constexpr const char* PlayerPictureSprite = "PlayerProfilePicture";
    static constexpr int PictureSide = 512;

    PseudoPool _namesPool;
    PicturesPool _picturesPool = PicturesPool::Defaults();
    Data::CountriesDataStorage _dataStorage = Data::CountriesDataStorage::Defaults();

    // The player's picture changed (the new sprite name).
    engine::Event<const std::string&> OnPictureChanged;
    std::shared_ptr<PlayerProfile> playerProfile;
    bool isLoaded = false;
    std::string profilePicture;  // the player's picture sprite, once loaded
    platform::Image profileImage;

    std::shared_ptr<PlayerProfile> GetProfile(const std::string& name, std::string_view countryCode);
    std::shared_ptr<PlayerProfile> GetProfile(const std::string& name);
    std::vector<std::shared_ptr<PlayerProfile>> GetRandomProfiles(int count);
    static std::vector<std::string> DrawBotNames(const std::vector<std::string>& pool, int count);
    // The bot names used until the settings' pools are given.
    static const std::vector<std::string>& DefaultNames();

    std::string GetPlayerProfilePicture();
    const std::string& GetAnonymPicture() const { return _picturesPool.GetAnonymPicture(); }
    bool HasProfilePicture() const;
    void TryLoad();
    const Data::CountryData* GetCountryData(std::string_view code) const {
        return _dataStorage.GetCountryData(code);
    }
    Data::CountriesDataStorage& DataStorage() { return _dataStorage; }

    // Keeps the picture as the player's: scaled to 512 x 512, saved as Base64 PNG when `save`,
    // registered as the player's sprite; returns the sprite name.
    std::string ConvertToSprite(const platform::Image& texture, bool save);
    void SavePlayerProfilePicture(const platform::Image& texture);

    // Lets the player pick a picture from the gallery for `imageOut`: cropped to the oval
    // picture first when `crop`, otherwise kept whole.
    void GetPickedImage(engine::Ref<engine::Image> imageOut, bool crop);
    // Opens the cropper on `texture` (unless it is already open); the result becomes the
    // player's saved picture, shown in `imageOut` and announced by OnPictureChanged.
    void Crop(engine::Ref<engine::Image> imageOut, const platform::Image& texture);
    static constexpr int PickedImageMaxSide = 1024;

protected:
    void Awake() override;

private:
    void RegisterPlayerSprite();
};

}  // namespace Assets::PlayerProfiles::Source
