#pragma once
// Small helpers of the game's toolbox: list helpers that log instead of failing, weighted random
// choice, value ranges, the vector check and the spinning component.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Math.hpp"

namespace foundation::detail {
inline engine::Random* Rng() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetRandom() : nullptr;
}
}  // namespace foundation::detail

struct ExtensionMethodsList {
    // Every element of `values` is in `source`, repeated values counted.
    template <class T>
    static bool ContainsAll(const std::vector<T>& source, const std::vector<T>& values) {
        std::vector<T> left = values;
        for (const T& s : source) {
            auto it = std::find(left.begin(), left.end(), s);
            if (it != left.end()) left.erase(it);
        }
        return left.empty();
    }
    template <class T>
    static T GetRandomValue(const std::vector<T>& list) {
        if (list.empty()) return T{};
        auto* rng = foundation::detail::Rng();
        return list[static_cast<std::size_t>(rng ? rng->Range(0, static_cast<int>(list.size())) : 0)];
    }
    // n > 0 moves the last n elements to the front, n < 0 the first -n to the end.
    template <class T>
    static void Shift(std::vector<T>* list, int n) {
        if (!list) return engine::Log::Error("Can't shift, the list is null");
        if (std::abs(n) >= static_cast<int>(list->size()) && n != 0)
            return engine::Log::Error("Can't shift, the list does not have enough elements");
        if (n > 0)
            std::rotate(list->begin(), list->end() - n, list->end());
        else if (n < 0)
            std::rotate(list->begin(), list->begin() + (-n), list->end());
    }
    template <class T>
    static void Shuffle(std::vector<T>* list) {
        if (!list) return engine::Log::Error("Can't shuffle, the list is null");
        auto* rng = foundation::detail::Rng();
        const int count = static_cast<int>(list->size());
        for (int i = 0; i < count && rng; ++i) std::swap((*list)[i], (*list)[rng->Range(0, count)]);
    }
    template <class T>
    static void Swap(std::vector<T>* list, int i, int j) {
        if (!list) return engine::Log::Error("Can't swap indexes, the list is null");
        const int count = static_cast<int>(list->size());
        if (i < 0 || j < 0 || i >= count || j >= count)
            return engine::Log::Error("Can't swap indexes, the list is out of range : {} > {}",
                                      std::max(i, j), count);
        std::swap((*list)[i], (*list)[j]);
    }
    // Checks only; nothing in the game swaps ranges.
    template <class T>
    static void SwapRange(std::vector<T>* list, int a, int b, int c, int d) {
        if (!list) return engine::Log::Error("Can't swap index range, the list is null");
        const int count = static_cast<int>(list->size());
        const int largest = std::max({a, b, c, d});
        if (largest >= count || std::min({a, b, c, d}) < 0)
            return engine::Log::Error("Can't swap index range, the list is out of range : {} > {}", largest,
                                      count);
        if (b < a || d > c)
            return engine::Log::Error(
                "Can't swap index range, baseFirstIndex < baseSecondIndex OR destFirstIndex < "
                "destSecondIndex");
    }
};

namespace Nimbari::Util {
struct RandomUtils {
    // Weighted choice: r = uniform [0, 1] × total, the first item whose running sum reaches r.
    // Zero weights never win (not even at r = 0), and biases beyond the items are ignored.
    template <class T>
    static T BiasedRandomListItem(const std::vector<T>& items, const std::vector<float>& biases,
                                  float totalBias = -1) {
        if (items.empty()) return T{};
        const std::size_t n = std::min(items.size(), biases.size());
        if (totalBias < 0) {
            totalBias = 0;
            for (std::size_t i = 0; i < n; ++i) totalBias += biases[i];
        }
        auto* rng = foundation::detail::Rng();
        const float r = (rng ? rng->Value() : 0.0f) * totalBias;
        float sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += biases[i];
            if (biases[i] > 0 && r <= sum) return items[i];
        }
        return items[n > 0 ? n - 1 : 0];
    }
};
}  // namespace Nimbari::Util

struct MinMaxPair {
    float Min = 0;
    float Max = 0;
    float Clamp(float v) const { return v < Min ? Min : (v > Max ? Max : v); }
    float RandomValue() const {
        auto* rng = foundation::detail::Rng();
        return rng ? rng->Range(Min, Max) : Min;
    }
};

struct MinMaxPairInt {
    float Min = 0;
    float Max = 0;
    MinMaxPairInt() = default;
    MinMaxPairInt(int min, int max) : Min(static_cast<float>(min)), Max(static_cast<float>(max)) {}
    int Clamp(int value) const {
        const float v = static_cast<float>(value);
        return static_cast<int>(std::floor(v < Min ? Min : (v > Max ? Max : v)));
    }
    int RandomValue() const {
        auto* rng = foundation::detail::Rng();
        return static_cast<int>(std::floor(rng ? rng->Range(Min, Max) : Min));
    }
};

struct Vector3Extended {
    static bool ContainsNaN(engine::Vec3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
};

namespace Nimbari::Visual {
// Spins its transform about its local axes: eulerAngles × speed degrees per second.
class Rotate : public engine::Component {
public:
    float speed = 1;
    engine::Vec3 eulerAngles{0, 0, 0};

protected:
    void Update() override;
};
}  // namespace Nimbari::Visual
