#pragma once
// Racers do not pass through one another. A racer keeps the racers whose body triggers touch
// its own (told by the contacts as they begin and end) and, in each riding step, works out the
// roll round the tube that parts it from those it overlaps: half of what clears each pair, away
// from the other (level with each other, the racers' slots choose opposite ways), a few degrees
// a step at most. The riding step applies that roll at once, ahead of the gradual steering.
//
// Rules kept here:
// - A racer is listed once however many times its trigger reports the touch, and never itself.
// - Only riding, active racers part: a racer in the air or out of the race neither pushes nor
//   is pushed.
// - A step's roll is spent by the placement that follows it; the next step starts from 0.
#include <vector>

#include "engine/core/Object.hpp"

class CharController;

class RacerSpacing {
public:
    explicit RacerSpacing(CharController& owner) : m_Owner(&owner) {}
    RacerSpacing(const RacerSpacing&) = delete;
    RacerSpacing& operator=(const RacerSpacing&) = delete;

    // Room for every other racer of a full race, so the riding step never allocates.
    void Reserve() { m_Touching.reserve(20); }
    // A new race: nobody touches, nothing to part.
    void Clear();

    // Another racer's body trigger began or ended touching this one's.
    void Touched(CharController& other);
    void Parted(const CharController* other);
    const std::vector<engine::Ref<CharController>>& Touching() const { return m_Touching; }

    // Works out this step's parting roll (degrees) and returns it; the caller rolls the racer.
    float Part();
    // The parting roll of this step, read once by the placement (then 0).
    float TakeRoll();

private:
    CharController* m_Owner;
    std::vector<engine::Ref<CharController>> m_Touching;
    float m_Roll = 0;
};
