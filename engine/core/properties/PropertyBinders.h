#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/properties/PropertyText.h"
#include "engine/core/text/StringEncoding.h"
#include "engine/core/properties/cPropertyBinder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// Text forms of the value kinds, each a Type with a Read (text into a value) and a Write (value into text).
// kTyped is false for texts: their binders ignore SetValue and GetValue. Read is false, and keeps the value, when it
// refuses the text as no value of its kind.
// An int takes only a whole number within 32 bits (ReadWholeNumber): any other text ("", "nan", "12abc", "0x10",
// "0.7", a number past 32 bits) is refused rather than read as the number it starts with, or 0.
struct cIntText
{
    using Type = int32_t;
    static constexpr bool kTyped = true;
    static bool Read(const std::string& text, Type& value)
    {
        const std::optional<int64_t> read = ReadWholeNumber(text);
        if (!read || *read < INT32_MIN || *read > INT32_MAX)
            return false;
        value = static_cast<int32_t>(*read);
        return true;
    }
    static void Write(const Type& value, std::string& text) { text = IntToString(value); }
};

struct cBoolText
{
    using Type = bool;
    static constexpr bool kTyped = true;
    static bool Read(const std::string& text, Type& value)
    {
        value = StringToBool(text);
        return true;
    }
    static void Write(const Type& value, std::string& text) { text = BoolToString(value); }
};

struct cFloatText
{
    using Type = float;
    static constexpr bool kTyped = true;
    static bool Read(const std::string& text, Type& value)
    {
        value = TextToFloat(text);
        return true;
    }
    static void Write(const Type& value, std::string& text) { text = FloatToString(value); }
};

// Colours and other bit patterns; a text without hexadecimal digits keeps the value.
struct cHexText
{
    using Type = uint32_t;
    static constexpr bool kTyped = true;
    static bool Read(const std::string& text, Type& value)
    {
        TextToHex(text, value);
        return true;
    }
    static void Write(const Type& value, std::string& text) { text = HexToString(value); }
};

struct cStringText
{
    using Type = std::string;
    static constexpr bool kTyped = false;
    static bool Read(const std::string& text, Type& value)
    {
        value = text;
        return true;
    }
    static void Write(const Type& value, std::string& text) { text = value; }
};

// UTF-8 text on the property side, UTF-16 in the value.
struct cWideText
{
    using Type = std::u16string;
    static constexpr bool kTyped = true;
    static bool Read(const std::string& text, Type& value)
    {
        value = ToWide(text);
        return true;
    }
    static void Write(const Type& value, std::string& text) { text = ToUtf8(value); }
};

// "%f %f %f"; numbers the text does not provide become 0.
struct cVector3Text
{
    using Type = cVector3;
    static constexpr bool kTyped = true;
    static bool Read(const std::string& text, Type& value)
    {
        float v[3];
        TextToFloat3(text, v);
        value = cVector3(v[0], v[1], v[2]);
        return true;
    }
    static void Write(const Type& value, std::string& text)
    {
        const float v[3] = {value.x, value.y, value.z};
        text = Float3ToString(v);
    }
};

// Twelve floats: the first three columns of the four rows. Elements the text does not provide keep their
// value; the fourth column becomes 0, 0, 0, 1.
struct cMatrixText
{
    using Type = cMatrix;
    static constexpr bool kTyped = true;
    static bool Read(const std::string& text, Type& value)
    {
        float flat[16];
        Flatten(value, flat);
        TextToMatrix(text, flat);
        for (int i = 0; i < 16; ++i)
            value.m[i / 4][i % 4] = flat[i];
        return true;
    }
    static void Write(const Type& value, std::string& text)
    {
        float flat[16];
        Flatten(value, flat);
        text = MatrixToString(flat);
    }

private:
    static void Flatten(const Type& value, float flat[16])
    {
        for (int i = 0; i < 16; ++i)
            flat[i] = value.m[i / 4][i % 4];
    }
};

// A binder over a variable that belongs to the owner and must outlive the binding.
template <class Form>
class cVariableBinder final : public cPropertyBinder
{
public:
    using Type = typename Form::Type;

    explicit cVariableBinder(Type* variable)
        : m_pVariable(variable)
    {
    }

    void SetValue(const void* value) override
    {
        if constexpr (Form::kTyped)
            *m_pVariable = *static_cast<const Type*>(value);
    }
    bool SetText(const std::string& text) override { return Form::Read(text, *m_pVariable); }
    void GetValue(void* value) override
    {
        if constexpr (Form::kTyped)
            *static_cast<Type*>(value) = *m_pVariable;
    }
    void GetText(std::string& text) override { Form::Write(*m_pVariable, text); }

private:
    Type* m_pVariable;
};

using cIntBinder = cVariableBinder<cIntText>;
using cBoolBinder = cVariableBinder<cBoolText>;
using cFloatBinder = cVariableBinder<cFloatText>;
using cHexBinder = cVariableBinder<cHexText>;
using cStringBinder = cVariableBinder<cStringText>;
using cVector3Binder = cVariableBinder<cVector3Text>;
using cMatrixBinder = cVariableBinder<cMatrixText>;

// The binder made for a property set by text while nothing is bound to it: it owns the text.
class cTextValue final : public cPropertyBinder
{
public:
    cTextValue() = default;
    explicit cTextValue(std::string text)
        : m_text(std::move(text))
    {
    }

    void SetValue(const void*) override {}
    bool SetText(const std::string& text) override
    {
        m_text = text;
        return true;
    }
    void GetValue(void*) override {}
    void GetText(std::string& text) override { text = m_text; }

private:
    std::string m_text;
};

// A binder over a getter and a setter of an owner object; either may be absent, and then that direction does
// nothing (a read leaves the caller's text untouched). A text the form refuses never reaches the setter.
template <class Form>
class cAccessorBinder final : public cPropertyBinder
{
public:
    using Type = typename Form::Type;
    using Getter = std::function<void(Type&)>;
    using Setter = std::function<void(const Type&)>;

    cAccessorBinder(Getter getter, Setter setter)
        : m_getter(std::move(getter))
        , m_setter(std::move(setter))
    {
    }

    void SetValue(const void* value) override
    {
        if constexpr (Form::kTyped)
            if (m_setter)
                m_setter(*static_cast<const Type*>(value));
    }
    bool SetText(const std::string& text) override
    {
        if (!m_setter)
            return true;
        Type value{};
        if (!Form::Read(text, value))
            return false;
        m_setter(value);
        return true;
    }
    void GetValue(void* value) override
    {
        if constexpr (Form::kTyped)
            if (m_getter)
                m_getter(*static_cast<Type*>(value));
    }
    void GetText(std::string& text) override
    {
        if (!m_getter)
            return;
        Type value{};
        m_getter(value);
        Form::Write(value, text);
    }

private:
    Getter m_getter;
    Setter m_setter;
};

using cIntAccessorBinder = cAccessorBinder<cIntText>;
using cBoolAccessorBinder = cAccessorBinder<cBoolText>;
using cFloatAccessorBinder = cAccessorBinder<cFloatText>;
using cTextAccessorBinder = cAccessorBinder<cStringText>;
using cWideTextAccessorBinder = cAccessorBinder<cWideText>;
using cVector3AccessorBinder = cAccessorBinder<cVector3Text>;

namespace PropertyBinding {

template <class F>
bool IsSet(const F& function)
{
    if constexpr (std::is_null_pointer_v<F>)
        return false;
    else if constexpr (std::is_pointer_v<F> || std::is_member_function_pointer_v<F>)
        return function != nullptr;
    else
        return true;
}

} // namespace PropertyBinding

// Makes an accessor binder from member functions of `target`. A getter may fill a value (`void Get(T&)`) or
// return it (`T Get()`); a setter takes the value. Pass nullptr for an absent one.
template <class Form, class Owner, class GetterFn, class SetterFn>
cAccessorBinder<Form>* MakeAccessorBinder(Owner* target, GetterFn getter, SetterFn setter)
{
    using Type = typename Form::Type;
    typename cAccessorBinder<Form>::Getter get;
    typename cAccessorBinder<Form>::Setter set;
    if constexpr (!std::is_null_pointer_v<GetterFn>)
    {
        if (PropertyBinding::IsSet(getter))
            get = [target, getter](Type& value) {
                if constexpr (std::is_invocable_v<GetterFn, Owner*, Type&>)
                    std::invoke(getter, target, value);
                else
                    value = std::invoke(getter, target);
            };
    }
    if constexpr (!std::is_null_pointer_v<SetterFn>)
    {
        if (PropertyBinding::IsSet(setter))
            set = [target, setter](const Type& value) { std::invoke(setter, target, value); };
    }
    return new cAccessorBinder<Form>(std::move(get), std::move(set));
}
