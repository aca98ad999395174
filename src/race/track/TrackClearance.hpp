#pragma once
// Keeps a drawn track from running through itself. A water slide descends, but a track that
// turns far enough comes back over (or under) its own earlier pieces; the generator asks this
// record, before it places a drawn piece, whether the piece's centre line would come within two
// tube diameters of any placed piece other than the one it joins.
//
// Centre lines are sampled every kSampleSpacing metres. Two sampled lines can be up to one
// spacing nearer than their samples, so the test asks for kSamplingMargin more than the
// clearance itself: a piece that passes really does keep two diameters from the others.
#include <span>
#include <vector>

#include "engine/math/Math.hpp"

class TubeSceneController;

class TrackClearance {
public:
    static constexpr float kSampleSpacing = 1.0f;   // metres
    static constexpr float kSamplingMargin = 1.5f;  // metres

    // The centre line of a piece in world space, as placed.
    static std::vector<engine::Vec3> CentreLine(const TubeSceneController& piece);
    // The centre line of a template (in its own space) moved to `position` and `rotation`: where
    // the piece would lie if it were placed there.
    static std::vector<engine::Vec3> CentreLineAt(const std::vector<engine::Vec3>& templateLine,
                                                  engine::Vec3 position, engine::Quat rotation);
    // A template's centre line in its own object's space.
    static std::vector<engine::Vec3> TemplateCentreLine(const TubeSceneController& templatePiece);

    void Clear() { m_Pieces.clear(); }
    // The next placed piece of the chain.
    void Add(std::vector<engine::Vec3> centreLine, float radius);
    int PieceCount() const { return static_cast<int>(m_Pieces.size()); }

    struct Result {
        bool clear = true;
        int nearestPiece = -1;  // the piece that is too near, when not clear
        float distance = 0;     // sampled distance to it
    };
    // Whether a piece with this centre line and tube radius, joined to the last added piece,
    // keeps two tube diameters from every earlier piece.
    Result Check(std::span<const engine::Vec3> centreLine, float radius) const;

private:
    struct Piece {
        std::vector<engine::Vec3> line;
        engine::Vec3 min, max;
        float radius = 0;
    };
    std::vector<Piece> m_Pieces;
};
