/*
 * Builds the text-entry box on the shared base: the constructor binds OK, cancel and the field's
 * change event to methods, then records the scene's layout once. NoteLayout stores the local
 * matrix of the window and of each part, and measures the height of the choices row. FitWindow
 * rebuilds every part's matrix from those stored ones, so showing and hiding the choices any
 * number of times never adds up offsets. OnTextChanged keeps m_bTextValid and the OK button's
 * enabled state in step with the field, and OnInput checks that flag before Enter accepts.
 */
#include "engine/forms/boxes/cEditMessageBox.h"

#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/TextUtils.h"

#include <algorithm>
#include <limits>

namespace {

const char* const kEditField = "edit_box";
const char* const kChoices = "choices";

// The window's panel, which spans every row and so shortens instead of moving.
bool IsPanelPart(const std::string& name)
{
    return name == "frame" || name == "back";
}

float PlaceY(const cMatrix& place)
{
    return place.m[3][1];
}

} // namespace

// The three slots are taken once and kept as references, so each answer calls whatever handler the
// entry holds at that moment.
cEditMessageBox::cEditMessageBox()
    : cMessageBoxForm("Edit Box", "edit_box", "window_profile_small_q")
    , m_acceptSlot(Slot("on_accept"))
    , m_cancelSlot(Slot("on_cancel"))
    , m_editSlot(Slot("on_edit"))
{
    BindButton("ok", &cEditMessageBox::OnAccept);
    BindButton("cancel", &cEditMessageBox::OnCancel);
    SetChildEventHandler(WindowPath(kEditField), "on_change", MakeFunctor(this, &cEditMessageBox::OnTextChanged));
    // This runs after the base constructor built the scene, so the recorded places are the scene's
    // own, before any FitWindow changes them.
    NoteLayout();
}

void cEditMessageBox::NoteLayout()
{
    const cGameObject* window = FindWindow();
    if (!window)
        return;
    m_windowPlace = window->GetNode().GetLocalMatrix();
    for (const cGameObject* part : window->GetChildren())
        m_partPlaces.emplace_back(part->GetName(), part->GetNode().GetLocalMatrix());
    const auto choices = std::find_if(m_partPlaces.begin(), m_partPlaces.end(),
                                      [](const auto& place) { return place.first == kChoices; });
    // Without a choices part the band stays 0, so FitWindow leaves every place as the scene gave
    // it.
    if (choices == m_partPlaces.end())
        return;
    m_choicesRow = PlaceY(choices->second);
    // The next row down is where the rows below begin; they move up by the distance between the two rows.
    float nextRow = -std::numeric_limits<float>::infinity();
    // Example: choices at y 40 and other rows at 10 and -30 give nextRow 10 and a band of 30. The
    // panel parts are skipped because they span every row.
    for (const auto& [name, place] : m_partPlaces)
        if (!IsPanelPart(name) && PlaceY(place) < m_choicesRow)
            nextRow = std::max(nextRow, PlaceY(place));
    // When no row lies below the choices, the band stays 0.
    if (nextRow > -std::numeric_limits<float>::infinity())
        m_choicesBand = m_choicesRow - nextRow;
}

void cEditMessageBox::FitWindow(bool choicesShown)
{
    cGameObject* window = FindWindow();
    if (!window || m_partPlaces.empty())
        return;
    // With the choices shown the band is 0, which restores the scene's places exactly.
    const float band = choicesShown ? 0.0f : m_choicesBand;
    for (const auto& [name, scenePlace] : m_partPlaces)
    {
        cGameObject* part = window->FindChild(name);
        if (!part)
            continue;
        cMatrix place = scenePlace;
        if (IsPanelPart(name))
        {
            // The panel is a unit square scaled to its size: it keeps its top edge.
            place.m[1][1] = std::max(place.m[1][1] - band, 0.0f);
            // Example: a panel 200 high centred at y 0 with a band of 30 becomes 170 high, and its
            // centre moves up 15, so its top stays at 100 and only its bottom rises.
            place.m[3][1] += (scenePlace.m[1][1] - place.m[1][1]) / 2.0f;
        }
        else if (PlaceY(scenePlace) < m_choicesRow)
        {
            // Rows below the choices move up by the band, into the space the hidden row left.
            place.m[3][1] += band;
        }
        part->GetNode().SetLocalMatrix(place);
    }
    cMatrix place = m_windowPlace;
    // Lowering the window by half the band keeps it centred: with a band of 30, the panel's top
    // ends 15 lower and its bottom 15 higher than in the scene.
    place.m[3][1] -= band / 2.0f;
    window->GetNode().SetLocalMatrix(place);
}

bool cEditMessageBox::OnInput()
{
    if (WasEnterPressed() && m_bTextValid)
        Answer(m_acceptSlot);
    else if (WasEscapePressed())
        Answer(m_cancelSlot);
    return false;
}

cGameObject* cEditMessageBox::EditField() const
{
    return FindByPath(WindowPath(kEditField));
}

void cEditMessageBox::SetEditText(const std::string& text)
{
    SetWindowText(kEditField, text);
}

std::string cEditMessageBox::GetEditText()
{
    cGameObject* field = EditField();
    return field ? ToUtf8(TrimBlanks(ToWide(field->GetPropertyString("text")))) : std::string();
}

void cEditMessageBox::SetChoicesVisible(bool visible)
{
    cGameObject* choices = FindByPath(WindowPath(kChoices));
    if (!choices)
        return;
    choices->SetVisible(visible);
    // Each visibility change is followed by a refit, so the layout always matches the state of the
    // part.
    FitWindow(visible);
}

void cEditMessageBox::OnTextChanged(cGameObject*)
{
    // A text of only blanks trims to empty and so counts as invalid.
    m_bTextValid = !GetEditText().empty();
    if (cGameObject* ok = FindByPath(WindowPath("ok")))
        ok->SetEnabled(m_bTextValid);
    InvokeFunctor(m_editSlot, 0);
}

void cEditMessageBox::OnAccept(cGameObject*)
{
    Answer(m_acceptSlot);
}

void cEditMessageBox::OnCancel(cGameObject*)
{
    Answer(m_cancelSlot);
}
