/*
 * Declares the picker and cropper interface with the options, result and callbacks its calls use.
 */
#pragma once
// The phone's gallery picker and image cropper for the player's profile picture.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.hpp"
#include "platform/Image.hpp"
#include "platform/Service.hpp"

namespace platform {

// Equal minimum and maximum aspect ratios of 1 hold the selection to a square unless the caller
// widens the range.
struct CropOptions {
    bool transparentBackground = true;
    bool ovalSelection = true;
    float minAspectRatio = 1;
    float maxAspectRatio = 1;
    bool autoZoom = true;
    bool keepReadable = true;
};

struct CropResult {
    bool success = false;
    Image source;
    Image cropped;  // empty unless success
};

using PickDone = std::function<void(const std::optional<std::string>& path)>;
using CropDone = std::function<void(const CropResult&)>;

void to_json(nlohmann::ordered_json& j, const CropOptions& o);

class IGallery : public Service {
public:
// Each entry in the list becomes a pure virtual method, so a call added there must be implemented
// by every concrete gallery.
#define PLATFORM_CALL(R, N, P, A) virtual R N P = 0;
#include "platform/Gallery.inc"
#undef PLATFORM_CALL
};

}  // namespace platform
