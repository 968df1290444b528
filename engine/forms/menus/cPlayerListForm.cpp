/*
 * Implements the name list once for both form bases. SetupList binds the create, rename, delete
 * and ok buttons, collects the numbered rows and fills them; after that every change to m_names or
 * m_current ends in RefreshRows, which rewrites every row and enables or disables the buttons.
 * Create and rename open the shared edit box, and the accept handlers read the typed text back. A
 * refused name shows the conflict box, whose handler reopens the entry with no sender so the typed
 * text is kept. The virtual hooks are called after the list itself is updated, except for
 * deletion, which calls its hook before erasing.
 */
#include "engine/forms/menus/cPlayerListForm.h"

#include "engine/app/shell/cWin32Application.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/cTextManager.h"
#include "engine/forms/boxes/MessageBoxes.h"
#include "engine/forms/menus/cPagedPlayerListForm.h"
#include "engine/scene/widgets/FixRightToLeftText.h"

#include <algorithm>

namespace {

// The text in the shared edit box, as the entries read it back.
std::u16string TypedName()
{
    return ToWide(GetEditBoxText());
}

void QuitGame(cGameObject*)
{
    cWin32Application::GetInstance()->Quit();
}

} // namespace

template <class tFormBase>
cPlayerList<tFormBase>::cPlayerList(std::string name, cGameObject* parent) : tFormBase(std::move(name), parent)
{
}

template <class tFormBase>
void cPlayerList<tFormBase>::SetupList(cGameObject* listParent, const std::vector<std::u16string>& names,
                                       const std::u16string& current, bool creatingAllowed)
{
    // A null list parent leaves m_pListParent unset, so a later call can still take effect.
    if (m_pListParent)
        return;
    m_pListParent = listParent;
    m_bCreatingAllowed = creatingAllowed;
    if (!listParent)
        return;
    // Buttons and rows must exist before SetNameList, because RefreshRows fills the rows and sets
    // the buttons' enabled state.
    BindListButtons();
    CollectRows(names.size());
    SetNameList(names, current);
    const cFunctorRef rowClicked = MakeFunctor(this, &cPlayerList::OnRowClicked);
    for (cGameObject* row : m_rows)
        row->SetEventHandler("on_click", rowClicked);
}

template <class tFormBase>
void cPlayerList<tFormBase>::BindListButtons()
{
    cGameObject* create = m_pListParent->FindChild("create");
    m_pRenameButton = m_pListParent->FindChild("rename");
    // When creating is refused and a rename button exists, create stays unbound and
    // m_pCreateButton stays null, so RefreshRows never touches it.
    if (create && m_bCreatingAllowed)
    {
        create->SetEventHandler("on_click", MakeFunctor(this, &cPlayerList::OpenCreateEntry));
        create->PrepareTree();
        m_pCreateButton = create;
    }
    else if (create && !m_pRenameButton)
    {
        // A list that cannot grow turns its create button into the rename button.
        m_pRenameButton = create;
        // The label is the button's first child; a button without children keeps its text.
        if (cGameObject* label = create->GetChildren().IsEmpty() ? nullptr : create->GetChildren()[0])
            label->SetProperty("text_id", "rename");
    }
    if (m_pRenameButton)
        m_pRenameButton->SetEventHandler("on_click", MakeFunctor(this, &cPlayerList::OpenRenameEntry));
    m_pDeleteButton = m_pListParent->FindChild("delete");
    if (m_pDeleteButton)
        m_pDeleteButton->SetEventHandler("on_click", MakeFunctor(this, &cPlayerList::OnDeleteClicked));
    if (cGameObject* ok = m_pListParent->FindChild("ok"))
        ok->SetEventHandler("on_click", MakeFunctor(this, &cPlayerList::OnOkClicked));
}

template <class tFormBase>
void cPlayerList<tFormBase>::CollectRows(size_t)
{
    // The clear keeps repeated calls from appending the rows twice.
    m_rows.clear();
    m_pListParent->FindNumberedChildren("user_text_", m_rows, 0);
}

template <class tFormBase>
void cPlayerList<tFormBase>::SetNameList(const std::vector<std::u16string>& names, const std::u16string& current)
{
    m_names = names;
    m_current = current;
    RefreshRows();
}

template <class tFormBase>
void cPlayerList<tFormBase>::RefreshRows()
{
    for (size_t index = 0; index < m_rows.size(); ++index)
        FillRow(index);
    // Create stays enabled only while a blank row remains: with 5 rows it is enabled at 4 names
    // and disabled at 5.
    if (m_bCreatingAllowed && m_pCreateButton)
        m_pCreateButton->SetEnabled(m_names.size() < m_rows.size());
    for (cGameObject* button : {m_pDeleteButton, m_pRenameButton})
        if (button)
            button->SetEnabled(!m_names.empty());
}

template <class tFormBase>
void cPlayerList<tFormBase>::FillRow(size_t index)
{
    cGameObject* row = m_rows[index];
    // Rows past the last name are blanked and disabled; the hook still runs, with an empty name.
    if (index >= m_names.size())
    {
        OnRowFilled(std::u16string(), row);
        row->SetProperty("text", "");
        row->SetEnabled(false);
        return;
    }
    const std::u16string& name = m_names[index];
    OnRowFilled(name, row);
    row->SetProperty("text", ToUtf8(FixRightToLeftText(name)));
    row->SetEnabled(true);
    // An empty current name checks no row, even a row whose name is empty.
    row->SetProperty("checked", !m_current.empty() && m_current == name ? "true" : "false");
}

template <class tFormBase>
bool cPlayerList<tFormBase>::IsNameFree(const std::u16string& name) const
{
    // Comparison is exact, so "Anna" and "anna" count as different names.
    return !name.empty() && std::find(m_names.begin(), m_names.end(), name) == m_names.end();
}

template <class tFormBase>
bool cPlayerList<tFormBase>::CanRename(const std::u16string& oldName, const std::u16string& newName) const
{
    return std::find(m_names.begin(), m_names.end(), oldName) != m_names.end() && IsNameFree(newName);
}

template <class tFormBase>
std::vector<std::u16string>::iterator cPlayerList<tFormBase>::FindName(const std::u16string& name)
{
    return std::find(m_names.begin(), m_names.end(), name);
}

template <class tFormBase>
void cPlayerList<tFormBase>::OnRowClicked(cGameObject* row)
{
    // A click on a blank row yields an index past the names and is ignored.
    const size_t index = std::find(m_rows.begin(), m_rows.end(), row) - m_rows.begin();
    if (index >= m_names.size())
        return;
    m_current = m_names[index];
    RefreshRows();
}

template <class tFormBase>
void cPlayerList<tFormBase>::OnOkClicked(cGameObject*)
{
    OnNameChosen(m_current);
}

template <class tFormBase>
void cPlayerList<tFormBase>::ShowNameConflict(void (cPlayerList::*reopen)(cGameObject*))
{
    ShowMessageBoxWithHandler(LocalizedText("name_conflict_title"), LocalizedText("name_conflict_text"),
                              MakeFunctor(this, reopen));
}

template <class tFormBase>
void cPlayerList<tFormBase>::OpenCreateEntry(cGameObject* sender)
{
    ShowEditBox(LocalizedText("enter_title"), LocalizedText("enter_your_name"),
                sender ? std::string() : GetEditBoxText(),
                MakeFunctor(this, &cPlayerList::OnCreateAccepted),
                MakeFunctor(this, &cPlayerList::OnCreateCancelled), cFunctorRef());
}

template <class tFormBase>
void cPlayerList<tFormBase>::OnCreateAccepted(cGameObject*)
{
    // An empty entry is accepted only for the first name, which then becomes the localized
    // "player" text, or "Player" if that text is empty; on a non-empty list it is dropped without
    // a message.
    std::u16string name = TypedName();
    if (name.empty())
    {
        if (!m_names.empty())
            return;
        name = LocalizedText("player").empty() ? u"Player" : LocalizedText("player");
    }
    if (!IsNameFree(name))
    {
        ShowNameConflict(&cPlayerList::OpenCreateEntry);
        return;
    }
    // The new name becomes current and is shown before the hook runs, so the hook sees the list
    // already holding it.
    m_current = name;
    m_names.push_back(name);
    RefreshRows();
    OnNameCreated(name);
}

template <class tFormBase>
void cPlayerList<tFormBase>::OnCreateCancelled(cGameObject*)
{
    // Cancelling while the list is empty asks whether to quit: yes quits the application, no
    // reopens the empty entry.
    if (!m_names.empty())
        return;
    ShowQuestionBox(LocalizedText("exit_title"), LocalizedText("quit_game"), MakeFunctor(&QuitGame),
                    MakeFunctor(this, &cPlayerList::OpenCreateEntry));
}

template <class tFormBase>
void cPlayerList<tFormBase>::OpenRenameEntry(cGameObject* sender)
{
    // What the box offers a new player beside the name is not a rename's to change.
    ShowEditBox(LocalizedText("enter_title"), LocalizedText("enter_your_name"),
                sender ? ToUtf8(m_current) : GetEditBoxText(),
                MakeFunctor(this, &cPlayerList::OnRenameAccepted), cFunctorRef(), cFunctorRef(),
                eEditBoxChoices::Hidden);
}

template <class tFormBase>
void cPlayerList<tFormBase>::OnRenameAccepted(cGameObject*)
{
    const std::u16string name = TypedName();
    // An unchanged name returns early, because CanRename would otherwise refuse it as already
    // taken.
    if (name == m_current)
        return;
    if (!CanRename(m_current, name))
    {
        ShowNameConflict(&cPlayerList::OpenRenameEntry);
        return;
    }
    const auto entry = FindName(m_current);
    if (entry == m_names.end())
        return;
    *entry = name;
    // The hook gets the old name while m_current still holds it.
    OnNameRenamed(m_current, name);
    m_current = name;
    RefreshRows();
}

template <class tFormBase>
void cPlayerList<tFormBase>::OnDeleteClicked(cGameObject*)
{
    // The localized question is split in two so the current name sits between its halves.
    const std::u16string question =
        LocalizedText("delete_profile_text_0") + FixRightToLeftText(m_current) + LocalizedText("delete_profile_text_1");
    ShowQuestionBox(LocalizedText("delete_profile_title"), question, MakeFunctor(this, &cPlayerList::OnDeleteConfirmed),
                    cFunctorRef());
}

template <class tFormBase>
void cPlayerList<tFormBase>::OnDeleteConfirmed(cGameObject*)
{
    const auto entry = FindName(m_current);
    if (entry == m_names.end())
        return;
    // Example: with names A, B, C, deleting B makes C current, deleting C makes B current, and
    // deleting the only name A leaves the current name empty.
    OnNameDeleted(m_current);
    // The next name becomes current, or the one before when the last was deleted.
    const auto next = entry + 1 != m_names.end() ? entry + 1 : entry != m_names.begin() ? entry - 1 : m_names.end();
    m_current = next != m_names.end() ? *next : std::u16string();
    m_names.erase(entry);
    // An emptied list that may grow opens the create entry at once; passing a sender starts it
    // empty.
    if (m_names.empty() && m_bCreatingAllowed)
        OpenCreateEntry(this);
    RefreshRows();
}

// The explicit instantiations pair with the extern template declarations in the headers.
template class cPlayerList<cModalForm>;
template class cPlayerList<cPageSlider>;
