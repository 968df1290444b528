#include "game/progress/ScriptNumbers.h"

#include "engine/core/script/cScriptCallScope.h"
#include "engine/core/script/cScriptStack.h"

#include <cmath>
#include <string>

namespace {

struct cScriptArgument
{
    std::string function;
    std::string argument;
};

cScriptArgument DescribeArgument(const cScriptStack& stack, int index)
{
    return {ScriptCallOr("script function " + stack.GetName()), "argument " + std::to_string(index)};
}

} // namespace

std::string DescribeScriptCall()
{
    const cScriptCallScope* call = cScriptCallScope::GetInnermost();
    if (!call)
        return {};
    const std::string& script = call->GetScript();
    // A state made without a resource is named in brackets ("(script)"): there is no file to name.
    const std::string file = script.empty() || script.front() == '(' ? "a script" : "script " + script + ".lua";
    return file + ", function " + call->GetFunction();
}

std::string ScriptCallOr(std::string_view elsewhere)
{
    std::string call = DescribeScriptCall();
    return call.empty() ? std::string(elsewhere) : call;
}

std::optional<int32_t> ScriptInt(const cScriptStack& stack, int index, const cIntRange& range,
                                 std::string_view instead)
{
    // Lua numbers are doubles: a fraction goes as a cast would take it, anything past the range is refused before
    // it is narrowed.
    const double number = std::trunc(stack.NumberAt(index));
    const cScriptArgument where = DescribeArgument(stack, index);
    if (!std::isfinite(number) || number < double(range.min) || number > double(range.max))
    {
        AcceptFloat({where.function, where.argument}, number, {double(range.min), double(range.max)}, instead);
        return std::nullopt;
    }
    return int32_t(number);
}

std::optional<float> ScriptFloat(const cScriptStack& stack, int index, const cFloatRange& range,
                                 std::string_view instead)
{
    const double number = stack.NumberAt(index);
    const cScriptArgument where = DescribeArgument(stack, index);
    if (!AcceptFloat({where.function, where.argument}, number, range, instead))
        return std::nullopt;
    return float(number);
}
