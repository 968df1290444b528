#pragma once

#include "engine/core/cSingleton.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"

// Two managed quads (position and one texture coordinate set) for drawing a texture back: the unit quad
// (0..1) and the logical screen (0..width, 0..height, taken from the device when the quad is first made). Texture
// v runs opposite to y, so y = 0 samples the texture's bottom row.
class cScreenQuad : public cSingleton<cScreenQuad>
{
    friend class cSingleton<cScreenQuad>;

public:
    // Draws the screen quad (true) or the unit quad with the depth test off, then restores the depth test. The
    // caller sets matrices, texture and states first.
    void Draw(bool screen);

    const cDirectXVertexBuffer& GetQuad(bool screen) const { return screen ? m_screen : m_unit; }

private:
    cScreenQuad();
    ~cScreenQuad() override = default;

    cDirectXVertexBuffer m_unit;
    cDirectXVertexBuffer m_screen;
};
