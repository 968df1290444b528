/*
 * Loads arbitrary bytes as a saved profile named "fuzz" and, when the load succeeds, applies its
 * settings to the store handed to the profile manager.
 */
#include "fuzz/ProfileFuzzSupport.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/io/cMemoryStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the store the manager points at outlives each run.
    static cFuzzSettings settings;
    cProfileManager::GetInstance()->SetSettingsStore(&settings);
    cMemoryStream bytes;
    bytes.Write(data, uint32_t(size));
    cFuzzProfile profile;
    profile.SetName(u"fuzz");
    if (profile.LoadFromBytes(bytes, "fuzz.profile"))
        profile.ApplySettings(false);
    return 0;
}
