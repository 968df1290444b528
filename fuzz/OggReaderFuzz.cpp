// The Ogg Vorbis reader on arbitrary bytes.
#include "engine/sound/cOggFormatReader.h"
#include "fuzz/SoundReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSoundReader(data, size, CreateOggFormatReader);
}
