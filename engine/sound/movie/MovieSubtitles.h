#pragma once

#include <string>
#include <vector>

class cXmlNode;

// One line of a movie's subtitles: shown from `start` to `end` seconds of movie time, both included.
struct cMovieSubtitle
{
    float start = 0.0f;
    float end = 0.0f;
    std::u16string text;
};

// A line fades in over this many seconds after its start and out over as many before its end.
constexpr float kMovieSubtitleFade = 0.5f;

// The index of the line shown at movie time `time` (the first in file order whose span holds it), or -1. `alpha`
// gets the line's opacity: rising from 0 over its first half second (that rule is tried first, so a line shorter
// than a second never reaches 1 before it starts falling), falling to 0 over its last half second, 1 between; 1
// when no line is shown.
int FindMovieSubtitle(const std::vector<cMovieSubtitle>& lines, float time, float& alpha);

// Appends the lines of a subtitle file: every child element of `root`, in order, whatever its name. "start" and
// "end" are decimal seconds (0 when missing); "title" is the text key ("chapter/section/phrase") of the line's
// localized text.
void ReadMovieSubtitles(const cXmlNode& root, std::vector<cMovieSubtitle>& lines);
