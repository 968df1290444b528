/*
 * Checks that the sample movie and each movie decoder fuzz seed, encoded now by OggTheoraFile from
 * their descriptions, match the committed files byte for byte through IsCommittedAs.
 */
#include "tests/tools/CommittedContent.h"
#include "tools/moviewriter/MovieContent.h"

#include <gtest/gtest.h>

namespace
{
TEST(MovieWriterTool, TheCommittedSampleMovieIsWhatTheToolMakesNow)
{
    sMovieDescription movie;
    std::string error;
    // ASSERT stops the test when the sample cannot be described, so no comparison is made with an
    // unfilled description.
    ASSERT_TRUE(DescribeSampleMovie(movie, error)) << error;
    EXPECT_TRUE(IsCommittedAs(kSampleMovie, OggTheoraFile(movie)))
        << "regenerate with the command in tools/README.md";
}

TEST(MovieWriterTool, TheCommittedFuzzSeedsAreWhatTheToolMakesNow)
{
    for (const sMovieSeed& seed : MovieDecoderSeeds())
    {
        EXPECT_TRUE(IsCommittedAs(std::string(kMovieSeedFolder).append("/").append(seed.fileName), OggTheoraFile(seed.clip)))
            << "regenerate with the command in tools/README.md";
    }
}
} // namespace
