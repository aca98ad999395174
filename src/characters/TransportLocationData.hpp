#pragma once
// Where a racer's floatie and glider sit on its skin model: a preset (position, Euler rotation,
// scale) per racer kind (bot or player) and per skin kind ("character" in the skin's name, a
// skin with an avatar, any other), and the lift of the skin above its floatie. A scene without
// this manager mounts with the defaults below.
#include "engine/math/Math.hpp"
#include "foundation/base/SingletonMB.hpp"

struct TransportLocationInfo {
    engine::Vec3 _position{0, 0, 0};
    engine::Vec3 _rotation{0, 0, 0};  // Euler angles, degrees
    engine::Vec3 _scale{1, 1, 1};
};

class TransportLocationData : public SingletonMB<TransportLocationData> {
public:
    engine::Vec3 aiElevation{0, 0.3f, 0};
    engine::Vec3 aiElevationNewSkins{0, 0.5f, 0};
    int transportPrice = 1500;
    engine::Vec3 playerRotation_ShopGliderHumonoid{90, 0, 0};
    engine::Vec3 playerRotation_ShopGliderNewSkins{90, 0, 0};
    engine::Vec3 playerPosition_ShopGliderNewSkins{0, -1, 0};

    // The floatie rings the racer's waist; the glider spreads over its back.
    TransportLocationInfo aiIngameBouyCharacter{{0, 0.2f, 0}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo aiIngameBouyHumonoid{{0, 0.2f, 0}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo aiIngameBouyNonHumonoid{{0, 0.1f, 0}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo aiIngameBouyNewSkins{};
    TransportLocationInfo aiIngameGliderCharacter{{0, 1.2f, -0.2f}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo aiIngameGliderHumonoid{{0, 1.2f, -0.2f}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo aiIngameGliderNonHumonoid{{0, 1.0f, -0.2f}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo aiIngameGliderNewSkins{};
    TransportLocationInfo playerIngameBouyCharacter{{0, 0.2f, 0}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo playerIngameBouyHumonoid{{0, 0.2f, 0}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo playerIngameBouyNonHumonoid{{0, 0.1f, 0}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo playerIngameBouyNewSkins{};
    TransportLocationInfo playerIngameGliderCharacter{{0, 1.2f, -0.2f}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo playerIngameGliderHumonoid{{0, 1.2f, -0.2f}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo playerIngameGliderNonHumonoid{{0, 1.0f, -0.2f}, {0, 0, 0}, {1, 1, 1}};
    TransportLocationInfo playerInGameGliderNewSkins{};
    // On the transport shop's preview, where the skin stands twice its size: the same places, the
    // models scaled with it.
    TransportLocationInfo playerShopBouyCharacter{{0, 0.2f, 0}, {0, 0, 0}, {2, 2, 2}};
    TransportLocationInfo playerShopBouyHumonoid{{0, 0.2f, 0}, {0, 0, 0}, {2, 2, 2}};
    TransportLocationInfo playerShopBouyNonHumonoid{{0, 0.1f, 0}, {0, 0, 0}, {2, 2, 2}};
    TransportLocationInfo playerShopGliderCharacter{{0, 1.2f, -0.2f}, {0, 0, 0}, {2, 2, 2}};
    TransportLocationInfo playerShopGliderHumonoid{{0, 1.2f, -0.2f}, {0, 0, 0}, {2, 2, 2}};
    TransportLocationInfo playerShopGliderNonHumonoid{{0, 1.0f, -0.2f}, {0, 0, 0}, {2, 2, 2}};

    // The live presets, or the defaults when the scene has none.
    static const TransportLocationData& Presets();
};
