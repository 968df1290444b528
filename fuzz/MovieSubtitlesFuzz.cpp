// Movie subtitles from arbitrary bytes: whatever parses is read as the subtitle lines, and the line and its fade
// are looked up over a range of movie times, odd ones included. Nothing may crash.
#include "engine/sound/movie/MovieSubtitles.h"
#include "fuzz/FuzzXmlText.h"

#include <limits>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cXmlDocument document;
    if (!ParseFuzzText(data, size, document, "movie_subtitles.xml"))
        return 0;
    std::vector<cMovieSubtitle> lines;
    ReadMovieSubtitles(document.root, lines);
    float alpha = 0.0f;
    for (float time : {-1.0f, 0.0f, 0.5f, 2.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()})
        FindMovieSubtitle(lines, time, alpha);
    return 0;
}
