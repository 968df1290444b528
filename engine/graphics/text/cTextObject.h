#pragma once

#include "engine/graphics/text/cGraphicsTextBase.h"
#include "engine/graphics/materials/cMaterialPtr.h"

// The one text renderer (see cGraphicsText.h): draws a laid-out geometry with a colour, one indexed draw per font
// page that holds glyphs. The text material multiplies the page texture by the constant colour (colour and alpha)
// and blends with the source alpha; pages draw filtered (anisotropic) or point-sampled as their font says.
class cTextObject : public cGraphicsTextBase
{
public:
    cTextObject();
    ~cTextObject() override;

    // Places the geometry in the layout rectangle by its flags (bits 0-3; 0 keeps the world matrix), switches depth
    // writing off for the draw and restores it. Ranges whose page has no texture draw nothing.
    void Render(cTextGeometry& geometry, const cColor& color) override;
    // The translation PlaceGeometry puts before the world matrix for the geometry's flags and box.
    cVector3 GetPlacement(const cTextGeometry& geometry) const;
    const cMaterial* GetMaterial() const { return m_material.Get(); }

private:
    // One layer, one stage state modulating the texture by the constant colour (colour and alpha), alpha blending.
    void CreateMaterial();
    void PlaceGeometry(const cTextGeometry& geometry) const;

    cMaterialPtr m_material;
};
