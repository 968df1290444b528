#pragma once

#include "engine/core/cCountedRef.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// A callback object: a target and a method, invoked with one pointer-sized argument whose meaning is fixed by the
// place that holds the callback (the firing object, a script stack, an active flag, ...).
class cFunctor
{
public:
    virtual ~cFunctor() = default;
    // The object the callback is bound to; for a free function the function itself.
    virtual uintptr_t GetTarget() const = 0;
    // The member function that will be called; 0 for a free function.
    virtual uintptr_t GetMethod() const = 0;
    virtual int32_t Invoke(uintptr_t argument) = 0;
};

using cFunctorRef = cCountedRef<cFunctor>;

namespace functor_detail {

// The argument arrives as a pointer-sized value; pointers are passed through, numbers and flags converted.
template <class Arg>
Arg FromArgument(uintptr_t argument)
{
    if constexpr (std::is_pointer_v<Arg>)
        return reinterpret_cast<Arg>(argument);
    else
        return static_cast<Arg>(argument);
}

// A member-function pointer can be wider than a pointer (it carries the this adjustment for classes with several
// bases). Its first word is the function (or its table slot) without the adjustment, which is what identifies it.
template <class M>
uintptr_t MethodWord(const M& method)
{
    static_assert(sizeof(M) >= sizeof(uintptr_t));
    uintptr_t word = 0;
    std::memcpy(&word, &method, sizeof(word));
    return word;
}

} // namespace functor_detail

// Calls a member function of a target object. Member-function pointers here already carry their this adjustment,
// so this one template also serves target classes with several bases.
template <class T, class R, class Arg>
class cMemberFunctor : public cFunctor
{
public:
    using Method = R (T::*)(Arg);

    cMemberFunctor(T* target, Method method) : m_method(method), m_pTarget(target) {}

    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(m_pTarget); }
    uintptr_t GetMethod() const override { return functor_detail::MethodWord(m_method); }
    int32_t Invoke(uintptr_t argument) override
    {
        const Arg value = functor_detail::FromArgument<Arg>(argument);
        if constexpr (std::is_void_v<R>)
        {
            (m_pTarget->*m_method)(value);
            return 0;
        }
        else
        {
            return static_cast<int32_t>((m_pTarget->*m_method)(value));
        }
    }

private:
    Method m_method;
    T* m_pTarget;
};

// Calls a free function.
template <class R, class Arg>
class cFunctionFunctor : public cFunctor
{
public:
    using Function = R (*)(Arg);

    explicit cFunctionFunctor(Function function) : m_function(function) {}

    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(m_function); }
    uintptr_t GetMethod() const override { return 0; }
    int32_t Invoke(uintptr_t argument) override
    {
        const Arg value = functor_detail::FromArgument<Arg>(argument);
        if constexpr (std::is_void_v<R>)
        {
            m_function(value);
            return 0;
        }
        else
        {
            return static_cast<int32_t>(m_function(value));
        }
    }

private:
    Function m_function;
};

// A new functor is wrapped in its counted reference at once.
template <class T, class R, class Arg>
cFunctorRef MakeFunctor(T* target, R (T::*method)(Arg))
{
    return cFunctorRef(new cMemberFunctor<T, R, Arg>(target, method));
}

template <class R, class Arg>
cFunctorRef MakeFunctor(R (*function)(Arg))
{
    return cFunctorRef(new cFunctionFunctor<R, Arg>(function));
}

// Two handles are the same binding when both are empty, or both hold functors with the same target and method.
inline bool IsSameBinding(const cFunctorRef& a, const cFunctorRef& b)
{
    if (!a || !b)
        return !a && !b;
    return a->GetTarget() == b->GetTarget() && a->GetMethod() == b->GetMethod();
}

// Calls a held callback; an empty handle calls nothing and gives 0. The copy taken here keeps the callback alive
// while it runs, even when it releases the handle it was called through.
inline int32_t InvokeFunctor(cFunctorRef held, uintptr_t argument)
{
    return held ? held->Invoke(argument) : 0;
}
