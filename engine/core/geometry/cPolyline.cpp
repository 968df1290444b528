/*
 * Builds a polyline indexed by distance. AddPoint appends records whose start is the previous
 * record's end, so the [start, end] ranges run end to end from 0 to the length. GetPointAtDistance
 * finds the record that covers a distance and interpolates from the point before it. Looped lines
 * go through AddLoopPoint, which keeps a closing copy of the first point at the end.
 */
#include "engine/core/geometry/cPolyline.h"

#include <cmath>

namespace {

// Segments this short are taken as a single point: interpolating inside them only divides rounding noise.
constexpr float kShortSegment = 0.0001f;

float Distance(const cVector3& a, const cVector3& b)
{
    return (b - a).Length();
}

} // namespace

void cPolyline::AddPoint(const cVector3& p)
{
    if (m_loop)
    {
        AddLoopPoint(p);
        return;
    }
    if (m_points.empty())
    {
        // The first record has zero span; it only marks the start.
        m_points.push_back({p, 0.0f, 0.0f});
        return;
    }
    const sPoint& previous = m_points.back();
    const float start = previous.m_end;
    m_points.push_back({p, start, start + Distance(previous.m_position, p)});
}

void cPolyline::AddLoopPoint(const cVector3& p)
{
    // A loop with fewer than two records starts again as the point plus its closing copy, both at
    // distance 0.
    if (m_points.size() < 2)
    {
        m_points.clear();
        m_points.push_back({p, 0.0f, 0.0f});
        m_points.push_back({p, 0.0f, 0.0f});
        return;
    }
    // The closing copy becomes the new point; a new closing copy of the first point follows it.
    sPoint& closing = m_points.back();
    closing.m_position = p;
    // The end is measured again from the previous real point, because the old end measured the way
    // back to the first point.
    closing.m_end = closing.m_start + Distance(m_points[m_points.size() - 2].m_position, p);
    const cVector3 first = m_points.front().m_position;
    const float start = closing.m_end;
    m_points.push_back({first, start, start + Distance(p, first)});
}

cVector3& cPolyline::GetPointAtDistance(cVector3& out, float& distance) const
{
    const float length = GetLength();
    // Example: length 10 and distance 23 give 3.
    if (m_loop && length != 0.0f)
        distance = std::fmod(distance, length);

    for (size_t i = 0; i < m_points.size(); ++i)
    {
        const sPoint& record = m_points[i];
        if (distance < record.m_start || distance > record.m_end)
            continue;
        const float span = record.m_end - record.m_start;
        // The first record has no segment before it. A very short segment returns its end point
        // instead of dividing by a span near zero.
        if (i == 0 || span <= kShortSegment)
        {
            out = record.m_position;
            return out;
        }
        const cVector3& from = m_points[i - 1].m_position;
        // Example: start 2, end 6, distance 3 give the fraction (3 - 2) / 4 = 0.25 of the way from
        // the previous point.
        out = from + (record.m_position - from) * ((distance - record.m_start) / span);
        return out;
    }
    out = m_points.empty() ? cVector3() : m_points.back().m_position;
    return out;
}
