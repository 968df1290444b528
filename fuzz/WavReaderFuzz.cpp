// The WAV reader on arbitrary bytes.
#include "engine/sound/cWavFormatReader.h"
#include "fuzz/SoundReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSoundReader(data, size, CreateWavFormatReader);
}
