#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/graphics/models/GSceneFormat.h"

#include <map>
#include <memory>
#include <string>

class cAnimatedMesh;
class cEffect;

// A request to play a clip. Morph and frame controllers read the name only; the skin controller blends the clip
// in on the layer with these weights and fades. The model drawable plays (1, name, 0.3, 0.3, false) on layer 0.
struct PlayRequest
{
    float targetWeight = 1.0f;
    std::string clipName;
    float fadeIn = 0.3f;
    float fadeOut = 0.3f;
    bool loop = false;
};

// Animates one mesh from the animation data of its gscene file: the mesh record's controller kind chooses the
// class (1 morph, 2 texture-frame grid, 3 skin). Every kind plays the named clips (MotionClipRecord) of the mesh
// record; the mesh owns its controller, asks it to prepare the vertices before each draw and clones it when the
// mesh is copied. Clip-length and clip-loop overrides (the scene's "add_motion" entries) are kept per clip name
// and decide the effective length and loop of a clip when it is played.
class cModelController
{
public:
    explicit cModelController(cAnimatedMesh& mesh);
    virtual ~cModelController();
    cModelController(const cModelController&) = delete;
    cModelController& operator=(const cModelController&) = delete;

    // The controller of the mesh record's kind, or null for kind 0 or an unknown kind, and (with a log line) for
    // animation data the controller cannot play safely.
    static std::unique_ptr<cModelController> Create(cAnimatedMesh& mesh);

    // True: the mesh keeps a private vertex copy for this controller to write.
    virtual bool NeedsOwnVertexBuffer() const { return false; }
    // True for the texture-frame controller only.
    virtual bool IsFrameController() const { return false; }
    virtual bool IsLooping() const = 0;
    virtual bool IsLayerPlaying(int /*layer*/) const { return false; }
    virtual float GetLayerLength(int /*layer*/) const { return 0.0f; }
    virtual cMatrix GetBoneMatrix(const std::string& /*name*/) const { return cMatrix(); }

    virtual void SetTime(float seconds) = 0;
    virtual void Update(float seconds) = 0;
    virtual void Play(int layer, const PlayRequest& request) = 0;
    virtual void SetClipLoop(const std::string& name, bool loop);
    virtual void SetLoop(bool /*loop*/) {}
    virtual void Resume() = 0;
    virtual void Stop(int layer) = 0;
    void SetClipLength(const std::string& name, float seconds) { m_clipLengths[name] = seconds; }
    // Prepares the mesh's vertices for the next draw; the effect is not used by any kind.
    virtual void ApplyToVertices(cEffect* effect) = 0;
    virtual std::unique_ptr<cModelController> Clone(cAnimatedMesh& mesh) const = 0;

    bool IsPlaying() const { return m_playing; }
    bool IsForward() const { return m_forward; }
    void SetForward(bool forward) { m_forward = forward; }
    float GetTime() const { return m_time; }
    float GetLength() const { return m_length; }
    const std::string& GetCurrentClipName() const { return m_currentClipName; }
    const MotionClipRecord& GetCurrentClip() const { return m_currentClip; }

protected:
    // Copies the mesh's first clip of exactly this name into the current clip; false (current clip unchanged)
    // when there is none.
    bool FindClip(const std::string& name);
    // The clip-length override of the name when there is one, else the given length.
    float EffectiveLength(const std::string& name, float ownLength) const;
    // The clip-loop override of the name when there is one, else the given loop.
    bool EffectiveLoop(const std::string& name, bool ownLoop) const;
    void SetLoopBit(bool loop);

    cAnimatedMesh& GetMesh() const { return m_mesh; }
    // The mesh record the controller was made for; the mesh keeps its file referenced.
    const MeshRecord& GetRecord() const { return m_record; }
    const GSceneSections& GetSections() const;
    // Key time i of the mesh's key range.
    float KeyTime(uint32_t i) const;
    uint32_t KeyCount() const { return m_record.keyTimes.Count(); }

    std::map<std::string, float> m_clipLengths;
    std::map<std::string, bool> m_clipLoops;
    MotionClipRecord m_currentClip;
    std::string m_currentClipName;
    bool m_playing = false;
    bool m_forward = true;
    float m_time = 0.0f;
    float m_length = 0.0f;

private:
    cAnimatedMesh& m_mesh;
    const MeshRecord& m_record;
};

// t wrapped into 0 .. length; 0 for a length that is not above 0 (content can make clips of length 0).
float WrapTime(float t, float length);
