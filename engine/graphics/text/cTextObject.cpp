/*
 * Draws a laid-out text geometry. The material, with one layer whose single stage multiplies the
 * page texture by the constant colour, is made once in the constructor. Render binds the
 * geometry's vertices and, when the flags ask for it, puts a placement translation before the
 * world matrix. It then issues one quad draw per page range, using that page's texture. Depth
 * writing is switched off for the draws, and the earlier setting is put back afterwards.
 */
#include "engine/graphics/text/cTextObject.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/textures/cDirectXTexture.h"
#include "engine/graphics/text/cFontResource.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/textures/cTextureResource.h"

namespace {

constexpr uint32_t kFilterPoint = 0;
constexpr uint32_t kFilterAnisotropic = 3;

// Page texture times the constant colour, for colour and alpha.
constexpr cTextureStageState kTextStage{D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR,
                                        D3DTA_TEXTURE,   D3DTA_TFACTOR,   0,             -1};

} // namespace

cTextObject::cTextObject()
{
    CreateMaterial();
}

cTextObject::~cTextObject() = default;

void cTextObject::CreateMaterial()
{
    auto* material = new cMaterial();
    material->m_layers.resize(1);
    material->m_stageStates.push_back(kTextStage);
    material->SetBlendMode(1);
    m_material.Reset(material);
}

cVector3 cTextObject::GetPlacement(const cTextGeometry& geometry) const
{
    const uint32_t flags = static_cast<uint32_t>(geometry.m_flags);
    const cBoundingBox& box = geometry.GetBoundingBox();
    const cTextRect& r = m_rect;
    float x = 0.0f;
    switch (flags & TEXT_ALIGN_MASK)
    {
    case TEXT_ALIGN_RIGHT:
        // Mirrored, right alignment keeps x at 0, the reverse of the left case below; otherwise
        // the box's right edge meets the rectangle's: right 640 and box max x 200 give x = 440.
        x = m_mirror ? 0.0f : static_cast<float>(r.right) - box.m_max.x;
        break;
    case TEXT_ALIGN_CENTER:
        // Centres the box's width in the rectangle's: width 640 and a box from 100 to 300 give
        // (640 - 200) x 0.5 - 100 = 120, so the box lands at 220 to 420.
        x = (static_cast<float>(r.right - r.left) - (box.m_max.x - box.m_min.x)) * 0.5f - box.m_min.x;
        break;
    default:
        x = m_mirror ? static_cast<float>(r.right) - box.m_max.x : 0.0f;
        break;
    }
    float y = 0.0f;
    const float height = box.m_max.y - box.m_min.y;
    if ((flags & TEXT_PLACE_MASK) == TEXT_PLACE_TOP)
        y = static_cast<float>(r.bottom) - height;
    else if ((flags & TEXT_PLACE_MASK) == TEXT_PLACE_CENTER)
        y = static_cast<float>((r.bottom - r.top) / 2) - height * 0.5f;
    return cVector3{x, y, 0.0f};
}

void cTextObject::PlaceGeometry(const cTextGeometry& geometry) const
{
    // With bits 0-3 all 0 the world matrix is left alone, even when mirrored.
    if ((geometry.m_flags & 0xF) == 0)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    // The translation comes before the current world matrix, so the offset is applied in the
    // text's own space.
    graphics->SetWorldMatrix(MakeTranslationMatrix(GetPlacement(geometry)) * graphics->GetWorldMatrix());
}

void cTextObject::Render(cTextGeometry& geometry, const cColor& color)
{
    const cFontResource* font = geometry.GetFont();
    if (!font || geometry.GetRanges().empty() || !cGraphics::IsCreated())
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    const bool depthWrite = graphics->IsDepthWrite();
    graphics->SetDepthWriteCached(false);
    geometry.GetVertices().Bind();
    PlaceGeometry(geometry);
    graphics->m_constantColor = color;
    cTextureLayer& layer = m_material->m_layers[0];
    // The material is shared by every geometry, while filtering belongs to each font, so it is set
    // again for every draw.
    layer.SetFilter(font->m_filter ? kFilterAnisotropic : kFilterPoint);
    for (const cTextGeometry::cDrawRange& range : geometry.GetRanges())
    {
        // A page without a texture would draw with whatever texture stage 0 still has.
        if (!range.texture || !range.texture->GetTexture())
            continue;
        layer.SetTextureResource(range.texture);
        // Binds the page on stage 0 and unbinds stages 1 to 7.
        m_material->Apply();
        // A quad is six indices, four vertices and two triangles: startIndex 12 with 4 primitives
        // means vertex 8 and 2 quads.
        graphics->DrawQuads(static_cast<uint32_t>(range.startIndex / 6 * 4),
                            static_cast<uint32_t>(range.primitiveCount / 2));
    }
    // Puts back the depth-write setting read before the draws.
    graphics->SetDepthWriteCached(depthWrite);
}
