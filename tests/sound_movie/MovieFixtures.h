#pragma once

#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/sound/movie/cMovieFrameTarget.h"
#include "engine/sound/movie/cMovieStream.h"
#include "tests/sound/SoundFixtures.h"
#include "tools/moviewriter/MovieWriter.h"
#include "tools/soundwriter/SoundSynth.h"

#include <ogg/ogg.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<cMovieStream> OpenMovie(const std::string& bytes)
{
    return std::make_unique<cMovieStream>(OwnedStream(bytes));
}

struct sYuv
{
    uint8_t y, u, v;
};

// A clip of one flat picture per frame, in the order given (repeated when the clip is made longer).
inline sMovieDescription FlatClip(std::vector<sYuv> colours, int width = 64, int height = 48,
                                  eMovieChroma chroma = eMovieChroma::k420)
{
    sMovieDescription clip;
    clip.width = width;
    clip.height = height;
    clip.chroma = chroma;
    clip.frames = static_cast<int>(colours.size());
    clip.draw = [colours](int index, sMovieImage& image) {
        const sYuv& c = colours[static_cast<size_t>(index) % colours.size()];
        image.Fill(c.y, c.u, c.v);
    };
    return clip;
}

// An Ogg file of a clip of one flat picture of the luma with a 441 Hz tone of the same length.
inline std::string ClipWithSound(uint8_t luma, double seconds)
{
    sMovieDescription clip = FlatClip({{luma, 128, 128}});
    clip.frames = static_cast<int>(seconds * clip.framesPerSecond);
    clip.sound = SineTone(441, seconds, 1, 22050, 0.5f);
    return OggTheoraFile(clip);
}

// A blank A8R8G8B8 texture, as a movie's frame texture is made.
inline std::unique_ptr<cDirectXTexture> FrameTexture(uint32_t width, uint32_t height)
{
    auto texture = std::make_unique<cDirectXTexture>();
    texture->Create(width, height, ENGINE_FORMAT_A8R8G8B8, 1, false);
    return texture;
}

// Blue, green, red, alpha of one texel.
using tBgra = std::array<int, 4>;

inline tBgra TexelAt(cDirectXTexture& texture, uint32_t x, uint32_t y)
{
    uint32_t pitch = 0, height = 0;
    const auto* bits = static_cast<const uint8_t*>(texture.Lock(&pitch, &height));
    const uint8_t* texel = bits + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
    tBgra out = {texel[0], texel[1], texel[2], texel[3]};
    texture.Unlock();
    return out;
}

// Walks the Ogg pages of a file and lets `edit` change each page's bytes (header and body) in place, then sets
// the page's checksum again, so a test can describe a file whose pages are whole but whose contents lie.
template <class Edit>
void EditOggPages(std::string& file, Edit edit)
{
    size_t at = 0;
    int index = 0;
    while (at + 27 <= file.size() && file.compare(at, 4, "OggS") == 0)
    {
        const size_t segments = static_cast<uint8_t>(file[at + 26]);
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s)
            body += static_cast<uint8_t>(file[at + 27 + s]);
        const size_t headerLength = 27 + segments;
        auto* bytes = reinterpret_cast<unsigned char*>(file.data() + at);
        edit(index++, bytes + headerLength, body);
        ogg_page page{bytes, static_cast<long>(headerLength), bytes + headerLength, static_cast<long>(body)};
        ogg_page_checksum_set(&page);
        at += headerLength + body;
    }
}
