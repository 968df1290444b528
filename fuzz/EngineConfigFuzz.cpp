// The engine's configuration file from arbitrary bytes, read as the player's saved configuration is, then every
// value read is asked for. Nothing may crash.
#include "engine/core/SingletoneBase.h"
#include "engine/core/cConfig.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cConfig* config = cConfig::GetInstance();
    config->ReadText(std::string_view(reinterpret_cast<const char*>(data), size), "Frostmarrowbay.xml");
    for (const char* key : {"music_volume", "log", "video.window", ""})
        config->GetText(key);
    SingletoneBase::DestroyAll();
    return 0;
}
