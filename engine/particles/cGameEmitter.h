#pragma once

#include "engine/particles/cEmitterDrawable.h"
#include "engine/scene/cGameObject.h"

// The "emitter" object kind: an emitter effect in the scene. Properties (set only): "emitter" names the effect,
// "shader" the shader of its material. A scene may also give it "sim_over_parent" (a number of levels): its
// particles then live over that ancestor and move with it.
class cGameEmitter : public cGameObject
{
public:
    cGameEmitter(const std::string& name, cGameObject* parent);
    ~cGameEmitter() override;

    const char* GetTypeName() const override { return "emitter"; }
    void OnLoaded() override;

    cEmitterDrawable& GetEmitterDrawable() { return m_drawable; }

private:
    cEmitterDrawable m_drawable;
};

// Registers the resource kind "emitter" and the object kind "emitter" with the scene manager.
void RegisterEmitterKinds();
