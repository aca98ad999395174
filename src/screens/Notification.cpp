#include "screens/Notification.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"

void Notification::Awake() {
    m_RectTransform = engine::RectTransform::Of(&GetTransform());
    m_Animator = GetComponent<engine::Animator>();
    if (!m_Text) m_Text = GetGameObject().GetComponentInChildren<engine::Text>(true);
    if (!m_Icon) m_Icon = GetGameObject().GetComponentInChildren<engine::Image>(true);
}

void Notification::SetParts(engine::Text* text, engine::Image* icon) {
    m_Text = text;
    m_Icon = icon;
}

void Notification::VisitRefs(engine::RefVisitor& visit) {
    visit("m_Text", m_Text);
    visit("m_Icon", m_Icon);
}

void Notification::FitToText() {
    engine::RectTransform* rect = m_RectTransform.Get();
    engine::Text* text = m_Text.Get();
    if (!rect || !text) return;
    engine::RectTransform* label = engine::RectTransform::Of(&text->GetTransform());
    engine::Image* icon = m_Icon.Get();
    engine::RectTransform* iconRect =
        icon && icon->GetGameObject().ActiveSelf() ? engine::RectTransform::Of(&icon->GetTransform()) : nullptr;
    const float height = rect->SizeDelta().y;
    const float pad = height * 0.3f;
    const float iconWidth = iconRect ? iconRect->SizeDelta().x : 0.0f;
    const float gap = iconRect ? pad * 0.5f : 0.0f;
    const float textWidth = text->PreferredWidth();
    const float width = pad + iconWidth + gap + textWidth + pad;
    rect->SetSizeDelta({width, height});
    // Placed from the rectangle's left edge, whatever its pivot.
    const float left = -width * 0.5f;
    if (iconRect) iconRect->SetAnchoredPosition({left + pad + iconWidth * 0.5f, iconRect->AnchoredPosition().y});
    if (label) {
        label->SetSizeDelta({textWidth, label->SizeDelta().y});
        label->SetAnchoredPosition({left + pad + iconWidth + gap + textWidth * 0.5f, label->AnchoredPosition().y});
    }
}

void Notification::Init(std::shared_ptr<const NotifInfo> info) {
    m_Info = std::move(info);
    if (!m_Info) return;
    if (m_Text) m_Text->SetText(m_Info->Text());
    SetIcon(m_Info->IconID());
    SetHeight(m_Info->Height());
    SetSide(m_Info->Side());
    FitToText();
    if (m_Animator) {
        m_Animator->SetBool("Big", m_Info->IsBig);
        m_Animator->SetBool("Long", m_Info->IsLong);
    }
    // The pop in and the life that ends in Hide.
    engine::Transform& t = GetTransform();
    const float size = m_Info->IsBig ? 1.25f : 1.0f;
    t.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(t, size, 0.2f).SetEase(engine::Ease::OutBack);
    engine::Ref<Notification> self(this);
    m_Life.Kill();
    m_Life = engine::Tweens::DelayedCall(GetEngine(), lifeSeconds * (m_Info->IsLong ? 2.0f : 1.0f), [self] {
        if (Notification* n = self.Get()) n->Hide();
    });
}

void Notification::SetIcon(int id) {
    engine::Image* icon = m_Icon.Get();
    if (!icon) return;
    if (id < 0 || id >= static_cast<int>(m_Icons.size())) {
        icon->GetGameObject().SetActive(false);
        return;
    }
    icon->GetGameObject().SetActive(true);
    icon->SetSprite(m_Icons[static_cast<std::size_t>(id)]);
}

void Notification::SetHeight(float height) {
    engine::RectTransform* rect = m_RectTransform.Get();
    if (!rect) return;
    const float y = std::clamp(height, 0.0f, 1.0f);
    rect->SetAnchors({rect->AnchorMin().x, y}, {rect->AnchorMax().x, y});
}

void Notification::SetSide(NotifSide side) {
    engine::RectTransform* rect = m_RectTransform.Get();
    if (side != NotifSide::LEFT || !rect) return;
    rect->SetAnchors({0, rect->AnchorMin().y}, {0, rect->AnchorMax().y});
    // Mirrored onto the left edge: the template's offset from the right edge, on the other side,
    // and held by the side nearer that edge so it grows into the screen.
    engine::Vec2 at = rect->AnchoredPosition();
    rect->SetAnchoredPosition({-at.x, at.y});
    const engine::Vec2 pivot = rect->Pivot();
    rect->SetPivot({1 - pivot.x, pivot.y});
}

void Notification::Hide() {
    if (m_Hidden) return;
    m_Hidden = true;
    m_Life.Kill();
    OnNotifDestroy.Invoke(this);
    GetEngine().Destroy(GetGameObject());
}

void Notification::OnDestroy() {
    m_Life.Kill();
    // Destroyed by its holder or its scene: the holder's list drops it all the same.
    if (!m_Hidden) {
        m_Hidden = true;
        OnNotifDestroy.Invoke(this);
    }
}
