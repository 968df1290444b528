/*
 * Base of the mesh animation controllers. It keeps a reference to the mesh and a copy of its
 * record, and picks the concrete controller from the record's controller kind. It also finds clips
 * by name within the record's clip range and holds per-name loop and length overrides that
 * controllers consult when a clip starts. WrapTime folds any time into one period.
 */
#include "engine/graphics/models/cModelController.h"

#include "engine/graphics/models/cAnimatedMesh.h"
#include "engine/graphics/models/cFrameController.h"
#include "engine/graphics/models/cMorphController.h"
#include "engine/graphics/models/cSceneData.h"
#include "engine/graphics/models/cSkinController.h"

#include <cmath>

// The mesh must have a record here; Create checks for one before building any controller.
cModelController::cModelController(cAnimatedMesh& mesh) : m_mesh(mesh), m_record(*mesh.GetMeshRecord()) {}

cModelController::~cModelController() = default;

std::unique_ptr<cModelController> cModelController::Create(cAnimatedMesh& mesh)
{
    const MeshRecord* record = mesh.GetMeshRecord();
    if (!record)
        return nullptr;
    switch (record->controllerKind)
    {
    case GSCENE_CONTROLLER_MORPH: return cMorphController::Create(mesh);
    case GSCENE_CONTROLLER_FRAMES: return std::make_unique<cFrameController>(mesh);
    case GSCENE_CONTROLLER_SKIN: return cSkinController::Create(mesh);
    // Any other kind gives no controller, and the mesh draws unanimated.
    default: return nullptr;
    }
}

void cModelController::SetClipLoop(const std::string& name, bool loop)
{
    m_clipLoops[name] = loop;
}

bool cModelController::FindClip(const std::string& name)
{
    const GSceneSections& s = GetSections();
    const cSceneData& scene = *m_record.pScene;
    // A linear search; when names repeat, the first matching clip wins. The clip is copied, so
    // later loop or duration changes do not touch the file.
    for (uint32_t i = m_record.clips.first; i < m_record.clips.end; ++i)
        if (name == scene.GetString(s.clips[i].name))
        {
            m_currentClip = s.clips[i];
            return true;
        }
    return false;
}

float cModelController::EffectiveLength(const std::string& name, float ownLength) const
{
    // An override set for the name wins over the clip's own value.
    const auto it = m_clipLengths.find(name);
    return it == m_clipLengths.end() ? ownLength : it->second;
}

bool cModelController::EffectiveLoop(const std::string& name, bool ownLoop) const
{
    const auto it = m_clipLoops.find(name);
    return it == m_clipLoops.end() ? ownLoop : it->second;
}

void cModelController::SetLoopBit(bool loop)
{
    m_currentClip.flags = loop ? (m_currentClip.flags | kGSceneClipLoop) : (m_currentClip.flags & ~kGSceneClipLoop);
}

const GSceneSections& cModelController::GetSections() const
{
    return m_record.pScene->GetSections();
}

float cModelController::KeyTime(uint32_t i) const
{
    // i counts from the record's first key time in the shared key-time section.
    return GetSections().keyTimes[m_record.keyTimes.first + i];
}

float WrapTime(float t, float length)
{
    // A zero, negative or NaN length gives 0.
    if (!(length > 0.0f))
        return 0.0f;
    const float wrapped = std::fmod(t, length);
    // fmod keeps the sign of t, so negative results are shifted up by one length. Example: with
    // length 2, t = -0.5 gives 1.5 and t = 5 gives 1.
    return wrapped < 0.0f ? wrapped + length : wrapped;
}
