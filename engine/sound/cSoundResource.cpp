/*
 * Turns stored sound entries into playable resources. Load opens a stream over the entry's bytes,
 * either a window onto stored data or an in-memory copy of unpacked data. It then asks the format
 * registry for a reader that accepts the stream, and Unload drops that reader. The remaining
 * functions hook the kind, its extensions and the readers into the resource manager and the name
 * registry.
 */
#include "engine/sound/cSoundResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/io/cSubStream.h"
#include "engine/sound/cOggFormatReader.h"
#include "engine/sound/cSoundFormatRegistry.h"
#include "engine/sound/cWavFormatReader.h"

std::unique_ptr<cStream> OpenSoundData(cResourceInfo& info)
{
    // A non-empty method means packed data: the whole entry is unpacked into memory, and null is
    // returned if reading fails.
    if (!info.method.empty())
    {
        auto unpacked = std::make_unique<cMemoryStream>();
        if (!info.ReadData(*unpacked))
            return nullptr;
        return unpacked;
    }
    cStream* stored = info.GetStream();
    if (!stored)
        return nullptr;
    // The window spans the whole stored stream, which stays owned by the resource info.
    return std::make_unique<cSubStream>(*stored, 0, stored->GetSize());
}

cSoundResource::cSoundResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cResource(resourceName, resourceInfo)
{
}

cSoundResource::~cSoundResource() = default;

bool cSoundResource::Load()
{
    auto stream = OpenSoundData(info);
    // With no stream, the registry is skipped. A null reader makes Load log the error and return
    // false.
    m_pReader = stream ? GetSoundFormatRegistry()->Open(std::move(stream)) : nullptr;
    if (!m_pReader)
        LOG_ERROR("Sound \"%s\" is not a WAV or Ogg Vorbis file the game can play; it stays silent", name.c_str());
    return m_pReader != nullptr;
}

bool cSoundResource::Unload()
{
    // Always succeeds, even when nothing was loaded.
    m_pReader.reset();
    return true;
}

void cSoundResource::RegisterName()
{
    GetSoundResourceRegistry().Register(this);
}

void cSoundResource::UnregisterName()
{
    GetSoundResourceRegistry().Unregister(this);
}

cResource* CreateSoundResource(const std::string& name, const cResourceInfo& info)
{
    return new cSoundResource(name, info);
}

cResourceRegistry<cSoundResource>& GetSoundResourceRegistry()
{
    return cResourceRegistry<cSoundResource>::Get();
}

void RegisterSoundResourceKind(cResourceManager& manager)
{
    manager.RegisterType("sound", CreateSoundResource);
    for (const char* extension : {"vag", "wav", "ogg"})
        manager.RegisterExtension(extension, "sound");
    cSoundFormatRegistry* formats = GetSoundFormatRegistry();
    formats->Add(CreateOggFormatReader);
    formats->Add(CreateWavFormatReader);
}
