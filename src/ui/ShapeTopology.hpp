#pragma once
// Triangle index lists for the procedural UI shapes: fans around vertex 0, strips along pairs of
// vertices, and independent quads. A total below 1 gives no triangles.
#include <vector>

class ShapeTopology {
public:
    ShapeTopology() = default;
    // Triangle i: (0, i + 2, i + 1).
    static std::vector<int> TringleFan(int total);
    // Triangle i: (i, i + 1, i + 2) for even i, (i, i + 2, i + 1) for odd i.
    static std::vector<int> TringleStrip(int total);
    // Quad j with b = 4j: (b, b + 1, b + 2) and (b + 2, b + 3, b).
    static std::vector<int> TriangleQuad(int total);
    static void BuildTriangleFan(int total, std::vector<int>& indices);
    static void BuildTriangleStrip(int total, int offset, std::vector<int>& indices);

    // The same builders under their other spelling.
    static std::vector<int> TriangleFan(int total) { return TringleFan(total); }
    static std::vector<int> TriangleStrip(int total) { return TringleStrip(total); }
};
