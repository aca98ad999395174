#include "screens/Notification.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Ease.hpp"

namespace {
constexpr float kPopSeconds = 0.2f;
constexpr std::size_t kTextRoom = 64;  // the longest notice the race shows, with its amount
}  // namespace

void Notification::Awake() {
    m_RectTransform = engine::RectTransform::Of(&GetTransform());
    m_Animator = GetComponent<engine::Animator>();
    if (!m_Text) m_Text = GetGameObject().GetComponentInChildren<engine::Text>(true);
    if (!m_Icon) m_Icon = GetGameObject().GetComponentInChildren<engine::Image>(true);
    if (engine::RectTransform* rect = m_RectTransform.Get(); rect && !m_Place)
        m_Place = Place{rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition()};
}

void Notification::MakeReusable() {
    m_Reusable = true;
    const std::string room(kTextRoom, ' ');
    m_TextShown.reserve(kTextRoom);
    m_Info.SetText(room);
    m_Info.SetText("");
    engine::Text* text = m_Text ? m_Text.Get() : GetGameObject().GetComponentInChildren<engine::Text>(true);
    if (text) {
        const std::string before = text->GetText();
        text->SetText(room);
        text->SetText(before);
    }
    // The flags exist from the start, so setting them later adds nothing.
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetBool("Big", false);
        animator->SetBool("Long", false);
    }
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

void Notification::Init(const NotifInfo& info, float lift) {
    info.WriteText(m_TextShown);
    m_Info = info;
    m_Info.SetText(m_TextShown);
    m_Info.SetHeight(m_Info.Height() + lift);
    m_Shown = true;
    m_Hidden = false;
    // A reused row starts again from its template's place (the side mirrors it).
    if (engine::RectTransform* rect = m_RectTransform.Get(); rect && m_Place) {
        rect->SetAnchors(m_Place->anchorMin, m_Place->anchorMax);
        rect->SetPivot(m_Place->pivot);
        rect->SetAnchoredPosition(m_Place->anchoredPosition);
    }
    if (m_Text) m_Text->SetText(m_TextShown);
    SetIcon(m_Info.IconID());
    SetHeight(m_Info.Height());
    SetSide(m_Info.Side());
    FitToText();
    if (m_Animator) {
        m_Animator->SetBool("Big", m_Info.IsBig);
        m_Animator->SetBool("Long", m_Info.IsLong);
    }
    // The pop in and the life that ends in Hide.
    m_Size = m_Info.IsBig ? 1.25f : 1.0f;
    m_Age = 0;
    m_Life = lifeSeconds * (m_Info.IsLong ? 2.0f : 1.0f);
    GetTransform().SetLocalScale({0, 0, 0});
}

void Notification::Update() {
    if (!m_Shown || m_Hidden) return;
    m_Age += GetEngine().GetTime().DeltaTime();
    const float pop = std::min(m_Age / kPopSeconds, 1.0f);
    GetTransform().SetLocalScale(engine::Vec3(m_Size * engine::Evaluate(engine::Ease::OutBack, pop)));
    if (m_Age >= m_Life) Hide();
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
    m_Shown = false;
    OnNotifDestroy.Invoke(this);
    if (m_Reusable)
        GetGameObject().SetActive(false);
    else
        GetEngine().Destroy(GetGameObject());
}

void Notification::OnDisable() {
    // Switched off with the race screen: its life is over (shown again, it would pop up stale).
    if (m_Shown && !m_Hidden) Hide();
}

void Notification::OnDestroy() {
    // Destroyed by its holder or its scene: the holder's list drops it all the same.
    if (!m_Hidden) {
        m_Hidden = true;
        OnNotifDestroy.Invoke(this);
    }
}
