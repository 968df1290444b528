#pragma once

#include "tools/moviewriter/MovieWriter.h"

#include <string>
#include <vector>

// The movies fm_moviewriter writes, described here so that the tests regenerate them in-process and compare them
// with the committed files.

// The game's sample movie ("sample_movie.ogv"): 4 s of a winter hill at dusk with falling snow, 256 x 144 at 15
// frames per second, with a four-note chime. False (with `error` set) when the chime's recipe cannot be rendered.
bool DescribeSampleMovie(sMovieDescription& movie, std::string& error);

// One seed of the movie decoder's fuzz target: its file name and clip.
struct sMovieSeed
{
    std::string fileName;
    sMovieDescription clip;
};

// Small clips covering the decoder's paths: a sound track after and before the picture, each chroma layout.
std::vector<sMovieSeed> MovieDecoderSeeds();
