/*
 * Writes the input as the profile list in a temporary engine directory beside a player file
 * "65.profile", then points the profile manager at that directory through a settings store,
 * initialises it and saves the list. A run aborts when the manager reports the list damaged and
 * the player file is gone.
 */
#include "fuzz/ProfileFuzzSupport.h"

#include "engine/app/profiles/cProfileManager.h"
#include "engine/core/SingletoneBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
// The engine directory of every run; removed when the fuzzer exits.
struct cFuzzFolder
{
    cFuzzFolder()
    {
        // mkdtemp replaces the X's with a unique suffix and creates the directory; on failure path
        // stays empty and every run returns at once.
        char pattern[] = "/tmp/fuzz_profile_list_XXXXXX";
        if (const char* made = mkdtemp(pattern))
            path = made;
    }
    ~cFuzzFolder()
    {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the folder is made once and removed by the destructor when the fuzzer exits.
    static const cFuzzFolder fuzzFolder;
    const std::filesystem::path& folder = fuzzFolder.path;
    if (folder.empty())
        return 0;
    // Emptied and recreated so that no file from an earlier input is still there.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "profiles.data", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    std::ofstream(folder / "65.profile", std::ios::binary) << "a player's file";

    cFuzzSettings settings;
    settings.SetText("engine_directory", folder.string());
    cProfileManager* manager = cProfileManager::GetInstance();
    manager->SetSettingsStore(&settings);
    manager->Init([] { return std::make_unique<cFuzzProfile>(); }, nullptr, 10, 0);
    manager->SaveProfileList();
    // A list that could not be read must never cost another player's file.
    if (manager->IsListDamaged() && !std::filesystem::exists(folder / "65.profile"))
        std::abort();
    // Singletons go each run, before the local settings store handed to the manager goes out of
    // scope.
    SingletoneBase::DestroyAll();
    return 0;
}
