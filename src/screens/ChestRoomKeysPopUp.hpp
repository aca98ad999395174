#pragma once
// The in-race counter of chest-room keys: one key picture per key the player holds. The in-race
// screen shows it at each opening from the chest room's first race on; it slides in from the
// left edge, waits and slides back out, and slides in again, with a spark and the key sound, when
// a key is won (also one won outside the race, which it shows while closed).
//
// Rules kept here:
// - One subscription to the bank's key event, however often it is shown; removed with the popup.
// - A key count beyond the pictures is logged ("Cannot add key") and shows nothing.
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/core/GameObject.hpp"
#include "ui/UIView.hpp"

class ChestRoomKeysPopUp : public Pelmar::UISystem::UIView {
public:
    ChestRoomKeysPopUp() = default;
    ChestRoomKeysPopUp(const ChestRoomKeysPopUp&) = default;

    std::vector<engine::Ref<engine::GameObject>> keyImages;  // one per key slot, in order
    engine::Ref<engine::RectTransform> inPosition, outPosition;
    engine::Ref<engine::GameObject> _particles;

    void Show();
    void FillKeys();
    void ClearKeys();
    void AddKey(int keys);

protected:
    void OnDestroy() override;

private:
    void OpenSide();
    engine::EventToken m_KeyToken = 0;
};
