/*
 * Turns an <effect> XML element into a cEmitterEffect by walking its <emitter> children and,
 * inside each, its <affector> children, creating every affector through the affector registry and
 * filling its key curve. An anonymous cDescriptionReader does the walk and holds one
 * cDescriptionChecker that collects the failures. The loops over elements stop once Ok() turns
 * false. An emitter whose affector failed is still finalized and appended before the outer loop
 * stops, so on failure the effect is partial. ReadEmitterDescription builds a fresh reader for
 * each call.
 */
#include "tools/emitter_writer/EmitterDescriptionXml.h"

#include "engine/core/xml/cXmlNode.h"
#include "engine/particles/AffectorTypes.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cColorAffector.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/particles/cScalarAffector.h"
#include "engine/particles/cVectorAffector.h"
#include "tools/common/cDescriptionChecker.h"

#include <cstdlib>
#include <vector>

namespace
{
// A name's position here is the number Lookup hands to CreateAffector as the parameter, so a name
// and its number mean the same parameter only while this order follows the numbering in
// AffectorTypes.h.
constexpr const char* kParameterNames[kAffectorParameterCount] = {
    "PositionOffset",  "Velocity",        "Acceleration",    "Angle",         "AngularVelocity", "AngularAcceleration",
    "AccelerationFactor", "Size",         "Color",           "EmissionRate",  "Lifetime",        "PositionOffsetX",
    "PositionOffsetY", "PositionOffsetZ", "VelocityX",       "VelocityY",     "VelocityZ",       "AccelerationX",
    "AccelerationY",   "AccelerationZ",   "SpawnBoxExtent"};
// Positions are kind numbers in the same way; the three ParticleLife kinds sit at 6 to 8, which
// the header names as the particle-level ones.
constexpr const char* kKindNames[kAffectorKindCount] = {
    "EmitterTime", "EmitterTimeStoredBlend", "EmitterTimeFreshBlend", "KeyCrossed",         "KeyCrossedStoredBlend",
    "KeyCrossedFreshBlend", "ParticleLife", "ParticleLifeStoredBlend", "ParticleLifeFreshBlend"};

class cDescriptionReader
{
public:
    // The error string and the file go straight to the checker, which reports every failure of
    // this reader.
    cDescriptionReader(std::string* error, const cDescriptionFile* file) : m_check(error, file, "parameter") {}

    // A missing name or texture becomes an empty string and a missing loop becomes false. The
    // count checks run on the already filled effect, so one emitter too many is read in full
    // before the effect fails.
    bool Read(const cXmlNode& root, cEmitterEffect& effect)
    {
        effect.SetName(cXmlNode::GetAttributeString(&root, "name", ""));
        effect.SetTextureName(cXmlNode::GetAttributeString(&root, "texture", ""));
        effect.SetLooping(Flag(root, "loop"));
        // Ends at the first failure, whether it comes from a non-emitter child or from an affector
        // of the previous emitter.
        for (const cXmlNode* e = root.firstChild; e && m_check.Ok(); e = e->next)
        {
            if (e->name != "emitter")
            {
                m_check.Fail(*e, "is not an emitter");
                break;
            }
            // Each emitter gets a fresh description, which is finalized and appended even when one
            // of its affectors failed.
            auto description = std::make_unique<cEmitterDesc>();
            for (const cXmlNode* a = e->firstChild; a && m_check.Ok(); a = a->next)
                ReadAffector(*a, *description);
            description->Finalize();
            effect.GetDescriptions().push_back(std::move(description));
        }
        // Tested only after a clean walk, so an earlier reason is not followed by a second one.
        if (m_check.Ok() && effect.GetDescriptions().empty())
            m_check.Fail(root, "has no emitter, so it would show nothing");
        if (m_check.Ok() && effect.GetDescriptions().size() > cEmitterEffect::kMaxDescriptions)
            m_check.Fail(root, "has more emitters than the engine reads (at most " +
                                   std::to_string(cEmitterEffect::kMaxDescriptions) + ")");
        return m_check.Ok();
    }

private:
    // "0" or "1"; missing is 0.
    bool Flag(const cXmlNode& e, const char* attribute)
    {
        const cXmlNode* a = e.FindAttribute(attribute);
        // Whole bounds a present value to 0..1 and fails the check otherwise; only a result of 1
        // gives true.
        return a && m_check.Whole(*a, a->value, 0, 1) == 1;
    }

    // A name of the table or a number below its size; -1 after Fail.
    int32_t Lookup(const cXmlNode& e, const char* attribute, const char* const* names, int32_t count)
    {
        // Names are tried before numbers. A missing attribute becomes the empty string, which
        // matches no name and is then rejected by the empty test.
        const std::string text = cXmlNode::GetAttributeString(&e, attribute, "");
        for (int32_t i = 0; i < count; ++i)
            if (text == names[i])
                return i;
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        // The whole text must be a decimal number: "3x" leaves *end on 'x' and fails, "-1" fails
        // the lower bound, and count itself fails, so the highest accepted number is count - 1.
        if (!text.empty() && !*end && number >= 0 && number < count)
            return int32_t(number);
        m_check.Fail(e, std::string("has an unknown ") + attribute + " \"" + text + "\"");
        return -1;
    }

    void ReadAffector(const cXmlNode& e, cEmitterDesc& description)
    {
        if (e.name != "affector")
            return m_check.Fail(e, "is not an affector");
        // Parameter, kind and the flag are all read before the single Ok() test, so the registry
        // is only asked for an affector once both numbers are in range.
        const int32_t parameter = Lookup(e, "parameter", kParameterNames, kAffectorParameterCount);
        const int32_t kind = Lookup(e, "kind", kKindNames, kAffectorKindCount);
        const bool alternative = Flag(e, "alternative");
        if (!m_check.Ok())
            return;
        auto affector = cAffectorRegistry::GetInstance()->CreateAffector(kind, parameter, alternative);
        const cXmlNode* keys = e.FindAttribute("keys");
        // A missing keys attribute gives an empty list, which SetKeys rejects, so every affector
        // needs keys.
        const std::vector<float> numbers = keys ? m_check.Floats(*keys, keys->value) : std::vector<float>();
        if (!m_check.Ok() || !SetKeys(e, *affector, numbers))
            return;
        // Only the kind decides the list, and within each list affectors keep their document
        // order.
        auto& list = IsParticleLevelKind(AffectorKind(kind)) ? description.GetParticleAffectors()
                                                             : description.GetEmitterAffectors();
        list.push_back(std::move(affector));
    }

    // Splits the numbers into keys of the affector's family.
    bool SetKeys(const cXmlNode& e, cParticleAffector& affector, const std::vector<float>& n)
    {
        const eAffectorFamily family = FamilyOfParameter(affector.GetParameter());
        // Each key is one time followed by its value: 2 numbers for a scalar, 4 for a vector (x y
        // z) and 5 for colour (r g b a). For example, keys "0 40 4 40" are two keys of a scalar
        // but a single key of a vector.
        const size_t width = family == eAffectorFamily::Scalar ? 2 : family == eAffectorFamily::Vector ? 4 : 5;
        // An empty list fails here, and so does a leftover: 7 numbers for a scalar leave 1 over.
        if (n.empty() || n.size() % width != 0)
        {
            m_check.Fail(e, "needs keys of " + std::to_string(width) + " numbers each");
            return false;
        }
        // Blend kinds need an even number of keys: 8 scalar numbers are 4 keys and pass, while 6
        // numbers are 3 keys and fail.
        if (IsPairKind(affector.GetKind()) && (n.size() / width) % 2 != 0)
        {
            m_check.Fail(e, "is of a blend kind, whose keys come in pairs (lower, upper)");
            return false;
        }
        // Ranges are checked before any curve is built, so a rejected affector never receives a
        // curve.
        if (!KeysInRange(e, n, width, family == eAffectorFamily::Colour))
            return false;
        if (auto* scalar = dynamic_cast<cScalarAffector*>(&affector))
        {
            cScalarCurve curve;
            for (size_t i = 0; i < n.size(); i += width)
                curve.push_back({n[i], n[i + 1]});
            scalar->SetCurve(curve);
        }
        else if (auto* vector = dynamic_cast<cVectorAffector*>(&affector))
        {
            cVectorCurve curve;
            for (size_t i = 0; i < n.size(); i += width)
                curve.push_back({n[i], {n[i + 1], n[i + 2], n[i + 3]}});
            vector->SetCurve(curve);
        }
        else if (auto* colour = dynamic_cast<cColorAffector*>(&affector))
        {
            cColorCurve curve;
            for (size_t i = 0; i < n.size(); i += width)
                curve.push_back({{n[i + 1], n[i + 2], n[i + 3], n[i + 4]}, n[i]});
            colour->SetCurve(curve);
        }
        return true;
    }

    // Key times run forward from 0; colour channels lie from 0 to 1.
    bool KeysInRange(const cXmlNode& e, const std::vector<float>& n, size_t width, bool colour)
    {
        for (size_t i = 0; i < n.size(); ++i)
        {
            // The position within a key picks the range: with width 5, indices 0 and 5 are times,
            // and 1 to 4 and 6 to 9 are channels.
            const bool time = i % width == 0;
            const cNumberRange range = time ? kNotNegative : colour ? kUnitRange : kAnyFinite;
            if (n[i] < range.low || n[i] > range.high)
            {
                m_check.Fail(e, "has a key " + std::string(time ? "time" : "value") + " of " +
                                    cDescriptionChecker::NumberText(n[i]) + " where one " +
                                    cDescriptionChecker::RangeText(range.low, range.high) + " belongs");
                return false;
            }
        }
        return true;
    }

    cDescriptionChecker m_check;
};
} // namespace

// A temporary reader for each call, so no failure state carries over from one description to the
// next.
bool ReadEmitterDescription(const cXmlNode& effectElement, cEmitterEffect& effect, std::string* error,
                            const cDescriptionFile* file)
{
    return cDescriptionReader(error, file).Read(effectElement, effect);
}
