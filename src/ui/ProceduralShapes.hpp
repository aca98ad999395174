#pragma once
// Two UI graphics drawn from code so they stay sharp at any size: UICircle, a filled ellipse
// filling its rectangle with an optional one-unit fringe that fades to transparent, and UIArc,
// a pie sector (drawn from To back to From) whose colour runs from the centre to the rim.
// Sides below 1 give an empty mesh.
#include <vector>

#include "engine/canvas/Graphic.hpp"
#include "engine/canvas/VertexBuffer.hpp"

class UICircle : public engine::Graphic {
public:
    UICircle() = default;
    UICircle(const UICircle& o) : Graphic(o), Sides(o.Sides), _antialias(o._antialias) {}
    int Sides = 10;
    bool _antialias = true;

protected:
    void OnPopulateMesh(engine::VertexBuffer& vh) override;

private:
    // Reused by every rebuild, cleared rather than reallocated.
    std::vector<engine::UiVertex> _verts;
    std::vector<int> _indices;
};

class UIArc : public engine::Graphic {
public:
    UIArc() = default;
    UIArc(const UIArc&) = default;
    int Sides = 10;
    float From = 0;
    float To = 1.5707964f;
    float Radius = 0;  // the diameter: the drawn radius is half of it
    engine::Color centreColor{0, 0, 0, 0};
    engine::Color edgeColor{0, 0, 0, 0};

protected:
    void OnPopulateMesh(engine::VertexBuffer& vh) override;
};
