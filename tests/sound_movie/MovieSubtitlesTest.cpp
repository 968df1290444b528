#include "engine/core/SingletoneBase.h"
#include "engine/core/text/cTextManager.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/sound/movie/MovieSubtitles.h"
#include "tests/sound_movie/MoviePlayerFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(MovieSubtitleTiming, ALineFadesInOverItsFirstHalfSecondAndOutOverItsLast)
{
    const std::vector<cMovieSubtitle> lines = {{2.0f, 5.0f, u"long"}, {1.0f, 1.6f, u"short"}};
    const struct
    {
        float time;
        int line;
        float alpha;
    } cases[] = {
        {1.99f, -1, 1.0f}, // before the long line, and outside the short one
        {2.0f, 0, 0.0f},   // both ends belong to the line
        {2.25f, 0, 0.5f},
        {3.0f, 0, 1.0f},
        {4.75f, 0, 0.5f},
        {5.0f, 0, 0.0f},
        {5.5f, -1, 1.0f},
        // The short line: the rising rule is tried first, so it never reaches 1 before it falls.
        {1.3f, 1, 0.6f},
        {1.5f, 1, 1.0f},
        {1.55f, 1, 0.1f},
        {1.6f, 1, 0.0f},
    };
    for (const auto& c : cases)
    {
        float alpha = -1.0f;
        EXPECT_EQ(FindMovieSubtitle(lines, c.time, alpha), c.line) << c.time;
        EXPECT_NEAR(alpha, c.alpha, 1e-4f) << c.time;
    }
}

TEST(MovieSubtitleTiming, OfOverlappingLinesTheFirstInTheFileIsShown)
{
    const std::vector<cMovieSubtitle> lines = {{0.0f, 3.0f, u"first"}, {1.0f, 2.0f, u"second"}};
    float alpha = 0.0f;
    EXPECT_EQ(FindMovieSubtitle(lines, 1.5f, alpha), 0);
    EXPECT_EQ(FindMovieSubtitle({}, 1.5f, alpha), -1);
    EXPECT_EQ(alpha, 1.0f);
}

TEST(MovieSubtitleFile, EveryChildIsALineWhateverItsNameAndTitlesAreTextKeys)
{
    SingletoneBase::DestroyAll();
    LoadSubtitleTexts();
    cXmlDocument file;
    ASSERT_TRUE(file.ParseText(R"(<subtitles>
        <line start="0.5" end="2" title="movies/clip/first"/>
        <caption end="3.25" title="movies/clip/second"/>
        <line start="soon" title="movies/clip/nowhere"/>
        <line/>
    </subtitles>)"));

    std::vector<cMovieSubtitle> lines;
    ReadMovieSubtitles(file.root, lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].start, 0.5f);
    EXPECT_EQ(lines[0].end, 2.0f);
    EXPECT_EQ(lines[0].text, u"Dusk on the hill");
    EXPECT_EQ(lines[1].start, 0.0f);
    EXPECT_EQ(lines[1].end, 3.25f);
    EXPECT_EQ(lines[1].text, u"Snow");
    // Text that is no number reads as 0; an unknown key and a missing title give an empty line.
    EXPECT_EQ(lines[2].start, 0.0f);
    EXPECT_EQ(lines[2].text, u"");
    EXPECT_EQ(lines[3].end, 0.0f);
    EXPECT_EQ(lines[3].text, u"");
    SingletoneBase::DestroyAll();
}

} // namespace
