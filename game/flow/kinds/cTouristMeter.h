#pragma once

#include "engine/core/geometry/cBoundingBox.h"
#include "engine/scene/drawables/cGameGeometry.h"

#include <cstdint>
#include <string>

// The object kind "touristmetr": one small figure per tourist in a row across the meter's box, standing from the
// right edge leftwards and packed closer (overlapping) when they do not fit. The figure is the first child of the
// scene named by "scene" ("no_tourist" by default), moved under the meter and hidden; the meter draws its model
// once per tourist, without depth test, instead of its own model. A scene that is missing or has no child
// gives no figure, and the meter draws nothing.
//
// Properties: "tourists" (integer), "scene" (scene name, read when the meter is built).
class cTouristMeter : public cGameGeometry
{
public:
    static constexpr const char* kDefaultScene = "no_tourist";
    // A row longer than this is drawn with this many figures: a script's count must not cost a draw per unit.
    static constexpr int32_t kMaxFigures = 1000;

    explicit cTouristMeter(std::string name, cGameObject* parent = nullptr);

    const char* GetTypeName() const override { return "touristmetr"; }
    void OnLoaded() override;
    void Render() override;
    // The base update, then the hidden figure's (its animations keep playing).
    void Update(float dt) override;

    cGameObject* GetIcon() const { return m_pIcon; }
    int32_t GetTourists() const { return m_tourists; }

private:
    void AdoptIcon();
    void DrawFigures();

    cGameObject* m_pIcon = nullptr;
    cBoundingBox m_iconBox;
    cBoundingBox m_ownBox;
    int32_t m_tourists = 0;
    std::string m_scene = kDefaultScene;
};
