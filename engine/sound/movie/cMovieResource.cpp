/*
 * Loads an "ogv" resource by wrapping its stored bytes in a movie stream, which then serves both
 * as the sound reader that voices play and as the video source that pictures are decoded from. The
 * name goes into the movie registry and the sound registry, so both kinds of lookup find it. Load
 * reports success even when the data cannot be read, so a broken movie stays loaded and shows
 * nothing.
 */
#include "engine/sound/movie/cMovieResource.h"

#include "engine/core/cLogger.h"
#include "engine/core/resources/cResourceManager.h"
#include "engine/core/io/cStream.h"
#include "engine/sound/movie/cMovieStream.h"

cMovieResource::cMovieResource(const std::string& resourceName, const cResourceInfo& resourceInfo)
    : cSoundResource(resourceName, resourceInfo)
{
}

cMovieResource::~cMovieResource() = default;

bool cMovieResource::Load()
{
    // A reload drops the previous stream first, so a failed open leaves no stream and
    // GetVideoSource answers null.
    m_pMovieStream.reset();
    std::unique_ptr<cStream> stream = OpenSoundData(info);
    if (!stream)
    {
        LOG_ERROR("Movie \"%s\" cannot be read; it shows nothing", name.c_str());
        return true;
    }
    m_pMovieStream = std::make_unique<cMovieStream>(std::move(stream));
    if (!m_pMovieStream->HasVideo())
        LOG_ERROR("Movie \"%s\" is damaged or holds no video; it shows nothing", name.c_str());
    return true;
}

bool cMovieResource::Unload()
{
    m_pMovieStream.reset();
    return true;
}

void cMovieResource::RegisterName()
{
    GetMovieResourceRegistry().Register(this);
    GetSoundResourceRegistry().Register(this);
}

void cMovieResource::UnregisterName()
{
    GetMovieResourceRegistry().Unregister(this);
    GetSoundResourceRegistry().Unregister(this);
}

cSoundFormatReader* cMovieResource::GetReader() const
{
    // Null when the stream holds no decodable sound track, although the stream still exists and
    // still serves pictures.
    return m_pMovieStream && m_pMovieStream->HasSound() ? m_pMovieStream.get() : nullptr;
}

cMovieVideoSource* cMovieResource::GetVideoSource() const
{
    return m_pMovieStream.get();
}

cResource* CreateMovieResource(const std::string& name, const cResourceInfo& info)
{
    return new cMovieResource(name, info);
}

cResourceRegistry<cMovieResource>& GetMovieResourceRegistry()
{
    return cResourceRegistry<cMovieResource>::Get();
}

cMovieResource* FindMovieResource(const std::string& name)
{
    return FindResource<cMovieResource>(name);
}

void RegisterMovieResourceKind(cResourceManager& manager)
{
    manager.RegisterType("ogv", CreateMovieResource);
    manager.RegisterExtension("ogv", "ogv");
}
