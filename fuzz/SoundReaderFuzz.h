#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/sound/cSoundFormatReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Opens the input with one reader's creator and, when it is accepted, reads it as voices would: a plain pass,
// a looping pass of several times its length, a seek into the middle, and two interleaved cursors.
template <class Creator>
int FuzzSoundReader(const uint8_t* data, size_t size, Creator create)
{
    auto memory = std::make_unique<cMemoryStream>();
    memory->Write(data, static_cast<uint32_t>(size));
    memory->Seek(0, cStream::ORIGIN_BEGIN);
    std::unique_ptr<cStream> stream = std::move(memory);
    std::unique_ptr<cSoundFormatReader> reader = create(stream);
    if (!reader)
        return 0;
    static uint8_t buffer[16384];
    reader->GetDuration();
    const uint32_t dataSize = reader->GetDataSize();
    cSoundCursor plain;
    reader->Rewind(plain);
    for (int i = 0; i < 64 && reader->Read(plain, buffer, sizeof(buffer)) > 0; ++i)
    {
    }
    cSoundCursor looping, other;
    looping.loop = true;
    reader->Rewind(looping);
    reader->Rewind(other);
    for (int i = 0; i < 8; ++i)
    {
        reader->Read(looping, buffer, sizeof(buffer));
        reader->Read(other, buffer, 1000);
    }
    const uint32_t frameBytes = reader->GetFormat().FrameBytes();
    reader->SetPosition(other, frameBytes ? dataSize / frameBytes / 2 : 0);
    reader->Read(other, buffer, sizeof(buffer));
    return 0;
}
