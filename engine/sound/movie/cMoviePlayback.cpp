#include "engine/sound/movie/cMoviePlayback.h"

#include "engine/core/cLogger.h"
#include "engine/core/xml/cXmlResource.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/sound/cSoundSystem.h"
#include "engine/sound/cSoundVoice.h"
#include "engine/sound/movie/cMovieStream.h"
#include "engine/sound/movie/cMovieVideoSource.h"

namespace {

constexpr const char* kAlphaSuffix = "_alpha";

// A movie resource whose data holds no movie stream plays nothing.
bool HoldsMovie(const cMovieHandle& handle)
{
    return handle && handle->GetVideoSource();
}

} // namespace

cMoviePlayback::cMoviePlayback() = default;

cMoviePlayback::~cMoviePlayback()
{
    Close();
}

cMovieVideoSource* cMoviePlayback::Video() const
{
    return m_video ? m_video->GetVideoSource() : nullptr;
}

cMovieVideoSource* cMoviePlayback::Alpha() const
{
    return m_alpha ? m_alpha->GetVideoSource() : nullptr;
}

cSoundCursor& cMoviePlayback::ColourCursor()
{
    return m_pVoice ? m_pVoice->GetCursor() : m_ownCursor;
}

const cSoundCursor& cMoviePlayback::ColourCursor() const
{
    return m_pVoice ? m_pVoice->GetCursor() : m_ownCursor;
}

void cMoviePlayback::Open(const std::string& name)
{
    Close();
    m_currentSubtitle = -1;
    m_subtitleAlpha = 1.0f;
    m_video.Assign(name);
    if (!HoldsMovie(m_video))
    {
        if (!name.empty())
            LOG_WARNING("Movie %s (.ogv) is missing or damaged; nothing is shown in its place", name.c_str());
        m_video.Reset();
        return;
    }
    m_alpha.Assign(name + kAlphaSuffix);
    if (!HoldsMovie(m_alpha))
        m_alpha.Reset();
    MakeFrameTexture();
    std::vector<cMaterialController>& slots = m_mesh.GetMaterialControllers();
    // A model without a material shows no picture, and the movie plays silently on its own clock.
    if (!slots.empty())
    {
        slots.front().SetLayerTexture(0, m_pFrameTexture.get());
        if (cSoundSystem::IsAlive())
            m_pVoice = cSoundSystem::GetInstance()->CreateVoice(cSoundHandle(name), false);
    }
    // A sound registered later under the movie's name answers to it as a sound; that is no sound track of this
    // movie and has no pictures in its cursor.
    if (m_pVoice && &m_pVoice->GetResource() != m_video.Get())
    {
        LOG_WARNING("The sound \"%s\" is not the sound track of the movie of that name; the movie plays silently",
                    name.c_str());
        cSoundSystem::GetInstance()->ReleaseVoice(m_pVoice);
        m_pVoice = nullptr;
    }
    Start();
}

void cMoviePlayback::MakeFrameTexture()
{
    m_target.SetTexture(nullptr);
    m_pFrameTexture.reset(Video()->CreateFrameTexture(HasAlpha()));
    m_target.SetTexture(m_pFrameTexture.get());
}

void cMoviePlayback::Start()
{
    if (m_pVoice)
        m_pVoice->PlayFromStart(0.0f);
    else
    {
        m_video->GetMovieStream()->Rewind(m_ownCursor);
        // Nothing reads this cursor's sound: its track must not keep the movie playing.
        Video()->StopSound(m_ownCursor);
    }
    if (cMovieVideoSource* alpha = Alpha())
    {
        m_alpha->GetMovieStream()->Rewind(m_alphaCursor);
        alpha->StopSound(m_alphaCursor);
        alpha->ResetTime(m_alphaCursor);
    }
    Video()->ResetTime(ColourCursor());
}

void cMoviePlayback::Close()
{
    // The sound system deletes its voices when it goes; a voice of a system that is gone is gone too.
    if (m_pVoice && !cSoundSystem::IsAlive())
        m_pVoice = nullptr;
    if (cMovieVideoSource* video = Video())
        video->Stop(ColourCursor());
    if (cMovieVideoSource* alpha = Alpha())
        alpha->Stop(m_alphaCursor);
    if (m_pVoice)
    {
        cSoundSystem::GetInstance()->ReleaseVoice(m_pVoice);
        m_pVoice = nullptr;
    }
    m_ownCursor.decoderPair.reset();
    m_alphaCursor.decoderPair.reset();
    m_video.Reset();
    m_alpha.Reset();
}

bool cMoviePlayback::IsPlaying() const
{
    const cMovieVideoSource* video = Video();
    return video && video->IsPlaying(ColourCursor());
}

float cMoviePlayback::GetTime() const
{
    const cMovieVideoSource* video = Video();
    return video ? video->GetTime(ColourCursor()) : 0.0f;
}

void cMoviePlayback::Update(float dt)
{
    if (cModelController* controller = m_mesh.GetController(); controller && controller->IsPlaying())
        controller->Update(dt);
    cMovieVideoSource* video = Video();
    if (!video)
        return;
    // A voice that stopped before its track's end (it found no channel) reads no more: the track is over.
    if (m_pVoice && m_pVoice->IsStopped())
        video->StopSound(ColourCursor());
    video->AdvanceTime(ColourCursor(), dt);
    if (cMovieVideoSource* alpha = Alpha())
        alpha->AdvanceTime(m_alphaCursor, dt);
    m_currentSubtitle = FindMovieSubtitle(m_subtitles, video->GetTime(ColourCursor()), m_subtitleAlpha);
    // Pictures are decoded when they are drawn. A movie that was not drawn since the last update (no model, or
    // fully transparent) decodes here, so that it still runs to its end instead of playing for ever.
    if (!m_bDrawn)
        UpdateClock();
    m_bDrawn = false;
}

void cMoviePlayback::UpdateClock()
{
    cMovieVideoSource* video = Video();
    if (!video)
        return;
    if (m_pVoice)
        video->SyncTo(ColourCursor(), m_pVoice->GetPosition());
    if (cMovieVideoSource* alpha = Alpha())
    {
        alpha->FollowClock(m_alphaCursor, ColourCursor());
        m_target.SetMode(cMovieFrameTarget::MODE_COLOUR_OF_PAIR);
        video->Decode(ColourCursor(), m_target);
        m_target.SetMode(cMovieFrameTarget::MODE_ALPHA_OF_PAIR);
        alpha->Decode(m_alphaCursor, m_target);
    }
    else
    {
        m_target.SetMode(cMovieFrameTarget::MODE_COLOUR);
        video->Decode(ColourCursor(), m_target);
    }
    if (m_target.IsLocked())
        m_target.Unlock();
}

void cMoviePlayback::Render(const cColor& color)
{
    UpdateClock();
    m_bDrawn = true;
    m_mesh.Draw(color);
}

void cMoviePlayback::LoadSubtitles(const std::string& name)
{
    m_subtitles.clear();
    m_currentSubtitle = -1;
    if (name.empty())
        return;
    const cXmlHandle file(name);
    if (!file)
    {
        LOG_INFO("Subtitles \"%s\" do not exist; the movie shows none", name.c_str());
        return;
    }
    ReadMovieSubtitles(file->GetRoot(), m_subtitles);
}
