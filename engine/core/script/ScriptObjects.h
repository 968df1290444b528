#pragma once

#include "engine/core/script/cScriptInterface.h"
#include "engine/core/script/cScriptObjectRegistry.h"
#include "engine/core/script/cScriptStack.h"

// Objects travel to and from scripts as their registry handles (numbers), never as addresses.

// The object of class T named by argument `index`; null when the argument names no live object of that class.
template <class T>
T* GetScriptObject(const cScriptStack& stack, int index)
{
    int32_t handle = 0;
    stack.GetInt(index, handle);
    return cScriptObjectRegistry::GetInstance()->Find<T>(handle);
}

// Pushes the object's handle (registering it), or 0 for null.
template <class T>
void PushScriptObject(cScriptStack& stack, T* object)
{
    stack.PushInt(cScriptObjectRegistry::GetInstance()->Register(object));
}

// Queues the object's handle (registering it), or 0 for null, as the next call's argument.
template <class T>
void AddScriptObjectArg(cScriptInterface& scriptInterface, T* object)
{
    scriptInterface.AddIntArg(cScriptObjectRegistry::GetInstance()->Register(object));
}
