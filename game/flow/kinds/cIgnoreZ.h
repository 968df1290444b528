#pragma once

#include "engine/scene/drawables/cGameGeometry.h"

#include <string>

// The object kind "ignore_z": a geometry object drawn without depth test or depth writes, so it shows over
// objects nearer the camera. Only its own model is affected (its children draw through their own render items);
// the depth setting is put back after it.
class cIgnoreZ : public cGameGeometry
{
public:
    explicit cIgnoreZ(std::string name, cGameObject* parent = nullptr) : cGameGeometry(std::move(name), parent) {}

    const char* GetTypeName() const override { return "ignore_z"; }
    void Render() override;
};
