#pragma once

#include "engine/core/properties/cPropertyTable.h"

#include <cstdint>
#include <string>
#include <string_view>

// What answers for the properties a map's table does not hold: the built-in properties of a scene object.
class cPropertyOwner
{
public:
    // What a built-in handler did with a text: not its property, took it, or refused it as no value of the
    // property's kind (and kept the value).
    enum class Set
    {
        NotBuiltin,
        Taken,
        Refused,
    };

    virtual ~cPropertyOwner() = default;
    virtual Set SetBuiltinProperty(int32_t id, const std::string& text) = 0;
    virtual bool GetBuiltinProperty(int32_t id, std::string& text) = 0;
};

// The named properties of one object. A property is served by, in this order: an entry of the table (even one
// without a binder), the owner's built-in handlers, else a new entry that keeps the text.
class cPropertyMap
{
public:
    explicit cPropertyMap(cPropertyOwner* owner = nullptr)
        : m_pOwner(owner)
    {
    }

    // False when the binder or built-in handler refused the text as no value of the property's kind (an int
    // property given "nan"); the property then keeps its value.
    bool SetProperty(int32_t id, const std::string& text);
    // Leaves `text` as it was when nothing provides the property (and then adds an empty entry).
    void GetProperty(int32_t id, std::string& text);

    void SetPropertyByName(std::string_view name, const std::string& text);
    // A null text sets the empty text.
    void SetPropertyText(int32_t id, const char* text);
    void SetPropertyByNameText(std::string_view name, const char* text);
    void GetPropertyByName(std::string_view name, std::string& text);
    // The property as text; "" when nothing provides it.
    std::string GetPropertyString(std::string_view name);

    void BindFloat(std::string_view name, float* variable) { m_table.Bind(name, new cFloatBinder(variable)); }
    void BindBool(std::string_view name, bool* variable) { m_table.BindBool(name, variable); }
    void BindString(std::string_view name, std::string* variable) { m_table.Bind(name, new cStringBinder(variable)); }
    // An accessor binder of the value kind `Form` (cIntText, cFloatText, cBoolText, cStringText, cWideText,
    // cVector3Text) over member functions of `target`; nullptr for an absent getter or setter.
    template <class Form, class Owner, class Getter, class Setter>
    void AddBinder(std::string_view name, Owner* target, Getter getter, Setter setter)
    {
        m_table.Bind(name, MakeAccessorBinder<Form>(target, getter, setter));
    }

    cPropertyTable& GetTable() { return m_table; }

private:
    cPropertyOwner* m_pOwner;
    cPropertyTable m_table;
};
