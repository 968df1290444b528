/*
 * Routes property reads and writes by id through the table, then the owner's built-in handlers,
 * then a new table entry; the by-name and C-string forms intern the name and forward.
 */
#include "engine/core/properties/cPropertyMap.h"

#include "engine/core/properties/cNameRegistry.h"

bool cPropertyMap::SetProperty(int32_t id, const std::string& text)
{
    // An existing entry wins even when it has no binder; SetSlotText then gives it a cTextValue.
    if (cPropertyTable::Entry* entry = m_table.Find(id))
        return cPropertyTable::SetSlotText(*entry, text);
    using Set = cPropertyOwner::Set;
    const Set builtin = m_pOwner ? m_pOwner->SetBuiltinProperty(id, text) : Set::NotBuiltin;
    if (builtin != Set::NotBuiltin)
        return builtin == Set::Taken;
    // When neither the table nor the owner provides the property, the text is kept in a new entry,
    // so a later binding picks it up.
    return cPropertyTable::SetSlotText(m_table[id], text);
}

void cPropertyMap::GetProperty(int32_t id, std::string& text)
{
    if (cPropertyTable::Entry* entry = m_table.Find(id))
    {
        if (*entry)
            (*entry)->GetText(text);
        return;
    }
    if (m_pOwner && m_pOwner->GetBuiltinProperty(id, text))
        return;
    // Records the id as an empty entry, so later gets return here without asking the owner.
    m_table[id];
}

void cPropertyMap::SetPropertyByName(std::string_view name, const std::string& text)
{
    SetProperty(cNameRegistry::Intern(name), text);
}

void cPropertyMap::SetPropertyText(int32_t id, const char* text)
{
    SetProperty(id, text ? std::string(text) : std::string());
}

void cPropertyMap::SetPropertyByNameText(std::string_view name, const char* text)
{
    SetPropertyText(cNameRegistry::Intern(name), text);
}

void cPropertyMap::GetPropertyByName(std::string_view name, std::string& text)
{
    GetProperty(cNameRegistry::Intern(name), text);
}

std::string cPropertyMap::GetPropertyString(std::string_view name)
{
    std::string text;
    GetPropertyByName(name, text);
    return text;
}
