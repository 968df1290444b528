/*
 * Implements the shared base of the boxes. The constructor builds the box from its scene and
 * starts its working animation, Present and Answer bracket one request, and the destructor clears
 * the facade's slot. Texts are written to paths below the window object, and the key checks read
 * this frame's key edges.
 */
#include "engine/forms/boxes/cMessageBoxForm.h"

#include "engine/core/cLogger.h"
#include "engine/forms/FormScenes.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/scene/input/InputEdges.h"

namespace {

constexpr int kKeyEscape = 0x01;
constexpr int kKeyEnter = 0x1C;
constexpr int kKeyPadEnter = 0x9C;

} // namespace

cMessageBoxForm::cMessageBoxForm(std::string name, const std::string& sceneName, std::string windowPath)
    : cModalForm(std::move(name))
    , m_windowPath(std::move(windowPath))
{
    if (!BuildFormFromScene(*this, sceneName))
        LOG_WARNING("The message box scene \"%s\" is missing: the box shows empty and only keys answer it",
                    sceneName.c_str());
    PlayAnimationLoop("working", true);
}

cMessageBoxForm::~cMessageBoxForm()
{
    // Runs for every kind of box, since ForgetMessageBox matches this object against all three
    // slots.
    ForgetMessageBox(this);
}

bool cMessageBoxForm::IsBusy() const
{
    return GetState() == STATE_APPEAR || GetState() == STATE_WORKING;
}

void cMessageBoxForm::SetTitle(const std::string& text)
{
    m_title = text;
    SetWindowText("text_title", text);
}

void cMessageBoxForm::SetText(const std::string& text)
{
    SetWindowText("text_window", text);
}

void cMessageBoxForm::Present()
{
    MoveWithinParent(false);
    Show();
    LOG_INFO("The message box \"%s\" shows", m_title.c_str());
}

bool cMessageBoxForm::Answer(const cFunctorRef& handler)
{
    // Returning false lets the caller tell that the click or key did nothing.
    if (!IsBusy())
        return false;
    // Hiding first means the box is no longer busy when the handler runs.
    Hide();
    LOG_INFO("The message box \"%s\" is answered", m_title.c_str());
    InvokeFunctor(handler, 0);
    return true;
}

std::string cMessageBoxForm::WindowPath(std::string_view child) const
{
    return m_windowPath + "/" + std::string(child);
}

void cMessageBoxForm::SetWindowText(std::string_view child, const std::string& text)
{
    // A missing child is skipped, so an empty box built without its scene still takes texts
    // without failing.
    if (cGameObject* object = FindByPath(WindowPath(child)))
        object->SetProperty("text", text);
}

bool cMessageBoxForm::WasEnterPressed()
{
    return InputEdges::WasKeyPressed(kKeyEnter) || InputEdges::WasKeyPressed(kKeyPadEnter);
}

bool cMessageBoxForm::WasEscapePressed()
{
    return InputEdges::WasKeyPressed(kKeyEscape);
}
