#pragma once

#include "engine/core/cResource.h"
#include "engine/core/cResourceHandle.h"

#include <memory>

class cResourceManager;
class cSoundFormatReader;

// Kind "sound" ("vag", "wav" and "ogg" files). Loading opens a stream over the stored bytes and finds a reader
// for them; nothing is decoded until a voice reads. Stored data streams from its file or archive entry; packed
// data is unpacked into memory first. The reader lives from Load to Unload, and voices hold the resource, so it
// outlives every voice that reads it.
class cSoundResource : public cResource
{
public:
    cSoundResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cSoundResource() override;

    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    // Sound data is compressed already.
    bool CanCompress() const override { return false; }
    const char* GetTypeName() const override { return "sound"; }

    // The reader, or null when the data was not accepted (the sound is then silent).
    cSoundFormatReader* GetReader() const { return m_pReader.get(); }

private:
    std::unique_ptr<cSoundFormatReader> m_pReader;
};

cResource* CreateSoundResource(const std::string& name, const cResourceInfo& info);
cResourceRegistry<cSoundResource>& GetSoundResourceRegistry();
// Registers the kind "sound" with its extensions and the Ogg Vorbis and WAV readers, in that order of trial.
void RegisterSoundResourceKind(cResourceManager& manager);

using cSoundHandle = cResourceHandle<cSoundResource>;
