#pragma once
// A hint on a settings field that holds a sprite: a preview of the image with this tooltip for
// whoever tunes the settings. It changes nothing in the running game.
#include <string>
#include <utility>

namespace Pelmar::Common::Utils {

class ImagePreviewAttribute {
public:
    explicit ImagePreviewAttribute(std::string tooltip) : m_Tooltip(std::move(tooltip)) {}
    const std::string& Tooltip() const { return m_Tooltip; }

private:
    std::string m_Tooltip;
};

}  // namespace Pelmar::Common::Utils
