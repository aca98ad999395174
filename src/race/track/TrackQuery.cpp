/*
 * Turns a chain of splines into one line measured in metres. Append fixes each piece's start and
 * samples its spline in the order of travel, so lookups need no case for direction until they
 * convert to or from spline percent. Locate finds the piece, then the two samples round the point,
 * and blends them; DistanceOf goes the other way. Pieces must be appended in track order, since
 * each start is the running total.
 */
#include "race/track/TrackQuery.hpp"

#include <algorithm>
#include <cmath>

#include "engine/spline/Spline.hpp"
#include "race/track/TubeSceneController.hpp"

void TrackQuery::Clear() {
    m_Start.clear();
    m_Pieces.clear();
    m_Samples.clear();
    m_Total = 0;
}

void TrackQuery::Append(TubeSceneController& piece) {
    m_Start.push_back(m_Total);
    Piece p;
    p.spline = piece.splineComputer;
    p.length = piece.m_Length;
    p.radius = piece.tubeRadius;
    p.forward = piece.IsForward();
    // At least two samples, so even a zero-length piece has a pair to blend and the division below
    // is sound. Length 10.2 gives 22 samples about 0.486 apart.
    p.sampleCount = std::max(2, static_cast<int>(std::ceil(p.length / kSampleSpacing)) + 1);
    p.spacing = p.length / static_cast<float>(p.sampleCount - 1);
    p.firstSample = static_cast<int>(m_Samples.size());
    const engine::Spline* spline = p.spline.Get();
    engine::SplineSample s;
    for (int i = 0; i < p.sampleCount; ++i) {
        const float local = static_cast<float>(i) / static_cast<float>(p.sampleCount - 1);
        if (spline) spline->Evaluate(p.forward ? local : 1 - local, s);
        // On a backward piece the first sample is read at percent 1 and its direction negated,
        // while up is kept as it is.
        m_Samples.push_back({s.position, p.forward ? s.direction : -s.direction, s.up});
    }
    m_Pieces.push_back(p);
    m_Total += piece.m_Length;
}

float TrackQuery::PieceStart(int index) const {
    if (index == PieceCount()) return m_Total;
    return index >= 0 && index < PieceCount() ? m_Start[index] : 0.0f;
}

float TrackQuery::PieceLength(int index) const {
    return index >= 0 && index < PieceCount() ? m_Pieces[index].length : 0.0f;
}

int TrackQuery::PieceIndexAt(float distance) const {
    if (!std::isfinite(distance) || m_Start.empty() || distance >= m_Total) return -1;
    if (distance < 0) return 0;
    // The last start at or before the distance: a joint belongs to the later piece.
    const auto it = std::upper_bound(m_Start.begin(), m_Start.end(), distance);
    // With starts 0, 10 and 25, distance 10 finds the entry 25 at index 2, so the piece is 1.
    return static_cast<int>(it - m_Start.begin()) - 1;
}

bool TrackQuery::Locate(float distance, TrackPoint& out) const {
    if (!std::isfinite(distance) || m_Start.empty()) return false;
    const float d = std::clamp(distance, 0.0f, m_Total);
    // PieceIndexAt answers -1 at the very end, so the last piece is picked here.
    const int index = d >= m_Total ? PieceCount() - 1 : PieceIndexAt(d);
    const Piece& piece = m_Pieces[index];
    const engine::Spline* spline = piece.spline.Get();
    // The samples would outlive the spline; this check is what makes a destroyed piece fail,
    // before `out` is touched.
    if (!spline) return false;
    const float metres = std::clamp(d - m_Start[index], 0.0f, piece.length);
    const float local = piece.length > 0 ? metres / piece.length : 0.0f;
    const float f = piece.spacing > 0 ? metres / piece.spacing : 0.0f;
    // Capped so that j + 1 stays within this piece: at the end of 21 samples f is 20, j becomes 19
    // and t 1.
    const int j = std::min(static_cast<int>(f), piece.sampleCount - 2);
    const float t = std::clamp(f - static_cast<float>(j), 0.0f, 1.0f);
    const Sample& a = m_Samples[piece.firstSample + j];
    const Sample& b = m_Samples[piece.firstSample + j + 1];
    const engine::Vec3 forward = glm::normalize(glm::mix(a.forward, b.forward, t));
    const engine::Vec3 up = glm::mix(a.up, b.up, t);
    out.pieceIndex = index;
    out.percent = piece.forward ? local : 1 - local;
    out.distance = d;
    // Cubic Hermite over the two samples, with the unit directions scaled to the spacing: the
    // chord of a sharp bend would cut it by centimetres.
    const float t2 = t * t, t3 = t2 * t;
    const float h = piece.spacing;
    out.position = (2 * t3 - 3 * t2 + 1) * a.position + (t3 - 2 * t2 + t) * h * a.forward +
                   (-2 * t3 + 3 * t2) * b.position + (t3 - t2) * h * b.forward;
    out.forward = forward;
    // Blending leaves up slightly tilted and short, so its part along forward is removed before it
    // is scaled to unit length.
    out.up = glm::normalize(up - glm::dot(up, forward) * forward);
    out.tubeRadius = piece.radius;
    return true;
}

bool TrackQuery::DistanceOf(int pieceIndex, float percent, float& out) const {
    if (pieceIndex < 0 || pieceIndex >= PieceCount() || !std::isfinite(percent)) return false;
    const Piece& piece = m_Pieces[pieceIndex];
    const float p = std::clamp(percent, 0.0f, 1.0f);
    // On a backward piece starting at 10 with length 20, percent 0.75 gives 10 + 20 * 0.25 = 15.
    out = m_Start[pieceIndex] + piece.length * (piece.forward ? p : 1 - p);
    return true;
}
