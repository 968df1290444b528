#pragma once

#include "engine/sound/cSoundResource.h"

#include <memory>
#include <string>

class cMovieStream;
class cMovieVideoSource;

// Kind "ogv": an Ogg Theora movie, optionally with a Vorbis sound track. Loading builds the movie stream over the
// stored bytes and decodes nothing. The name goes into the registry of this kind and into that of the kind
// "sound" too, so a sound handle of the movie's name finds it and a voice plays its sound track (a sound and a
// movie of one name: the one registered later answers as the sound, after the duplicate-name warning).
class cMovieResource : public cSoundResource
{
public:
    cMovieResource(const std::string& resourceName, const cResourceInfo& resourceInfo);
    ~cMovieResource() override;

    // True even when the data holds no movie: the resource then has no picture and no sound.
    bool Load() override;
    bool Unload() override;
    void RegisterName() override;
    void UnregisterName() override;
    const char* GetTypeName() const override { return "ogv"; }
    // The movie stream when the movie has a sound track, else none.
    cSoundFormatReader* GetReader() const override;

    virtual cMovieStream* GetMovieStream() const { return m_pMovieStream.get(); }
    // Null while not loaded.
    virtual cMovieVideoSource* GetVideoSource() const;

private:
    std::unique_ptr<cMovieStream> m_pMovieStream;
};

cResource* CreateMovieResource(const std::string& name, const cResourceInfo& info);
cResourceRegistry<cMovieResource>& GetMovieResourceRegistry();
// The movie of that name, acquired (the caller releases it); null for an empty or unknown name.
cMovieResource* FindMovieResource(const std::string& name);
// Registers the kind "ogv" with its extension.
void RegisterMovieResourceKind(cResourceManager& manager);

using cMovieHandle = cResourceHandle<cMovieResource>;
