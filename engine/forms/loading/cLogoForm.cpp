#include "engine/forms/loading/cLogoForm.h"

#include "engine/core/cLogger.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/graphics/models/cMaterialController.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/scene/cDrawable.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"

#include <algorithm>

namespace {

const char* const kLogoEnd = "logo_end";
const char* const kAppear = "appear";
const char* const kDisappear = "disappear";

float CurrentTime(const cGameObject& form)
{
    return std::max(form.GetAnimationTime(), form.GetMotionTime());
}

float CurrentLength(const cGameObject& form)
{
    return std::max(form.GetAnimationLength(), form.GetMotionLength());
}

} // namespace

cLogoForm::cLogoForm(const std::string& logoName, cGameForm* nextForm) : cGameForm(logoName), m_pNextForm(nextForm)
{
    BuildFormFromScene(*this, logoName);
    if (m_pNextForm)
        m_pNextForm->SetProperty(kLogoEnd, "false");
    GetNode().SetLocalMatrix(MakeTranslationMatrix(cVector3(0.0f, 0.0f, kDepth)));
    cSceneManager* scene = GetSceneManager();
    scene->QueueReparent(this, &scene->GetRoot());
}

void cLogoForm::SetLogoTexture(cTextureResource* texture)
{
    if (!texture)
        return;
    const cGameObject* logo = FindDescendant("logo");
    cDrawable* drawable = logo ? logo->GetDrawable() : nullptr;
    cMesh* mesh = drawable ? drawable->GetMesh() : nullptr;
    if (!mesh || mesh->GetMaterialControllers().empty())
        return;
    mesh->GetMaterialControllers().front().SetLayerTextureResource(0, texture);
}

void cLogoForm::Update(float dt)
{
    cGameForm::Update(dt);
    m_skipDelay -= dt;
}

bool cLogoForm::OnInput()
{
    const uint32_t state = GetState();
    if (m_skipDelay < 0.0f && InputEdges::WasMousePressed(InputEdges::kLeftButton) && state != STATE_DISAPPEAR &&
        state != STATE_CLOSED)
        Skip();
    return false;
}

void cLogoForm::AppearFrom(float seconds)
{
    const float length = CurrentLength(*this);
    if (length <= 0.0f)
        return;
    const float time = std::clamp(seconds, 0.0f, length);
    SetAnimationTimeNormalized(time / length);
    SetMotionTimeByName(kAppear, time);
}

// The fade-out starts at the brightness the fade-in had reached: a logo skipped a third into its appearing starts
// disappearing two thirds of the way in.
void cLogoForm::Skip()
{
    const float time = CurrentTime(*this);
    const float length = CurrentLength(*this);
    Hide();
    // A logo with nothing playing has no length: it disappears from the start.
    const float fraction = length > 0.0f ? 1.0f - time / length : 0.0f;
    SetAnimationTimeNormalized(fraction);
    SetMotionTimeByName(kDisappear, CurrentLength(*this) * fraction);
}

void cLogoForm::SelectState(uint32_t state)
{
    cGameForm::SelectState(state);
    m_bOnScreen.store(IsVisible());
    switch (state)
    {
    case STATE_WORKING:
        // The logo's scene did not load: nothing to show.
        if (GetChildren().IsEmpty())
        {
            LOG_ERROR("Logo %s: its scene has no objects; the logo is skipped", GetName().c_str());
            Hide();
        }
        // Its timing is the motion of its model: without it the logo would stay until a click, and the splash
        // chain must never wait on content that failed to load.
        else if (!IsStateAnimationFound())
        {
            LOG_ERROR("Logo %s: no \"working\" motion plays (its model failed to load?); the logo is skipped",
                      GetName().c_str());
            Hide();
        }
        break;
    case STATE_DISAPPEAR:
        if (m_pNextForm)
            m_pNextForm->Show();
        break;
    case STATE_CLOSED:
        if (m_pNextForm)
            m_pNextForm->SetProperty(kLogoEnd, "true");
        CloseMessageBoxes();
        break;
    default:
        break;
    }
}
