#pragma once
// The gallery picker and cropper on the desktop. The picker "picks" the file the settings name (or
// the player cancels when none is named); PNG files load through libpng; the cropper takes the
// centre square of the image, its corners cleared for an oval crop on a transparent background
// (or the player cancels, as the settings say). Answers come on a later frame; a pending one is
// failed at shutdown.
#include <memory>

#include "platform/DeferredCalls.hpp"
#include "platform/Gallery.hpp"
#include "platform/PlatformSettings.hpp"

namespace platform {

class DesktopGallery final : public IGallery {
public:
    explicit DesktopGallery(std::shared_ptr<PlatformSettings> settings);
    ~DesktopGallery() override;

#define PLATFORM_CALL(R, N, P, A) R N P override;
#include "platform/Gallery.inc"
#undef PLATFORM_CALL

    void Tick() override {
        m_Deferred.Tick();
    }
    void Shutdown() override {
        m_Deferred.Shutdown();
    }

private:
    void FinishCrop(const CropDone& done, const CropResult& result);
    std::shared_ptr<PlatformSettings> m_Settings;
    DeferredCalls m_Deferred;
    engine::Event<const CropResult&> m_CropFinished;
    bool m_Picking = false;
    bool m_Cropping = false;
};

}  // namespace platform
