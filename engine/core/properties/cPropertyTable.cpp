/*
 * Stores property binders by id: Bind interns a name, and Rebind moves the old binder's text into
 * the new one; the text setters create a cTextValue when an entry is empty.
 */
#include "engine/core/properties/cPropertyTable.h"

#include "engine/core/properties/cNameRegistry.h"

cPropertyTable::Entry* cPropertyTable::Find(int32_t id)
{
    const auto found = m_entries.find(id);
    return found == m_entries.end() ? nullptr : &found->second;
}

void cPropertyTable::BindInt(std::string_view name, int32_t* variable)
{
    Bind(name, new cIntBinder(variable));
}

void cPropertyTable::BindBool(std::string_view name, bool* variable)
{
    Bind(name, new cBoolBinder(variable));
}

void cPropertyTable::Bind(std::string_view name, cPropertyBinder* binder)
{
    Rebind((*this)[cNameRegistry::Intern(name)], binder);
}

void cPropertyTable::Rebind(Entry& entry, cPropertyBinder* binder)
{
    // Skipped for an empty entry, for a null binder, or when rebinding the same binder, which
    // would read and then write itself.
    if (entry && binder && entry.Get() != binder)
    {
        std::string text;
        entry->GetText(text);
        binder->SetText(text);
    }
    entry.Reset(binder);
}

void cPropertyTable::SetText(std::string_view name, const std::string& text)
{
    SetSlotText((*this)[cNameRegistry::Intern(name)], text);
}

bool cPropertyTable::SetSlotText(Entry& entry, const std::string& text)
{
    if (!entry)
        entry.Reset(new cTextValue());
    return entry->SetText(text);
}

void cPropertyTable::GetText(std::string_view name, std::string& text)
{
    Entry* entry = Find(cNameRegistry::Intern(name));
    // Find keeps the lookup from adding an entry, unlike operator[].
    if (entry && *entry)
        (*entry)->GetText(text);
}
