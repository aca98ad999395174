/*
 * Draws picture names for bots at random, noting each index handed out in picked so that a picture
 * seldom repeats before ClearPick empties the list.
 */
#include "foundation/profiles/PicturesPool.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

std::string PicturesPool::GetRandomPicture() {
    engine::Engine* e = engine::Engine::Current();
    const int m = static_cast<int>(_pictures.size());
    // Fewer than two pictures leave nothing to draw (the last one is never drawn).
    if (m < 2 || !e) return _pictureAnonym;
    auto handedOut = [&](int i) { return std::find(picked.begin(), picked.end(), i) != picked.end(); };
    tries = 0;
    int index = e->GetRandom().Range(0, m - 1);
    while (handedOut(index) && tries < 5) {
        ++tries;
        index = e->GetRandom().Range(0, m - 1);
    }
    // picked records repeats too, so its size counts draws, not different pictures. With 12
    // pictures the silhouette needs 12 earlier draws; before that, five failed re-draws hand out a
    // repeat.
    if (static_cast<int>(picked.size()) >= m && tries > 4) return _pictureAnonym;
    picked.push_back(index);
    return _pictures[static_cast<std::size_t>(index)];
}

PicturesPool PicturesPool::Defaults() {
    PicturesPool p;
    for (int i = 0; i < 12; ++i) p._pictures.push_back("ProfilePicture" + std::to_string(i));
    return p;
}
