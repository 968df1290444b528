#pragma once

#include "engine/forms/cModalForm.h"

#include <string>
#include <vector>

// A list of names in numbered rows ("user_text_0", "user_text_1", ... under the list parent) with one of
// them current, and the buttons "create", "rename", "delete" and "ok" beside them. Creating, renaming and deleting
// ask through the shared message boxes; a name already in the list is refused with the name-conflict box and the
// entry reopens with what was typed. What a name stands for is left to the hooks, which do nothing here; names are
// compared exactly unless a subclass tests them otherwise. The list is written once over its form base: the modal
// form (cPlayerListForm, below) and the page slider (cPagedPlayerListForm); both are instantiated in the .cpp.
template <class tFormBase>
class cPlayerList : public tFormBase
{
public:
    explicit cPlayerList(std::string name, cGameObject* parent = nullptr);

    // Takes effect once, while no list parent is set: binds the list's buttons and rows and fills them.
    void SetupList(cGameObject* listParent, const std::vector<std::u16string>& names, const std::u16string& current,
                   bool creatingAllowed);
    void SetNameList(const std::vector<std::u16string>& names, const std::u16string& current);
    void RefreshRows();

    const std::vector<std::u16string>& GetNames() const { return m_names; }
    const std::u16string& GetCurrentName() const { return m_current; }
    const std::vector<cGameObject*>& GetRows() const { return m_rows; }

    // --- what the names stand for
    virtual bool IsNameFree(const std::u16string& name) const;
    virtual bool CanRename(const std::u16string& oldName, const std::u16string& newName) const;
    virtual void CollectRows(size_t nameCount);
    virtual void OnNameCreated(const std::u16string&) {}
    virtual void OnNameRenamed(const std::u16string&, const std::u16string&) {}
    virtual void OnNameChosen(const std::u16string&) {}
    virtual void OnNameDeleted(const std::u16string&) {}
    virtual void OnRowFilled(const std::u16string&, cGameObject*) {}

    // --- buttons and dialogs: a button hands itself over, a message box nothing
    void OnRowClicked(cGameObject* row);
    // From a button the entry starts empty; from a refusal it reopens with the text last typed.
    void OpenCreateEntry(cGameObject* sender);
    void OnCreateAccepted(cGameObject*);
    void OnCreateCancelled(cGameObject*);
    // From a button the entry starts with the current name; from a refusal with the text last typed.
    void OpenRenameEntry(cGameObject* sender);
    void OnRenameAccepted(cGameObject*);
    void OnDeleteClicked(cGameObject*);
    void OnDeleteConfirmed(cGameObject*);
    void OnOkClicked(cGameObject*);

protected:
    cGameObject* GetListParent() const { return m_pListParent; }
    std::vector<cGameObject*>& Rows() { return m_rows; }

private:
    void BindListButtons();
    void FillRow(size_t index);
    void ShowNameConflict(void (cPlayerList::*reopen)(cGameObject*));
    std::vector<std::u16string>::iterator FindName(const std::u16string& name);

    cGameObject* m_pListParent = nullptr;
    std::vector<cGameObject*> m_rows;
    cGameObject* m_pRenameButton = nullptr;
    cGameObject* m_pDeleteButton = nullptr;
    bool m_bCreatingAllowed = true;
    cGameObject* m_pCreateButton = nullptr;
    std::vector<std::u16string> m_names;
    std::u16string m_current;
};

extern template class cPlayerList<cModalForm>;

// The list as a modal form (the profile menu's base).
class cPlayerListForm : public cPlayerList<cModalForm>
{
public:
    using cPlayerList::cPlayerList;
};
