/*
 * Draws a one-line frame statistics overlay with its own orthographic camera. Update adds up frame
 * time every frame and, once per second, publishes the frame rate and the extremes of the frame
 * time. Draw wraps the text output in BeginDraw and EndDraw. BeginDraw counts the frame, records
 * the time since the last draw, and saves depth test, lighting and the text rectangle. EndDraw
 * restores those three, so the two must always be paired.
 */
#include "engine/graphics/device/cFrameStats.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/text/cGraphicsText.h"

namespace {

constexpr float kCameraDistance = -1000.0f;
// Layout code of the line: left-aligned lines, the block at the top of the rectangle.
constexpr uint32_t kLineFlags = TEXT_PLACE_TOP;
constexpr cColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

cFrameStats::cFrameStats(float width, float height, float nearZ, float farZ, const cVector3& position)
    : m_pCamera(std::make_unique<cCamera>()), m_position(position)
{
    // The camera sits at z = -1000 facing the origin, and its orthographic box spans width by
    // height.
    cMatrix transform = MakeTranslationMatrix(cVector3{0.0f, 0.0f, kCameraDistance});
    MatrixFaceTowards(transform, cVector3{0.0f, 0.0f, 0.0f});
    m_pCamera->SetOrtho(0.0f, 0.0f, width, height, nearZ, farZ);
    m_pCamera->SetTransform(transform);
    m_pCurrentCamera = m_pCamera.get();
    // The text rectangle covers the whole orthographic area.
    m_textRect = cTextRect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

cFrameStats::~cFrameStats() = default;

void cFrameStats::Update(float frameTime)
{
    m_elapsed += frameTime;
    m_timeSinceDraw += frameTime;
    // For example, frames of 0.6 and 0.5 seconds make elapsed 1.1. The rate becomes drawn / 1.1,
    // and 0.1 carries over into the next second.
    if (m_elapsed < 1.0f)
        return;
    m_framesPerSecond = static_cast<float>(m_drawnFrames) / m_elapsed;
    // Only BeginDraw counts frames, so a second with no draws shows a rate of 0.
    m_drawnFrames = 0;
    m_elapsed -= 1.0f;
    m_shownMaxFrameTime = m_runningMaxFrameTime;
    m_shownMinFrameTime = m_runningMinFrameTime;
    // The running extremes restart at the sentinels, so the first draw of the next second replaces
    // both.
    m_runningMinFrameTime = kLargestFrameTime;
    m_runningMaxFrameTime = kSmallestFrameTime;
}

void cFrameStats::Draw()
{
    Draw(*CreateGraphicsText());
}

void cFrameStats::Draw(cGraphicsTextBase& text)
{
    BeginDraw(text);
    DrawText(text);
    EndDraw(text);
}

void cFrameStats::BeginDraw(cGraphicsTextBase& text)
{
    ++m_drawnFrames;
    // A frame's time is measured as the time since the previous draw, not the time passed to
    // Update.
    if (m_timeSinceDraw > m_runningMaxFrameTime)
        m_runningMaxFrameTime = m_timeSinceDraw;
    if (m_timeSinceDraw < m_runningMinFrameTime)
        m_runningMinFrameTime = m_timeSinceDraw;
    m_timeSinceDraw = 0.0f;
    cGraphics* graphics = cGraphics::GetInstance();
    m_pCurrentCamera->Apply();
    text.SetFont(0);
    graphics->SetWorldMatrix(MakeTranslationMatrix(m_position));
    m_savedDepthTest = graphics->IsDepthTest();
    m_savedLighting = graphics->IsLighting();
    // These values are restored by EndDraw.
    m_savedTextRect = text.m_rect;
    graphics->SetDepthTest(false);
    graphics->SetLighting(false);
    if (m_pCurrentCamera)
        text.m_rect = m_textRect;
    text.SetFont(m_fontId);
}

void cFrameStats::DrawText(cGraphicsTextBase& text)
{
    // Read before the line itself is drawn, so the overlay does not count its own draw.
    const uint32_t primitives = cGraphics::GetPrimitiveCount();
    const uint32_t drawCalls = cGraphics::GetDrawCallCount();
    text.Printf(kLineFlags, kWhite, u"FPS=%3.2f (%3.2f - %3.2f), tri: %i, dip: %i",
                static_cast<double>(m_framesPerSecond), static_cast<double>(GetLowestRate()),
                static_cast<double>(GetHighestRate()), static_cast<int>(primitives), static_cast<int>(drawCalls));
}

void cFrameStats::EndDraw(cGraphicsTextBase& text)
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetDepthTest(m_savedDepthTest);
    graphics->SetLighting(m_savedLighting);
    text.m_rect = m_savedTextRect;
}
