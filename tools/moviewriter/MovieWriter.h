#pragma once

#include "tools/soundwriter/SoundWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A writer of Ogg movies (Theora video through libtheoraenc, an optional Vorbis sound track through
// libvorbisenc), independent of the game's decoders: tests, fuzz seeds, benchmarks and the content tool build
// their clips with it. Stream serial numbers are fixed, so one description always gives the same bytes.

enum class eMovieChroma
{
    k420,
    k422,
    k444,
};

// One picture in Y'CbCr (studio range): the luma plane is width x height, the chroma planes as the chroma
// layout says (half width and height for 4:2:0, half width for 4:2:2, full size for 4:4:4). Rows are packed.
struct sMovieImage
{
    int width = 0;
    int height = 0;
    int chromaWidth = 0;
    int chromaHeight = 0;
    std::vector<uint8_t> y, u, v;

    void Allocate(int newWidth, int newHeight, eMovieChroma chroma);
    void Fill(uint8_t luma, uint8_t cb, uint8_t cr);
    // Sets the pixel (and the chroma sample that covers it) from an RGB colour (BT.601 studio range).
    void SetRgb(int x, int y, uint8_t red, uint8_t green, uint8_t blue);
};

struct sMovieDescription
{
    // Encoded frame size: multiples of 16.
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    int frames = 10;
    eMovieChroma chroma = eMovieChroma::k420;
    // Theora quality 0..63.
    int quality = 63;
    // Draws frame `index` into the image (allocated by the writer, kept between frames).
    std::function<void(int index, sMovieImage& image)> draw;
    // The sound track; none when it holds no samples.
    sSampleBuffer sound;
    float soundQuality = 0.3f;
    // The sound stream's first page comes before the video's (files in the wild do both).
    bool soundFirst = false;
};

// The Ogg file: every stream's first page, then the remaining header pages, then the data pages of both streams
// in order of time. Empty when an encoder refuses the description.
std::string OggTheoraFile(const sMovieDescription& description);

// The Y'CbCr triple of an RGB colour (BT.601 studio range), as the writer's SetRgb computes it.
void RgbToYuv(uint8_t red, uint8_t green, uint8_t blue, uint8_t& luma, uint8_t& cb, uint8_t& cr);
