#pragma once
// The button that lets the player choose a profile picture: the gallery, then the oval cropper,
// and the result shown in `profilePicture`. A "+" badge invites the player while the picker is
// enabled and no crop was ever finished; after each crop it stays only while the target still
// shows the anonymous picture. A finished crop (kept or cancelled) is remembered under
// "Nimbari_ProfilePictureUsed".
#include "engine/canvas/Image.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"

class PlayerProfilePicker : public engine::Component {
public:
    static constexpr const char* PictureProfileUsed = "Nimbari_ProfilePictureUsed";

    bool EnableImagePicker = true;
    engine::Ref<engine::Image> profilePicture;
    engine::Ref<engine::GameObject> plus;

    // The picture button. Nothing while the picker is off or the gallery is busy.
    void PickProfilePicture();

    void VisitRefs(engine::RefVisitor& visit) override;

    void OnCloned(const std::function<engine::Object*(engine::Object*)>& map) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCropFinished();
    void StopListening();
    engine::EventToken m_CropFinished = 0;
};
