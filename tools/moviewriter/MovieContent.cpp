/*
 * Describes the movies the tool writes: the sample movie, drawn pixel by pixel from sines and
 * distances and paired with a rendered chime, and small seed clips for the decoder's fuzz target.
 * Each description carries a draw callback that the writer calls once per frame into an image it
 * owns. Nothing here encodes; the functions only fill the description fields.
 */
#include "tools/moviewriter/MovieContent.h"

#include "tools/soundwriter/SoundSynth.h"

#include <cmath>

namespace {

// A winter hill under an evening sky, a sun going down behind it and snow falling, all from arithmetic.
void DrawSampleFrame(int index, sMovieImage& image)
{
    // t is in seconds at the sample movie's 15 frames per second. The sun moves 36 px right and 12
    // px down each second, so at frame 59 (t ≈ 3.93) it sits near (202, 87).
    const double t = index / 15.0;
    const double sunX = 60.0 + 36.0 * t;
    const double sunY = 40.0 + 12.0 * t;
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            // This is the hill's top edge for the column; rows below it are snow (y grows
            // downward). At x = 0 it is 100 + 18·sin(0.6) ≈ 110.2.
            const double hill = 100.0 + 18.0 * std::sin(x * 0.025 + 0.6) + 6.0 * std::sin(x * 0.09);
            const double sky = y / static_cast<double>(image.height);
            double r = 40 + 150 * sky, g = 60 + 90 * sky, b = 140 + 60 * sky;
            const double sun = std::hypot(x - sunX, y - sunY);
            if (sun < 14.0)
                r = 250, g = 200, b = 110;
            // Snow is painted after the sun, so the sun disappears behind the hill as it sinks.
            if (y > hill)
                r = 230 - (y - hill) * 0.6, g = 236 - (y - hill) * 0.5, b = 246 - (y - hill) * 0.3;
            // Flakes fall on fixed columns at their own speeds.
            const int column = x / 9;
            // Each flake column starts at its own row (column·37) and falls 20 to 44 px per second
            // depending on column % 5, wrapping at the image height. For example, column 1 starts
            // at row 37 and falls 26 px per second.
            const double flakeY = std::fmod(column * 37.0 + t * (20.0 + (column % 5) * 6.0), image.height);
            if (x % 9 == 4 && std::abs(y - flakeY) < 1.5)
                r = g = b = 255;
            image.SetRgb(x, y, static_cast<uint8_t>(std::fmin(r, 255.0)), static_cast<uint8_t>(std::fmin(g, 255.0)),
                         static_cast<uint8_t>(std::fmin(b, 255.0)));
        }
    }
}

// A few frames of a moving bar over a flat ground.
sMovieDescription SeedClip(int width, int height, int frames, eMovieChroma chroma)
{
    sMovieDescription clip;
    clip.width = width;
    clip.height = height;
    clip.frames = frames;
    clip.chroma = chroma;
    clip.quality = 20;
    // The seed clips write Y'CbCr directly rather than RGB. Each frame starts with a flat fill and
    // then gets one bright luma column that moves 3 px per frame and wraps at the width: in a
    // 32-wide clip, frame 2 lights column 6.
    clip.draw = [](int index, sMovieImage& image) {
        image.Fill(60, 110, 150);
        for (int y = 0; y < image.height; ++y)
            image.y[static_cast<size_t>(y) * image.width + static_cast<size_t>(index * 3 % image.width)] = 230;
    };
    return clip;
}

} // namespace

bool DescribeSampleMovie(sMovieDescription& movie, std::string& error)
{
    sSoundRecipe recipe;
    // If rendering the chime fails, the picture fields below are already set even though the
    // function returns false.
    if (!ParseSoundRecipe("sample_movie ogg 2 4 chime 523 659 784 1047", recipe, error))
        return false;
    movie.width = 256;
    movie.height = 144;
    movie.framesPerSecond = 15;
    // 60 frames at 15 frames per second give the 4 s the header describes.
    movie.frames = 60;
    movie.quality = 40;
    movie.draw = DrawSampleFrame;
    return RenderSoundRecipe(recipe, movie.sound, error);
}

std::vector<sMovieSeed> MovieDecoderSeeds()
{
    sMovieDescription withSound = SeedClip(32, 32, 4, eMovieChroma::k420);
    withSound.sound = SineTone(441, 0.3, 1, 22050, 0.5f);
    // This value is passed to libvorbis as its VBR quality.
    withSound.soundQuality = 0.0f;
    sMovieDescription soundFirst = SeedClip(48, 16, 3, eMovieChroma::k422);
    soundFirst.sound = SineTone(300, 0.2, 2, 11025, 0.5f);
    soundFirst.soundQuality = 0.0f;
    // This places the sound stream's first page ahead of the video's in the file.
    soundFirst.soundFirst = true;
    return {
        {"tiny_with_sound.ogv", withSound},
        {"sound_first_422.ogv", soundFirst},
        {"picture_only_444.ogv", SeedClip(16, 16, 3, eMovieChroma::k444)},
    };
}
