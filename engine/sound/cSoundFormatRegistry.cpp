/*
 * Tries each registered creator on one stream, in the order they were added, and returns the first
 * reader made.
 */
#include "engine/sound/cSoundFormatRegistry.h"

#include "engine/core/io/cStream.h"
#include "engine/sound/cSoundFormatReader.h"

#include <algorithm>

void cSoundFormatRegistry::Add(tCreator creator)
{
    // Comparing function pointers keeps any creator from being tried twice.
    if (std::find(m_creators.begin(), m_creators.end(), creator) == m_creators.end())
        m_creators.push_back(creator);
}

std::unique_ptr<cSoundFormatReader> cSoundFormatRegistry::Open(std::unique_ptr<cStream> stream) const
{
    for (tCreator creator : m_creators)
    {
        // A creator that refused yet took the stream ends the search here.
        if (!stream)
            break;
        const uint32_t position = stream->Tell();
        if (auto reader = creator(stream))
            return reader;
        // Every refusal puts the stream back at the remembered position, whatever the creator did.
        if (stream)
            stream->Seek(static_cast<int32_t>(position), cStream::ORIGIN_BEGIN);
    }
    return nullptr;
}

cSoundFormatRegistry* GetSoundFormatRegistry()
{
    return cSoundFormatRegistry::GetInstance();
}
