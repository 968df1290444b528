#pragma once

#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cModelDrawable.h"

// The object kind "geometry": an object showing a model through its embedded model drawable; the base of the
// game's building objects. It may be batched (the no-batching flag is cleared), and without a model, or with a
// model part without materials, it is not collected itself, while its children are.
class cGameGeometry : public cGameObject
{
public:
    explicit cGameGeometry(std::string name, cGameObject* parent = nullptr);
    ~cGameGeometry() override;

    const char* GetTypeName() const override { return "geometry"; }
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override;

    cModelDrawable& GetModelDrawable() { return m_drawable; }

private:
    cModelDrawable m_drawable;
};
