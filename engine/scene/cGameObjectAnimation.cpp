// The model-animation operations of cGameObject over its subtree: each visits the object, then its children in
// list order, and acts on every visited drawable (an object without one is skipped but its children are not).

#include "engine/scene/cDrawable.h"
#include "engine/scene/cGameObject.h"

#include <algorithm>

namespace {

// Which children a subtree operation follows.
enum class eChildren
{
    All,
    // Only children whose own visible byte is set, and their subtrees on the same rule.
    Visible,
};

// Depth-first and pre-order: the object's own drawable is acted on before any child's. Visibility
// is not checked here, so hidden children and their subtrees are acted on too.
template <class Action>
void ForEachDrawable(const cGameObject& object, const Action& action)
{
    if (cDrawable* drawable = object.GetDrawable())
        action(*drawable);
    for (const cGameObject* child : object.GetChildren())
        ForEachDrawable(*child, action);
}

// Stops at the first drawable that passes. The Visible rule filters children only: the starting
// object's drawable is tested even if its own visible byte is clear. A hidden child is skipped
// with its whole subtree, even where the subtree has visible descendants.
template <class Test>
bool AnyDrawable(const cGameObject& object, eChildren children, const Test& test)
{
    if (cDrawable* drawable = object.GetDrawable(); drawable && test(*drawable))
        return true;
    for (const cGameObject* child : object.GetChildren())
        if ((children == eChildren::All || child->IsVisible()) && AnyDrawable(*child, children, test))
            return true;
    return false;
}

// Starts from 0, so an empty subtree, or one where every value is 0 or below, gives 0; a negative
// value never wins.
template <class Value>
float MaxOverDrawables(const cGameObject& object, const Value& value)
{
    float result = 0.0f;
    ForEachDrawable(object, [&](cDrawable& drawable) { result = std::max(result, value(drawable)); });
    return result;
}

} // namespace

std::string cGameObject::GetAnimationName() const
{
    // Reads only this object's own drawable, not its children's; with no drawable the result is an
    // empty string.
    return m_pDrawable ? m_pDrawable->GetAnimationName() : std::string();
}

bool cGameObject::IsAnimationPlaying(const std::string& name) const
{
    // Searches visible children only, through AnyDrawable's Visible rule.
    return AnyDrawable(*this, eChildren::Visible, [&](cDrawable& d) { return d.IsAnimationPlayingByName(name); });
}

bool cGameObject::IsAnyAnimationPlaying() const
{
    return AnyDrawable(*this, eChildren::Visible, [](cDrawable& d) { return d.IsAnimationPlaying(); });
}

float cGameObject::GetAnimationLength() const
{
    // A drawable counts only while it is playing. For example, playing children of lengths 2.0 and
    // 3.5 and a stopped child of length 9 give 3.5.
    return MaxOverDrawables(*this, [](cDrawable& d) { return d.IsAnimationPlaying() ? d.GetAnimationLength() : 0.0f; });
}

float cGameObject::GetAnimationLengthByName(const std::string& name) const
{
    // Tests for the current animation rather than for playing, so a stopped drawable whose current
    // animation is `name` still adds its length.
    return MaxOverDrawables(*this,
                            [&](cDrawable& d) { return d.IsCurrentAnimation(name) ? d.GetAnimationLength() : 0.0f; });
}

float cGameObject::GetAnimationTime() const
{
    return MaxOverDrawables(*this, [](cDrawable& d) { return d.IsAnimationPlaying() ? d.GetAnimationTime() : 0.0f; });
}

float cGameObject::GetAnimationTimeByName(const std::string& name) const
{
    return MaxOverDrawables(*this,
                            [&](cDrawable& d) { return d.IsCurrentAnimation(name) ? d.GetAnimationTime() : 0.0f; });
}

float cGameObject::GetAnimationProgress(const std::string& name) const
{
    // Length and time are separate maxima, so they can come from different drawables. Example:
    // length 4 and time 1 give 0.25. When no drawable has `name` as its current animation, the
    // length is 0 and the result is 0, with no division.
    const float length = GetAnimationLengthByName(name);
    return length > 0.0f ? GetAnimationTimeByName(name) / length : 0.0f;
}

void cGameObject::PlayAnimation(const std::string& name)
{
    // Reaches every drawable in the subtree, hidden ones included, whatever animation each is
    // showing now.
    ForEachDrawable(*this, [&](cDrawable& d) { d.PlayAnimation(name); });
}

void cGameObject::PlayAnimationLoop(const std::string& name, bool loop)
{
    ForEachDrawable(*this, [&](cDrawable& d) { d.PlayAnimationLoop(name, loop); });
}

void cGameObject::SetAnimationSpeed(const std::string& name, float speed)
{
    ForEachDrawable(*this, [&](cDrawable& d) { d.SetAnimationSpeed(name, speed); });
}

void cGameObject::ResumeAnimation()
{
    ForEachDrawable(*this, [](cDrawable& d) { d.ResumeAnimation(); });
}

void cGameObject::StopAnimation()
{
    ForEachDrawable(*this, [](cDrawable& d) { d.StopAnimation(); });
}

void cGameObject::ResumeAnimationByName(const std::string& name)
{
    ForEachDrawable(*this, [&](cDrawable& d) {
        // Only drawables whose current animation is `name` are resumed; the others are left as
        // they are.
        if (d.IsCurrentAnimation(name))
            d.ResumeAnimation();
    });
}

void cGameObject::StopAnimationByName(const std::string& name)
{
    ForEachDrawable(*this, [&](cDrawable& d) {
        if (d.IsCurrentAnimation(name))
            d.StopAnimation();
    });
}

void cGameObject::SetAnimationTimeNormalized(float fraction)
{
    // The fraction is handed to every drawable unchanged; nothing here clamps it.
    ForEachDrawable(*this, [&](cDrawable& d) { d.SetAnimationTimeNormalized(fraction); });
}

void cGameObject::SetAnimationTimeNormalizedByName(const std::string& name, float fraction)
{
    ForEachDrawable(*this, [&](cDrawable& d) {
        if (d.IsCurrentAnimation(name))
            d.SetAnimationTimeNormalized(fraction);
    });
}
