#pragma once

#include <string>

class cStream;

// A service that keeps its own block inside profile data. The registry hands each listener exactly the bytes
// its Save wrote, together with the version that was registered when they were written.
class cProfileListener
{
public:
    virtual ~cProfileListener() = default;
    virtual void Load(const std::u16string& profileName, cStream& stream, int version) = 0;
    virtual void Save(const std::u16string& profileName, cStream& stream) = 0;
    // Called instead of Load when the profile data holds no block for this listener.
    virtual void Clear(const std::u16string& profileName) = 0;
};
