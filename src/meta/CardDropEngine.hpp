#pragma once
// Decides which cards a pack holds. Asked for a number of cards it reserves a small random share
// of the slots for cards the player does not own yet (a third of the pack at most, at least one),
// fills every slot with a card of a rolled kind and returns them shuffled. It keeps nothing of its
// own: it reads the collection's list (shared, not copied), so the counts it sees are the ones of
// the moment of the call, before any card of the pack is credited; two new-card slots of one
// pack may therefore pick the same new card (its second reveal is a copy).
//
// Rules kept here:
// - A new-card slot whose rolled kind has nothing left to unlock falls back to an owned card of a
//   freshly rolled kind; that is how a pack fills once a kind is complete.
// - A slot with no card at all is left out, so the pack may come out shorter than asked (only a
//   roster without an owned card of some kind, or an empty one, does that); DropCards then logs
//   how many it could give. It never indexes past the list.
// - Rarity plays no part.
#include <vector>

#include "engine/math/Random.hpp"
#include "meta/CardData.hpp"

namespace Pelmar::Features::Cards {

class CardDropEngine {
public:
    using CardList = std::vector<std::unique_ptr<CardData>>;

    // The kind roll: a float in [0, 100]; below 33.3 a character, below 66.6 a floatie, else a
    // glider.
    static constexpr float CharacterBelow = 33.3f;
    static constexpr float FloatieBelow = 66.6f;
    // The share of a pack reserved for new cards, before the draw of the quota.
    static constexpr float LockedShare = 0.33f;

    CardDropEngine(const CardList& cards, engine::Random& random) : _cards(&cards), m_Random(&random) {}

    // At most `count` cards (exactly `count` when every kind has an owned card), in random order.
    std::vector<CardData*> DropCards(int count);
    CardData* DropLockedCard();
    CardData* DropUnlockedCard();
    CardType GetRandomCardType();
    // The most new-card slots a pack of `count` can have: nearest(count x 0.33), at least 1.
    static int MaxLockedSlots(int count);

    // Fisher-Yates from the end, drawing from `random`.
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& random) {
        for (int n = static_cast<int>(list.size()); n > 1;) {
            const int k = random.Range(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

private:
    CardData* Drop(bool unlocked);
    const CardList* _cards;
    engine::Random* m_Random;
};

}  // namespace Pelmar::Features::Cards
