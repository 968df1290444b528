#pragma once

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

// What a player sees on screen, read from the places the game's log states: points of the logical screen (1024 by
// 768, y up), the field's cells, the numbers in a line. A test clicks where the game says things are, never at
// places it guessed.
namespace PlayerEyes {

// A point as fractions of the window from its top-left corner.
struct sPoint
{
    double x, y;
};

constexpr double kScreenWidth = 1024.0, kScreenHeight = 768.0;

constexpr sPoint ScreenPoint(double x, double y)
{
    return {x / kScreenWidth, (kScreenHeight - y) / kScreenHeight};
}

inline size_t Count(const std::string& log, const std::string& text)
{
    size_t count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// The last line that holds the text; empty when none does.
inline std::string LastLine(const std::string& log, const std::string& text)
{
    const size_t at = log.rfind(text);
    if (at == std::string::npos)
        return {};
    const size_t begin = log.rfind('\n', at);
    const size_t end = log.find('\n', at);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    return log.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// The "(x, y)" right after the marker, as a point of the window.
inline std::optional<sPoint> PointAfter(const std::string& line, const std::string& marker)
{
    const size_t at = line.find(marker);
    double x = 0.0, y = 0.0;
    if (at == std::string::npos || std::sscanf(line.c_str() + at + marker.size(), "(%lf, %lf)", &x, &y) != 2)
        return std::nullopt;
    return ScreenPoint(x, y);
}

inline std::optional<int> NumberAfter(const std::string& line, const std::string& marker)
{
    const size_t at = line.find(marker);
    int number = 0;
    if (at == std::string::npos || std::sscanf(line.c_str() + at + marker.size(), "%d", &number) != 1)
        return std::nullopt;
    return number;
}

// The letters and digits right after the marker.
inline std::optional<std::string> WordAfter(const std::string& line, const std::string& marker)
{
    const size_t at = line.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    const size_t begin = at + marker.size();
    size_t end = begin;
    while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end])))
        ++end;
    if (end == begin)
        return std::nullopt;
    return line.substr(begin, end - begin);
}

// The line a screen logs for each of its buttons once it works: the button's path below the screen, then its point.
inline std::string ButtonLine(const std::string& screen, const std::string& path)
{
    return "The screen \"" + screen + "\" offers \"" + path + "\" at ";
}

// Where the screen's button stands, as the last of its lines states.
inline std::optional<sPoint> ButtonOf(const std::string& log, const std::string& screen, const std::string& path)
{
    const std::string marker = ButtonLine(screen, path);
    return PointAfter(LastLine(log, marker), marker);
}

// Where the level map's location stands, as the map's last "opens" line states it.
inline std::optional<sPoint> LocationOf(const std::string& log, const std::string& location)
{
    const std::string line = LastLine(log, "The level map opens");
    const size_t at = line.find("\"" + location + "\" (result ");
    if (at == std::string::npos)
        return std::nullopt;
    return PointAfter(line.substr(at), ") at ");
}

// The level's field as its log line states it: cells of a size from its top-left corner, row 0 at the top.
class cField
{
public:
    static std::optional<cField> FromLog(const std::string& log)
    {
        const std::string line = LastLine(log, "The field \"");
        const size_t at = line.find("\" is ");
        cField field;
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "\" is %d by %d cells of %lf by %lf, its top-left corner at (%lf, %lf)",
                        &field.m_width, &field.m_height, &field.m_cellWidth, &field.m_cellHeight, &field.m_left,
                        &field.m_top) != 6)
            return std::nullopt;
        return field;
    }
    int Width() const { return m_width; }
    sPoint CellCentre(int x, int y) const
    {
        return ScreenPoint(m_left + (x + 0.5) * m_cellWidth, m_top - (y + 0.5) * m_cellHeight);
    }

private:
    int m_width = 0, m_height = 0;
    double m_cellWidth = 0.0, m_cellHeight = 0.0, m_left = 0.0, m_top = 0.0;
};

} // namespace PlayerEyes
