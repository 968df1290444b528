#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/text/cTextGeometry.h"

#include <cstdint>
#include <memory>

class cCamera;
class cGraphicsTextBase;

// The frame statistics overlay: frames per second over the last complete second, the lowest and highest momentary
// rate of that second, and the primitives and draw calls of the current frame, as one line of font 0 in the top-left
// corner of the logical screen. Update runs every frame; the frame counts and the frame-time extremes change only
// when the overlay is drawn. Formatting goes into the text renderer's fixed buffer: nothing here allocates per frame.
class cFrameStats
{
public:
    static constexpr float kLargestFrameTime = 3.4028235e38f;  // start of the running minimum
    static constexpr float kSmallestFrameTime = 1.1754944e-38f; // start of the running maximum

    cFrameStats(float width, float height, float nearZ, float farZ, const cVector3& position);
    virtual ~cFrameStats();
    cFrameStats(const cFrameStats&) = delete;
    cFrameStats& operator=(const cFrameStats&) = delete;

    void Update(float frameTime);
    // Draws the line with the text renderer singleton.
    void Draw();
    // Draws the line with the given text renderer.
    void Draw(cGraphicsTextBase& text);

    float GetFramesPerSecond() const { return m_framesPerSecond; }
    float GetLowestRate() const { return 1.0f / m_shownMaxFrameTime; }
    float GetHighestRate() const { return 1.0f / m_shownMinFrameTime; }
    float GetTimeSinceDraw() const { return m_timeSinceDraw; }
    cCamera* GetCamera() const { return m_pCurrentCamera; }
    const cTextRect& GetTextRect() const { return m_textRect; }

private:
    void BeginDraw(cGraphicsTextBase& text);
    void DrawText(cGraphicsTextBase& text);
    void EndDraw(cGraphicsTextBase& text);

    cCamera* m_pCurrentCamera = nullptr;
    std::unique_ptr<cCamera> m_pCamera;
    cVector3 m_position;
    int32_t m_drawnFrames = 0;
    float m_shownMinFrameTime = kLargestFrameTime;
    float m_shownMaxFrameTime = kSmallestFrameTime;
    float m_runningMinFrameTime = kLargestFrameTime;
    float m_runningMaxFrameTime = kSmallestFrameTime;
    float m_timeSinceDraw = 0.0f;
    float m_elapsed = 0.0f;
    float m_framesPerSecond = 0.0f;
    int32_t m_fontId = 0;
    cTextRect m_textRect;
    bool m_savedDepthTest = false;
    bool m_savedLighting = false;
    cTextRect m_savedTextRect;
};
