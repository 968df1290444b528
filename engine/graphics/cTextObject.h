#pragma once

#include "engine/graphics/cGraphicsTextBase.h"

class cTextureResource;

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

private:
    void PlaceGeometry(const cTextGeometry& geometry) const;
    // The text material's state for one page on stage 0 (texture, its matrix, sampler, combiner, blending), with
    // stages 1 to 7 unbound.
    void ApplyPage(cTextureResource* page, bool filtered) const;
};
