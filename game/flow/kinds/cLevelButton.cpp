/*
 * Implements the level button. The constructor installs the button's own model drawable and binds
 * the "click_snd" and "passed" properties, and OnLoaded prepares the tree and picks the first
 * look. OnInput turns pointer hover and left-button press and release edges into hover, pressed
 * and armed flags, fires the three handler entries, and calls RefreshVisuals whenever a flag
 * changes the look. RefreshVisuals maps the enabled, passed, pressed and hovered flags to a UV
 * offset into the texture atlas.
 */
#include "game/flow/kinds/cLevelButton.h"

#include "engine/core/properties/PropertyBinders.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/input/PointerOver.h"
#include "engine/scene/neighbours/cSoundService.h"

cLevelButton::cLevelButton(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_pOnClick(&GetEventEntry("on_click"))
    , m_pOnMouseDown(&GetEventEntry("on_mouse_down"))
    , m_pOnMouseUp(&GetEventEntry("on_mouse_up"))
    , m_drawable(false)
{
    // The object draws through its member drawable, which the destructor detaches again.
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    properties.AddBinder<cStringText>("click_snd", this, nullptr, &cLevelButton::SetClickSound);
    properties.AddBinder<cBoolText>("passed", this, &cLevelButton::GetPassedValue, &cLevelButton::SetPassed);
}

cLevelButton::~cLevelButton()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cLevelButton::OnLoaded()
{
    PrepareTree();
    RefreshVisuals();
}

// The look follows the property at once: the map marks passed locations after the button was shown.
void cLevelButton::SetPassed(const bool& passed)
{
    m_bPassed = passed;
    RefreshVisuals();
}

void cLevelButton::RefreshVisuals()
{
    struct Cell
    {
        float u, v;
    };
    // By passed, then normal, hovered, pressed.
    static constexpr Cell kCells[2][3] = {
        {{0.0f, 0.0f}, {0.25f, 0.0f}, {0.5f, 0.0f}},
        {{0.75f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.5f}},
    };
    static constexpr Cell kDisabled = {0.0f, 0.5f};
    // The state picks the column: 2 when pressed, 1 when hovered, otherwise 0.
    const int state = m_bPressed ? 2 : m_bHover ? 1 : 0;
    // Example: an enabled, passed, hovered button takes kCells[1][1], offset (0.25, 0.5). Any
    // disabled button takes (0, 0.5), whatever its other flags.
    const Cell& cell = !IsEnabled() ? kDisabled : kCells[m_bPassed ? 1 : 0][state];
    m_drawable.SetUvOffset(cell.u, cell.v);
}

void cLevelButton::PlayClickSound() const
{
    // No sound plays without a sound name or without a scene manager.
    if (!m_clickSound.empty() && cSceneManager::IsCreated())
        GetSceneManager()->GetSound().PlaySound(m_clickSound, false, 0.0f, 1.0f);
}

bool cLevelButton::OnInput()
{
    const bool hover = IsPointerOver(*this);
    if (hover != m_bHover)
    {
        m_bHover = hover;
        // Leaving the button drops the pressed look but not m_bArmed, so a press that leaves and
        // comes back over the button still clicks on release.
        if (!hover)
            m_bPressed = false;
        if (!m_bPressed)
            RefreshVisuals();
    }
    if (m_bHover && InputEdges::WasMousePressed(InputEdges::kLeftButton))
    {
        // The sound plays only on a fresh press, not on a press edge while the button is already
        // pressed.
        if (!m_bPressed)
            PlayClickSound();
        FireEntry(*m_pOnMouseDown);
        m_bPressed = true;
        m_bArmed = true;
        RefreshVisuals();
        // A press is never reported as consumed, so the walk goes on to other objects.
        return false;
    }
    // Every left release reaches the code below, whether or not the pointer is over the button.
    if (!InputEdges::WasMouseReleased(InputEdges::kLeftButton))
        return false;
    m_bPressed = false;
    RefreshVisuals();
    bool consumed = false;
    // Only a release over the button after a press that began on it clicks. The click is also
    // marked consumed in the scene services when they exist.
    if (m_bHover && m_bArmed)
    {
        FireEntry(*m_pOnClick);
        if (cSceneServices* services = cSceneServices::Get())
            services->SetClickConsumed(true);
        consumed = true;
    }
    // The press ends here either way, so the next click needs a new press on the button.
    m_bArmed = false;
    FireEntry(*m_pOnMouseUp);
    return consumed;
}
