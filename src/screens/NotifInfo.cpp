/*
 * Carries what a notice shows through setters that return the same object, and writes a coin
 * notice's text with its amount behind it.
 */
#include "screens/NotifInfo.hpp"

#include <algorithm>
#include <charconv>

#include "foundation/remote/ABTestLoader.hpp"

NotifInfo::NotifInfo() {
    // Without a loader IsBig stays false; a later SetIsBig overrides either.
    if (ABTestLoader* loader = ABTestLoader::Instance())
        IsBig = loader->miscImprovementsConfig.ActivateBigNotifications;
}

NotifInfo& NotifInfo::SetHeight(float height) {
    m_Height = std::clamp(height, 0.0f, 1.0f);
    return *this;
}

NotifInfo& NotifInfo::SetSide(NotifSide side) {
    m_Side = side;
    return *this;
}

NotifInfo& NotifInfo::SetIconID(int id) {
    m_IconId = id;
    return *this;
}

NotifInfo& NotifInfo::SetText(std::string_view text) {
    m_Text.assign(text);
    return *this;
}

NotifInfo& NotifInfo::SetIsBig(bool big) {
    IsBig = big;
    return *this;
}

NotifInfo& NotifInfo::SetIsLong(bool isLong) {
    IsLong = isLong;
    return *this;
}

std::string NotifInfoCoin::Text() const {
    std::string text;
    WriteText(text);
    return text;
}

void NotifInfoCoin::WriteText(std::string& into) const {
    into.assign(m_Text);
    if (m_NbCoin > 0) into.push_back('+');
    // An int needs at most 11 characters with its sign, so to_chars cannot run out of room; it
    // adds no terminator, so the digits are appended by range.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, m_NbCoin).ptr;
    into.append(digits, end);
}
