// fm_moviewriter <folder>: writes the game's sample movie, "sample_movie.ogv", into the folder.
// fm_moviewriter --seeds <folder>: writes the small clips the movie decoder's fuzz target starts from.
#include "tools/common/ToolFiles.h"
#include "tools/moviewriter/MovieContent.h"

#include <cstdio>
#include <string>

namespace {

int WriteMovie(const std::string& path, const sMovieDescription& movie)
{
    const std::string bytes = OggTheoraFile(movie);
    if (bytes.empty() || !ReplaceFileWith(path, bytes))
    {
        std::fprintf(stderr, "fm_moviewriter: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int WriteSeeds(const std::string& folder)
{
    for (const sMovieSeed& seed : MovieDecoderSeeds())
    {
        if (WriteMovie(folder + "/" + seed.fileName, seed.clip) != 0)
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--seeds")
        return WriteSeeds(argv[2]);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fm_moviewriter <folder> | --seeds <folder>\n");
        return 2;
    }
    sMovieDescription movie;
    std::string error;
    if (!DescribeSampleMovie(movie, error))
    {
        std::fprintf(stderr, "fm_moviewriter: %s\n", error.c_str());
        return 1;
    }
    return WriteMovie(std::string(argv[1]) + "/sample_movie.ogv", movie);
}
