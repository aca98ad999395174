#include "app/GameWindow.hpp"

#include <string_view>

namespace app {

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Digits only, at most five a side, so the sides are read without overflow.
    auto side = [](std::string_view digits, int& out) {
        if (digits.empty() || digits.size() > 5) return false;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v < kMinWindowSide || v > kMaxWindowSide) return false;
        out = v;
        return true;
    };
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const std::string_view all(text);
    if (!side(all.substr(0, x), w) || !side(all.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace app
