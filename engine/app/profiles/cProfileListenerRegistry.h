#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cProfileListener;
class cStream;

// Listener ids of the services that store their blocks once, in the shared profile data.
enum eProfileListenerId
{
    PROFILE_LISTENER_RATING_PROMPT = 0,
    PROFILE_LISTENER_PROGRESS_TRACKER = 1,
    PROFILE_LISTENER_REPORTING = 3,
    PROFILE_LISTENER_RECORD_LIST = 4,
};

// The services that keep blocks in profile data, by id. Named profiles use the per-profile map, the nameless
// shared profile data the shared map. The listeners are singletons; the registry does not own them.
class cProfileListenerRegistry
{
public:
    struct sEntry
    {
        cProfileListener* listener = nullptr;
        int version = 0;
    };
    using ListenerMap = std::map<int, sEntry>;
    // A block whose listener this build does not register: player data all the same, so it is kept as read
    // and written back at the next save.
    struct sKeptBlock
    {
        int version = 0;
        std::vector<uint8_t> bytes;
    };
    using KeptBlocks = std::map<int, sKeptBlock>;

    // An existing entry under the same id stays in place.
    void AddListener(int id, cProfileListener* listener, bool shared, bool perProfile, int version);
    // Drops every entry of the listener, so a service that dies first leaves no dangling entry behind.
    void RemoveListener(cProfileListener* listener);

    const ListenerMap& GetListenersFor(const std::u16string& profileName) const;
    bool HasListeners() const { return !m_shared.empty(); }

    // Writes the listeners' blocks and the kept blocks of ids no listener has taken since, in id order.
    void SaveBlocks(const std::u16string& profileName, cStream& stream, const KeptBlocks& kept) const;
    // Hands each block to its listener and puts the others into kept (emptied first). False when the blocks
    // run past the end of the stream; blocks before the damage have been loaded.
    bool LoadBlocks(const std::u16string& profileName, cStream& stream, int formatVersion, KeptBlocks& kept) const;
    void ClearAll(const std::u16string& profileName) const;

    void SetDefaultWindowed(bool windowed) { m_defaultWindowed = windowed; }
    bool GetDefaultWindowed() const { return m_defaultWindowed; }
    bool GetDefaultWidescreen() const { return m_defaultWidescreen; }

private:
    ListenerMap m_perProfile;
    ListenerMap m_shared;
    bool m_defaultWindowed = false;
    bool m_defaultWidescreen = false;
};
