/*
 * Reads subtitle lines from the child elements of an XML node, and picks the line and its fade
 * opacity for a given movie time.
 */
#include "engine/sound/movie/MovieSubtitles.h"

#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlNode.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The rising time over the fade length, held in 0..1, so 0.25 s into a line gives 0.5.
float Opacity(float rising)
{
    return std::clamp(rising / kMovieSubtitleFade, 0.0f, 1.0f);
}

float SecondsAttribute(const cXmlNode& element, const char* name)
{
    // atof: the "C" numeric locale is the process's, and text that is no number reads as 0.
    return static_cast<float>(std::atof(cXmlNode::GetAttributeString(&element, name, "").c_str()));
}

} // namespace

int FindMovieSubtitle(const std::vector<cMovieSubtitle>& lines, float time, float& alpha)
{
    alpha = 1.0f;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const cMovieSubtitle& line = lines[i];
        // Both ends are included, and lines are tried in order, so where lines overlap the earlier
        // one shows.
        if (time < line.start || time > line.end)
            continue;
        // For a line from 10 to 13 seconds, alpha is 0.4 at 10.2, 0.2 at 12.9, and stays 1 at 11.
        if (time - line.start <= kMovieSubtitleFade)
            alpha = Opacity(time - line.start);
        else if (line.end - time <= kMovieSubtitleFade)
            alpha = Opacity(line.end - time);
        return static_cast<int>(i);
    }
    return -1;
}

void ReadMovieSubtitles(const cXmlNode& root, std::vector<cMovieSubtitle>& lines)
{
    // The text is fetched once, when the file is read, and stored as it comes back.
    const cTextManager* texts = cTextManager::GetInstance();
    for (const cXmlNode* element = root.firstChild; element; element = element->next)
    {
        cMovieSubtitle line;
        line.start = SecondsAttribute(*element, "start");
        line.end = SecondsAttribute(*element, "end");
        line.text = texts->GetText(cXmlNode::GetAttributeString(element, "title", ""));
        lines.push_back(std::move(line));
    }
}
