/*
 * Answers picker and crop requests without showing any window. Each outcome is worked out from the
 * settings at the moment of the request and queued in m_Deferred as two callbacks, one for a later
 * Tick and one for shutdown. m_Picking and m_Cropping are raised by a request and lowered just
 * before its answer goes out, so a second request in between is answered as cancelled. Crops that
 * were really opened also reach the listeners of m_CropFinished.
 */
#include "platform/DesktopGallery.hpp"

#include "engine/core/Log.hpp"

namespace platform {

void to_json(nlohmann::ordered_json& j, const CropOptions& o) {
    j = nlohmann::ordered_json{{"transparentBackground", o.transparentBackground},
                               {"ovalSelection", o.ovalSelection},
                               {"minAspectRatio", o.minAspectRatio},
                               {"maxAspectRatio", o.maxAspectRatio},
                               {"autoZoom", o.autoZoom},
                               {"keepReadable", o.keepReadable}};
}

DesktopGallery::DesktopGallery(std::shared_ptr<PlatformSettings> settings)
    : m_Settings(std::move(settings)) {}

DesktopGallery::~DesktopGallery() {
    // Queued callbacks use this object, and m_CropFinished, declared after m_Deferred, is
    // destroyed before it. They must be answered while both still exist.
    m_Deferred.Shutdown();
}

bool DesktopGallery::IsPickerBusy() {
    return m_Picking;
}

void DesktopGallery::PickImage(std::string_view title, std::string_view mimeType, PickDone done) {
    (void)title;
    (void)mimeType;
    // The refused pick leaves m_Picking alone: the flag belongs to the first pick, whose own
    // answer lowers it.
    if (m_Picking) {
        engine::Log::Warning("Gallery picker is already open; this pick is cancelled");
        m_Deferred.Add(
            1,
            [done] {
                if (done) done(std::nullopt);
            },
            [done] {
                if (done) done(std::nullopt);
            });
        return;
    }
    m_Picking = true;
    std::optional<std::string> picked;
    // No path in the settings leaves picked empty, which the caller receives as a cancelled pick.
    if (!m_Settings->gallery.pickedImagePath.empty()) picked = m_Settings->gallery.pickedImagePath;
    m_Deferred.Add(
        1,
        [this, done, picked] {
            // Lowered before the callback runs, so that done may open the picker again.
            m_Picking = false;
            if (done) done(picked);
        },
        [this, done] {
            m_Picking = false;
            if (done) done(std::nullopt);
        });
}

std::optional<Image> DesktopGallery::LoadImage(std::string_view path, int maxSide) {
    std::optional<Image> image = ReadPngFile(std::string(path));
    if (!image) return std::nullopt;
    return FitWithin(*image, maxSide);
}

bool DesktopGallery::IsCropperOpen() {
    return m_Cropping;
}

void DesktopGallery::FinishCrop(const CropDone& done, const CropResult& result) {
    // Lowered first, so that done or a listener may open the next crop. The requester hears the
    // result before the listeners do.
    m_Cropping = false;
    if (done) DeferredCalls::Run([&] { done(result); });
    m_CropFinished.Invoke(result);
}

void DesktopGallery::OpenCropper(const Image& source, const CropOptions& options, CropDone done) {
    CropResult cancelled{false, source, {}};
    // A refused crop answers only its own done. It does not go through FinishCrop, so the
    // listeners hear nothing and the flag of an open crop stays up.
    if (m_Cropping || source.Empty()) {
        engine::Log::Warning(m_Cropping ? "Image cropper is already open; this crop is cancelled"
                                        : "Image cropper was given an empty image; the crop is cancelled");
        m_Deferred.Add(
            1,
            [done, cancelled] {
                if (done) done(cancelled);
            },
            [done, cancelled] {
                if (done) done(cancelled);
            });
        return;
    }
    m_Cropping = true;
    CropResult result = cancelled;
    if (m_Settings->gallery.cropSucceeds) {
        result.success = true;
        // The desktop cropper takes the centre square, whatever aspect is asked.
        result.cropped = CropCentreSquare(source);
        // Both options are needed: an oval crop without a transparent background keeps its full
        // square.
        if (options.ovalSelection && options.transparentBackground)
            result.cropped = ClearOutsideOval(result.cropped);
    }
    // The image is already cropped here, so the later frame only delivers it. At shutdown even a
    // successful crop is delivered as cancelled.
    m_Deferred.Add(
        1, [this, done, result] { FinishCrop(done, result); },
        [this, done, cancelled] { FinishCrop(done, cancelled); });
}

engine::EventToken DesktopGallery::AddCropFinishedListener(CropDone handler) {
    return m_CropFinished.Add(std::move(handler));
}

void DesktopGallery::RemoveCropFinishedListener(engine::EventToken token) {
    m_CropFinished.Remove(token);
}

}  // namespace platform
