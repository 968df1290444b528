// The movie decoder on arbitrary bytes, used as the movie player uses it: a rewound cursor, frames decoded into
// a frame texture (no larger than 128 x 128, so larger movies take the clipping path) in every write mode while
// the clock runs, the sound track read alongside, then a second rewind.
#include "engine/core/io/cMemoryStream.h"
#include "engine/graphics/textures/TextureFormats.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/sound/cSoundCursor.h"
#include "engine/sound/movie/cMovieFrameTarget.h"
#include "engine/sound/movie/cMovieStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto memory = std::make_unique<cMemoryStream>();
    memory->Write(data, static_cast<uint32_t>(size));
    memory->Seek(0, cStream::ORIGIN_BEGIN);
    cMovieStream movie(std::move(memory));
    cDirectXTexture texture;
    texture.Create(std::clamp(movie.GetFrameWidth(), 16u, 128u), std::clamp(movie.GetFrameHeight(), 16u, 128u),
                   ENGINE_FORMAT_A8R8G8B8, 1, false);
    cMovieFrameTarget target;
    target.SetTexture(&texture);
    static uint8_t sound[8192];
    for (int pass = 0; pass < 2; ++pass)
    {
        cSoundCursor cursor;
        movie.Rewind(cursor);
        for (int step = 0; step < 48 && (step < 4 || movie.IsPlaying(cursor)); ++step)
        {
            target.SetMode(static_cast<cMovieFrameTarget::eMode>(1 + step % 3));
            movie.AdvanceTime(cursor, pass == 0 ? 0.05f : 0.4f);
            movie.Decode(cursor, target);
            target.Unlock();
            movie.Read(cursor, sound, sizeof(sound));
        }
    }
    return 0;
}
