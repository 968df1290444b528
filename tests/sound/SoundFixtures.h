#pragma once

#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/sound/cOggFormatReader.h"
#include "engine/sound/cSoundResource.h"
#include "engine/sound/cWavFormatReader.h"
#include "tools/soundwriter/SoundSynth.h"
#include "tools/soundwriter/SoundWriter.h"

#include <memory>
#include <string>

// A memory stream of the bytes, positioned at its start, for a reader to own.
inline std::unique_ptr<cStream> OwnedStream(const std::string& bytes)
{
    auto stream = std::make_unique<cMemoryStream>();
    stream->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->Seek(0, cStream::ORIGIN_BEGIN);
    return stream;
}

inline std::unique_ptr<cSoundFormatReader> OpenWav(const std::string& bytes)
{
    auto stream = OwnedStream(bytes);
    return CreateWavFormatReader(stream);
}

inline std::unique_ptr<cSoundFormatReader> OpenOgg(const std::string& bytes)
{
    auto stream = OwnedStream(bytes);
    return CreateOggFormatReader(stream);
}

// Bytes 0, 1, 2, ... (wrapping at 256): every position of the data is recognisable.
inline std::string CountingBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

// An 8-bit mono WAV file whose data chunk holds `data`.
inline std::string Wav8(const std::string& data, int rate = 8000)
{
    return RiffWave({WavChunk("fmt ", WavFormatBytes(1, rate, 8)), WavChunk("data", data)});
}

// Up to `count` bytes read from the cursor in one call.
inline std::string ReadBytes(cSoundFormatReader& reader, cSoundCursor& cursor, uint32_t count)
{
    std::string out(count, '\0');
    out.resize(reader.Read(cursor, out.data(), count));
    return out;
}

// A "sound" resource named `name` over the bytes in memory, registered under its name (the "sound" kind must be
// registered). The caller keeps it alive while handles hold it.
inline std::unique_ptr<cResource> MakeSoundResource(const std::string& name, const std::string& bytes)
{
    cResourceInfo info;
    info.SetStream(OwnedStream(bytes).release());
    std::unique_ptr<cResource> made(cResourceManager::GetInstance()->CreateResource("sound", name, info));
    made->RegisterName();
    return made;
}
