/*
 * Generates index triples by simple arithmetic on the triangle or quad number. The Build functions
 * append to the caller's list without clearing it, and the fan and strip forms that return a list
 * wrap them with an empty one.
 */
#include "ui/ShapeTopology.hpp"

std::vector<int> ShapeTopology::TringleFan(int total) {
    std::vector<int> out;
    BuildTriangleFan(total, out);
    return out;
}

std::vector<int> ShapeTopology::TringleStrip(int total) {
    std::vector<int> out;
    BuildTriangleStrip(total, 0, out);
    return out;
}

std::vector<int> ShapeTopology::TriangleQuad(int total) {
    std::vector<int> out;
    if (total < 1) return out;
    out.reserve(static_cast<std::size_t>(total) * 6);
    for (int j = 0; j < total; ++j) {
        const int b = 4 * j;
        // Quads share no vertices: quad 1 has b = 4 and gives (4, 5, 6) and (6, 7, 4).
        out.insert(out.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
    }
    return out;
}

void ShapeTopology::BuildTriangleFan(int total, std::vector<int>& indices) {
    for (int i = 0; i < total; ++i) indices.insert(indices.end(), {0, i + 2, i + 1});
}

// Odd triangles swap their last two indices so that all wind the same way: with offset 0, (0, 1,
// 2) is followed by (1, 3, 2). The offset shifts every index to where the strip's vertices begin.
void ShapeTopology::BuildTriangleStrip(int total, int offset, std::vector<int>& indices) {
    for (int i = 0; i < total; ++i) {
        if (i % 2 == 0)
            indices.insert(indices.end(), {i + offset, i + 1 + offset, i + 2 + offset});
        else
            indices.insert(indices.end(), {i + offset, i + 2 + offset, i + 1 + offset});
    }
}
