#pragma once

#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceHandle.h"

#include <memory>

class cResourceManager;
class cStream;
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

    // The reader, or null when the data was not accepted (the sound is then silent). A movie answers with its
    // stream when it has a sound track.
    virtual cSoundFormatReader* GetReader() const { return m_pReader.get(); }

private:
    std::unique_ptr<cSoundFormatReader> m_pReader;
};

// A stream of its own over a resource's stored bytes: stored data is read in place through a window onto the file
// or archive entry (which stays with the resource info); packed data is unpacked into memory. Null when the data
// cannot be read.
std::unique_ptr<cStream> OpenSoundData(cResourceInfo& info);

cResource* CreateSoundResource(const std::string& name, const cResourceInfo& info);
cResourceRegistry<cSoundResource>& GetSoundResourceRegistry();
// Registers the kind "sound" with its extensions and the Ogg Vorbis and WAV readers, in that order of trial.
void RegisterSoundResourceKind(cResourceManager& manager);

using cSoundHandle = cResourceHandle<cSoundResource>;
