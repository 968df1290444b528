/*
 * Builds the unit quad and the screen quad once, in the singleton's constructor, and draws either
 * one as a single quad with depth testing suspended.
 */
#include "engine/graphics/device/cScreenQuad.h"

#include "engine/graphics/device/cGraphics.h"

namespace
{
struct cQuadVertex
{
    float x, y, z;
    float u, v;
};

void FillQuad(cDirectXVertexBuffer& buffer, float width, float height)
{
    // The corners run (0,0), (0,h), (w,h), (w,0) with v = 1 - y / h.
    const cQuadVertex quad[4] = {
        {0, 0, 0, 0, 1}, {0, height, 0, 0, 0}, {width, height, 0, 1, 0}, {width, 0, 0, 1, 1}};
    buffer.SetFormat(D3DFVF_XYZ | D3DFVF_TEX1, nullptr, 0);
    buffer.Assign(quad, 4);
}
} // namespace

cScreenQuad::cScreenQuad()
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cGraphics::GetInstance()->GetScreenRect(x0, y0, x1, y1);
    FillQuad(m_unit, 1.0f, 1.0f);
    // Only x1 and y1 are used, so a screen rect of (0, 0, 800, 600) gives an 800 x 600 quad.
    FillQuad(m_screen, float(x1), float(y1));
}

void cScreenQuad::Draw(bool screen)
{
    cGraphics* graphics = cGraphics::GetInstance();
    (screen ? m_screen : m_unit).Bind();
    // Saved so the caller's depth-test setting survives the draw.
    const bool depthTest = graphics->IsDepthTest();
    graphics->SetDepthTest(false);
    graphics->DrawQuads(0, 1);
    graphics->SetDepthTest(depthTest);
}
