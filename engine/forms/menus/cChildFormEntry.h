#pragma once

#include "engine/core/cFunctor.h"

#include <string>

class cGameForm;
class cGameObject;

// One form a menu opens (options, profile menu, save slots): made once under a name, queued under its parent,
// and forgotten when something else deletes it. Going away with the menu, it deletes the form it still has: a
// form in the tree at its parent's next update, a detached one at once.
class cChildFormEntry
{
public:
    using tMaker = cGameForm* (*)(const std::string& name);

    cChildFormEntry(std::string name, cGameObject* parent);
    ~cChildFormEntry();
    cChildFormEntry(const cChildFormEntry&) = delete;
    cChildFormEntry& operator=(const cChildFormEntry&) = delete;

    // Makes the form unless there is one; a parent given at construction adopts it at the next scene update.
    void Create(tMaker make);
    cGameForm* GetForm() const { return m_pForm; }
    const std::string& GetName() const { return m_name; }
    // Moves the form to the end of its parent's children (drawn and asked last) and shows it; false without one.
    bool BringUpAndShow();

private:
    void Attach(cGameForm* form);
    void OnFormDeleted(cGameObject*);

    bool m_bCreating = false;
    bool m_bDeleteWhenClosed = false;
    cFunctorRef m_onFormDeleted;
    cGameForm* m_pForm = nullptr;
    cGameObject* m_pParent;
    std::string m_name;
};
