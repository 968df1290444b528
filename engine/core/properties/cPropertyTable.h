#pragma once

#include "engine/core/properties/PropertyBinders.h"
#include "engine/core/cCountedRef.h"
#include "engine/core/properties/cPropertyBinder.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Properties by name id: each entry shares a binder, or holds none (made by a lookup that found nothing).
// A property starts absent, may be held as text by a cTextValue (set by text before anything was bound), and
// becomes bound to a variable or accessors; each binding hands the text of the binder before it to the new one,
// so a value read from a file before its owner bound a variable survives the binding. Entries are never removed.
// Not locked: one thread at a time (only the interning of names locks).
class cPropertyTable
{
public:
    using Entry = cCountedRef<cPropertyBinder>;

    // The entry for the id, added empty when new.
    Entry& operator[](int32_t id) { return m_entries[id]; }
    // The entry for the id, or null; adds nothing.
    Entry* Find(int32_t id);

    void BindInt(std::string_view name, int32_t* variable);
    void BindBool(std::string_view name, bool* variable);
    // Getters fill (`void Get(T&)`) or return (`T Get()`) the value; pass nullptr for an absent getter or setter.
    template <class Owner, class Getter, class Setter>
    void BindBoolAccessors(std::string_view name, Owner* target, Getter getter, Setter setter)
    {
        Bind(name, MakeAccessorBinder<cBoolText>(target, getter, setter));
    }
    template <class Owner, class Getter, class Setter>
    void BindTextAccessors(std::string_view name, Owner* target, Getter getter, Setter setter)
    {
        Bind(name, MakeAccessorBinder<cStringText>(target, getter, setter));
    }
    template <class Owner, class Getter, class Setter>
    void BindIntAccessors(std::string_view name, Owner* target, Getter getter, Setter setter)
    {
        Bind(name, MakeAccessorBinder<cIntText>(target, getter, setter));
    }
    // Interns the name and rebinds its entry to `binder` (owned from here on).
    void Bind(std::string_view name, cPropertyBinder* binder);
    // Puts `binder` (owned from here on) into the entry; when the entry held a binder, its text goes to the new one
    // first. The old binder dies when nothing else shares it.
    static void Rebind(Entry& entry, cPropertyBinder* binder);

    // Sets the property's text; an empty entry first gets a cTextValue. SetSlotText is false when the binder refused
    // the text and kept its value (cPropertyBinder::SetText).
    void SetText(std::string_view name, const std::string& text);
    static bool SetSlotText(Entry& entry, const std::string& text);
    // The bound binder's text; with no entry or no binder the text stays as it was (and no entry is added).
    void GetText(std::string_view name, std::string& text);

    size_t GetEntryCount() const { return m_entries.size(); }

private:
    std::map<int32_t, Entry> m_entries;
};
