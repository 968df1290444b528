#pragma once

#include "engine/core/cSingleton.h"

#include <memory>
#include <vector>

class cSoundFormatReader;
class cStream;

// The format readers in the order they are tried. A creator takes the stream (moving it into its reader) when
// it accepts the data, and otherwise leaves it, back at its position, for the next one.
class cSoundFormatRegistry : public cSingleton<cSoundFormatRegistry>
{
    friend class cSingleton<cSoundFormatRegistry>;

public:
    using tCreator = std::unique_ptr<cSoundFormatReader> (*)(std::unique_ptr<cStream>& stream);

    // Appends a creator unless it is listed already.
    void Add(tCreator creator);
    // The first reader that accepts the stream, whatever its file's extension; null (the stream is deleted)
    // when none does.
    std::unique_ptr<cSoundFormatReader> Open(std::unique_ptr<cStream> stream) const;

private:
    cSoundFormatRegistry() = default;
    ~cSoundFormatRegistry() override = default;

    std::vector<tCreator> m_creators;
};

cSoundFormatRegistry* GetSoundFormatRegistry();
