#pragma once

#include "engine/core/cSingleton.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// The process-wide table from event, property and configuration names to small integer ids. Ids are only
// meaningful inside one run. The twelve names the scene objects address by number hold the fixed ids 0 to 11
// from the registry's creation on, so no other name can share those numbers; every other new name gets the
// number of entries after its addition (13 for the first). Names are exact byte strings; the empty string is
// a name like any other. Every lookup and insertion runs under the registry's lock.
class cNameRegistry : public cSingleton<cNameRegistry>
{
    friend class cSingleton<cNameRegistry>;

public:
    // The id of `name`, adding it first when it is new. Creates the registry when none exists yet.
    static int32_t Intern(std::string_view name);
    // Adds `name` if needed and stores `id` for it, replacing any id it had.
    static void SetId(std::string_view name, int32_t id);

    // The fixed names, in id order.
    static constexpr const char* kFixedNames[] = {"sort",   "visible", "opaque",    "light_rec",   "collision", "shader",
                                                  "filter", "model",   "intensive", "alpha_blend", "on_delete", "on_input"};
    static constexpr int32_t kFixedNameCount = 12;

private:
    cNameRegistry();
    ~cNameRegistry() override = default;

    // Transparent hashing, so looking a known name up allocates nothing.
    struct cHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    int32_t InternLocked(std::string_view name);

    std::mutex m_lock;
    std::unordered_map<std::string, int32_t, cHash, std::equal_to<>> m_ids;
};
