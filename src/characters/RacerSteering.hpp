#pragma once
// A racer's steering: the roll round the tube's axis it is steered to, how quickly the racer
// reaches it, and when steering is accepted at all. The player's roll also gives the water term
// of its speed (riding the bottom of the tube is fastest) and the speed particles follow every
// racer's roll.
//
// Rules kept here:
// - A roll that is not a finite number is refused with a log line; the racer keeps its roll.
// - Nothing limits the roll: past an open channel's rim the racer finds no wall and leaves the
//   tube. MaxControlRotation only scales the water term and the particles: it is never 0 (a 0
//   or a non-number from the racer's data is replaced by the default with a log line).
// - The player steers from its reset; a bot only from the tween library's first update after
//   the race starts.
// - A push round the tube (a side bump) moves the roll only; the water term and the particles
//   follow at the next steering.
class CharController;

class RacerSteering {
public:
    static constexpr float kDefaultMaxControlRotation = 90;

    explicit RacerSteering(CharController& owner) : m_Owner(&owner) {}
    // A copied racer keeps the copied one's set values, its roll and lock cleared.
    RacerSteering(const RacerSteering& other, CharController& owner)
        : m_Owner(&owner),
          m_MaxControlRotation(other.m_MaxControlRotation),
          m_ControlDelay(other.m_ControlDelay) {}
    RacerSteering(const RacerSteering&) = delete;
    RacerSteering& operator=(const RacerSteering&) = delete;

    // The racer's set values: the roll that counts as the steering limit, and how much of the
    // way to the steered roll the racer goes each second.
    float MaxControlRotation() const { return m_MaxControlRotation; }
    void SetMaxControlRotation(float degrees) { m_MaxControlRotation = degrees; }
    float ControlDelay() const { return m_ControlDelay; }
    void SetControlDelay(float perSecond) { m_ControlDelay = perSecond; }
    // Replaces a limit that cannot be used (see above).
    void Validate();

    bool Unlocked() const { return m_Unlocked; }
    void SetUnlocked(bool unlocked) { m_Unlocked = unlocked; }

    // The steered roll in degrees as it was set (a value in [0, 360) after a push), and in
    // (-180, 180].
    float Roll() const { return m_Roll; }
    float SignedRoll() const { return m_Roll > 180 ? m_Roll - 360 : m_Roll; }
    // Whether the racer rides the water at the bottom of the tube (by its last steering).
    bool NearBottom() const { return m_AbsRoll < 45; }

    // Steers to `roll`, with the water term and the particles it gives.
    void SetRoll(float roll);
    // A push round the tube: the roll only.
    void PushTo(float roll) { m_Roll = roll; }
    // A new race starts from the bottom of the tube.
    void ResetRoll() { m_Roll = 0; }

    // The pivot's roll this step, from `current` on the way to the steered roll (the shorter
    // way round).
    float PivotRoll(float current, float dt) const;

private:
    CharController* m_Owner;
    float m_MaxControlRotation = kDefaultMaxControlRotation;
    float m_ControlDelay = 10;
    bool m_Unlocked = false;
    float m_Roll = 0;
    float m_AbsRoll = 0;
};
