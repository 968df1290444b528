#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstddef>
#include <vector>

// An ordered list of points walked by distance. Each record keeps where the segment ending at its point starts and
// ends along the line. A looped polyline always ends with a copy of its first point, so that its last segment
// closes the loop.
class cPolyline
{
public:
    struct sPoint
    {
        cVector3 m_position;
        float m_start = 0.0f;
        float m_end = 0.0f;
    };

    explicit cPolyline(bool loop = false) : m_loop(loop) {}

    void Clear() { m_points.clear(); }
    void AddPoint(const cVector3& p);
    // The point at that distance along the line. A looped polyline first wraps the distance into its length and
    // writes the wrapped value back. Beyond the end (or before the start) the result is the last point; an empty
    // polyline gives (0, 0, 0).
    cVector3& GetPointAtDistance(cVector3& out, float& distance) const;

    bool IsLooped() const { return m_loop; }
    size_t GetPointCount() const { return m_points.size(); }
    const sPoint& GetPoint(size_t index) const { return m_points[index]; }
    // The end distance of the last record; 0 when empty.
    float GetLength() const { return m_points.empty() ? 0.0f : m_points.back().m_end; }

private:
    void AddLoopPoint(const cVector3& p);

    std::vector<sPoint> m_points;
    bool m_loop;
};
