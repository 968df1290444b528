/*
 * Implements the icon switcher. After loading, it gathers the numbered logo children, wires the
 * prev and next buttons to its step handlers and selects index 0. Select is the only place that
 * changes which icon is visible, so the "logo" property, both buttons and OnLoaded all go through
 * it. The step handlers work out a wrapped index from m_selected and hand it to Select.
 */
#include "game/flow/kinds/cIconSwitcher.h"

#include "engine/core/cFunctor.h"

cIconSwitcher::cIconSwitcher(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
{
    // Reads and writes of "logo" go straight to GetSelected and Select, so a written value shows
    // at once.
    GetProperties().GetTable().BindIntAccessors("logo", this, &cIconSwitcher::GetSelected, &cIconSwitcher::Select);
}

void cIconSwitcher::OnLoaded()
{
    m_icons.clear();
    FindNumberedChildren("logo_", m_icons);
    if (cGameObject* prev = FindChild("prev"))
        prev->SetEventHandler("on_click", MakeFunctor(this, &cIconSwitcher::OnPrevClick));
    if (cGameObject* next = FindChild("next"))
        next->SetEventHandler("on_click", MakeFunctor(this, &cIconSwitcher::OnNextClick));
    // m_selected starts at -1, so this Select(0) is not skipped and it shows the first collected
    // icon.
    Select(0);
}

void cIconSwitcher::Select(int32_t index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    // An index outside 0..size-1 matches no position, so every icon is hidden.
    for (size_t position = 0; position < m_icons.size(); ++position)
        m_icons[position]->SetVisible(int64_t(position) == index);
}

// A selection written out of range (through "logo") steps back into the row from either button; the 64-bit
// arithmetic keeps the extreme indices from overflowing.
void cIconSwitcher::OnPrevClick(cGameObject*)
{
    if (m_icons.empty())
        return;
    const int64_t last = int64_t(m_icons.size()) - 1;
    const int64_t previous = int64_t(m_selected) - 1;
    // Example with 3 icons: selected 0 gives previous -1, which wraps to 2. Selected 7 gives 6,
    // which is past the last, so it also becomes 2.
    Select(int32_t(previous < 0 || previous > last ? last : previous));
}

void cIconSwitcher::OnNextClick(cGameObject*)
{
    if (m_icons.empty())
        return;
    const int64_t count = int64_t(m_icons.size());
    // Adding count before the second modulo keeps negative selections in range. With count 3,
    // selected -5 gives (-4 % 3 + 3) % 3 = 2, and selected 2 gives 0.
    Select(int32_t(((int64_t(m_selected) + 1) % count + count) % count));
}
