#include "screens/NotifInfo.hpp"

#include <algorithm>

#include "foundation/remote/ABTestLoader.hpp"

NotifInfo::NotifInfo() {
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

NotifInfo& NotifInfo::SetText(std::string text) {
    m_Text = std::move(text);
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
    return NotifInfo::Text() + (m_NbCoin > 0 ? "+" : "") + std::to_string(m_NbCoin);
}
