#pragma once

#include "engine/graphics/models/cMesh.h"
#include "engine/scene/cDrawable.h"

#include <cstdint>
#include <string>

class cModelController;

// Shows one model part ("file.part") with its animation controller: draws the mesh with the owner's world matrix
// and world colour, plays, stops and places the controller's clips, and sets the blend state of every material
// (alpha blending, additive when "intensive", off without "alpha_blend"). Attached to an object it makes the
// object pick by its mesh. Properties "shader", "filter", "model", "intensive" and "alpha_blend" are set only.
class cModelDrawable : public cDrawable
{
public:
    // Filter modes of the "filter" property.
    static constexpr uint32_t kFilterNone = 0;
    static constexpr uint32_t kFilterLinear = 1;
    static constexpr uint32_t kFilterAnisotropic = 3;

    // loadTexturesAtOnce: models set later load their textures with the model instead of at the first draw.
    explicit cModelDrawable(bool loadTexturesAtOnce);
    ~cModelDrawable() override;

    bool SetProperty(int32_t id, const std::string& text) override;

    float GetAnimationLength() override;
    float GetAnimationTime() override;
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override;
    void PlayAnimationLoop(const std::string& name, bool loop) override;
    void SetAnimationForward(bool forward) override;
    void SetAnimationTime(float seconds) override;
    void SetAnimationTimeNormalized(float fraction) override;
    void StopAnimation() override;
    bool IsAnimationPlaying() override;
    bool IsAnimationPlayingByName(const std::string& name) override;
    bool IsCurrentAnimation(const std::string& name) override;
    std::string GetAnimationName() override;
    bool IsAnimationLooping() override;
    bool IsAnimationForward() override;
    // The scene's "speed" of a model animation is its length in seconds.
    void SetAnimationSpeed(const std::string& name, float speed) override;

    void Attach(cGameObject* owner) override;
    bool IsUnprepared() override;
    void Prepare() override;
    cMesh* GetMesh() override { return &m_mesh; }
    const cMesh* GetMeshView() override { return &m_mesh; }

    void Draw() override;
    void Update(float dt) override;
    void UpdateObjectBounds() override;
    void SetModel(const std::string& name) override;
    void SetUvOffset(float u, float v) override;

    uint32_t GetFilterMode() const { return m_filterMode; }
    bool IsAlphaBlend() const { return m_bAlphaBlend; }
    bool IsIntensive() const { return m_bIntensive; }

private:
    cModelController* Controller() const { return m_mesh.GetController(); }
    void ApplyBlendState();
    void SetFilter(const std::string& text);
    void SetShader(const std::string& name);
    // The model once more, shifted by 1 in z, tinted in the owner's debug colour over a white texture.
    void DrawDebugTint();

    cMesh m_mesh;
    uint32_t m_filterMode = kFilterNone;
    bool m_bLoadTexturesAtOnce;
    bool m_bAlphaBlend = true;
    bool m_bIntensive = false;
};
