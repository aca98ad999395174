#pragma once
// What one in-race notification shows: side, height on the screen (a fraction of its height,
// kept within 0..1), icon (an index into the notification's icons; -1 none), text, and whether
// it is big and long. The setters chain. NotifInfoCoin adds a coin amount to the text ("+25"
// after the text for a gain, the bare number otherwise). WriteText writes the shown text into a
// string the caller keeps, so a notice shown in a race builds no new string.
#include <string>
#include <string_view>

enum class NotifSide { RIGHT = 0, LEFT = 1 };

class NotifInfo {
public:
    // Icons of the notification template, by index.
    static constexpr int kCoinIcon = 0, kBoostIcon = 1, kGemIcon = 5;

    NotifInfo();
    virtual ~NotifInfo() = default;

    bool IsBig = false;
    bool IsLong = false;

    NotifInfo& SetHeight(float height);
    NotifInfo& SetSide(NotifSide side);
    NotifInfo& SetIconID(int id);
    NotifInfo& SetText(std::string_view text);
    NotifInfo& SetIsBig(bool big);
    NotifInfo& SetIsLong(bool isLong);

    virtual float Height() const { return m_Height; }
    virtual NotifSide Side() const { return m_Side; }
    virtual int IconID() const { return m_IconId; }
    virtual std::string Text() const { return m_Text; }
    // The shown text, into `into` (replacing what it held).
    virtual void WriteText(std::string& into) const { into.assign(m_Text); }

protected:
    NotifSide m_Side = NotifSide::RIGHT;
    float m_Height = 0.75f;
    int m_IconId = -1;
    std::string m_Text;
};

class NotifInfoCoin : public NotifInfo {
public:
    explicit NotifInfoCoin(int coins) : m_NbCoin(coins) {}
    std::string Text() const override;
    void WriteText(std::string& into) const override;

    int m_NbCoin = 0;
};
