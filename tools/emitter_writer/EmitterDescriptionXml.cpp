#include "tools/emitter_writer/EmitterDescriptionXml.h"

#include "engine/core/xml/cXmlNode.h"
#include "engine/particles/AffectorTypes.h"
#include "engine/particles/cAffectorRegistry.h"
#include "engine/particles/cColorAffector.h"
#include "engine/particles/cEmitterDesc.h"
#include "engine/particles/cEmitterEffect.h"
#include "engine/particles/cScalarAffector.h"
#include "engine/particles/cVectorAffector.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace
{
constexpr const char* kParameterNames[kAffectorParameterCount] = {
    "PositionOffset",  "Velocity",        "Acceleration",    "Angle",         "AngularVelocity", "AngularAcceleration",
    "AccelerationFactor", "Size",         "Color",           "EmissionRate",  "Lifetime",        "PositionOffsetX",
    "PositionOffsetY", "PositionOffsetZ", "VelocityX",       "VelocityY",     "VelocityZ",       "AccelerationX",
    "AccelerationY",   "AccelerationZ",   "SpawnBoxExtent"};
constexpr const char* kKindNames[kAffectorKindCount] = {
    "EmitterTime", "EmitterTimeStoredBlend", "EmitterTimeFreshBlend", "KeyCrossed",         "KeyCrossedStoredBlend",
    "KeyCrossedFreshBlend", "ParticleLife", "ParticleLifeStoredBlend", "ParticleLifeFreshBlend"};

class cDescriptionReader
{
public:
    explicit cDescriptionReader(std::string* error) : m_error(error) {}

    bool Read(const cXmlNode& root, cEmitterEffect& effect)
    {
        effect.SetName(cXmlNode::GetAttributeString(&root, "name", ""));
        effect.SetTextureName(cXmlNode::GetAttributeString(&root, "texture", ""));
        effect.SetLooping(cXmlNode::GetAttributeString(&root, "loop", "0") == "1");
        for (const cXmlNode* e = root.firstChild; e && m_ok; e = e->next)
        {
            if (e->name != "emitter")
            {
                Fail(*e, "is not an emitter");
                break;
            }
            auto description = std::make_unique<cEmitterDesc>();
            for (const cXmlNode* a = e->firstChild; a && m_ok; a = a->next)
                ReadAffector(*a, *description);
            description->Finalize();
            effect.GetDescriptions().push_back(std::move(description));
        }
        if (m_ok && effect.GetDescriptions().size() > cEmitterEffect::kMaxDescriptions)
            Fail(root, "has more emitters than the engine reads");
        return m_ok;
    }

private:
    void Fail(const cXmlNode& e, const std::string& what)
    {
        if (m_ok && m_error)
            *m_error = "<" + e.name + " parameter=\"" + cXmlNode::GetAttributeString(&e, "parameter", "") + "\"> " +
                       what;
        m_ok = false;
    }

    // A name of the table or a number below its size; -1 after Fail.
    int32_t Lookup(const cXmlNode& e, const char* attribute, const char* const* names, int32_t count)
    {
        const std::string text = cXmlNode::GetAttributeString(&e, attribute, "");
        for (int32_t i = 0; i < count; ++i)
            if (text == names[i])
                return i;
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        if (!text.empty() && !*end && number >= 0 && number < count)
            return int32_t(number);
        Fail(e, std::string("has an unknown ") + attribute + " \"" + text + "\"");
        return -1;
    }

    std::vector<float> Numbers(const cXmlNode& e, const std::string& text)
    {
        std::istringstream in(text);
        std::vector<float> numbers;
        for (std::string token; in >> token;)
        {
            char* end = nullptr;
            numbers.push_back(std::strtof(token.c_str(), &end));
            if (*end)
                Fail(e, "has \"" + token + "\" where a number belongs");
        }
        return numbers;
    }

    void ReadAffector(const cXmlNode& e, cEmitterDesc& description)
    {
        if (e.name != "affector")
            return Fail(e, "is not an affector");
        const int32_t parameter = Lookup(e, "parameter", kParameterNames, kAffectorParameterCount);
        const int32_t kind = Lookup(e, "kind", kKindNames, kAffectorKindCount);
        if (!m_ok)
            return;
        const bool alternative = cXmlNode::GetAttributeString(&e, "alternative", "0") == "1";
        auto affector = cAffectorRegistry::GetInstance()->CreateAffector(kind, parameter, alternative);
        const std::vector<float> numbers = Numbers(e, cXmlNode::GetAttributeString(&e, "keys", ""));
        if (!m_ok || !SetKeys(e, *affector, numbers))
            return;
        auto& list = IsParticleLevelKind(AffectorKind(kind)) ? description.GetParticleAffectors()
                                                             : description.GetEmitterAffectors();
        list.push_back(std::move(affector));
    }

    // Splits the numbers into keys of the affector's family.
    bool SetKeys(const cXmlNode& e, cParticleAffector& affector, const std::vector<float>& n)
    {
        const eAffectorFamily family = FamilyOfParameter(affector.GetParameter());
        const size_t width = family == eAffectorFamily::Scalar ? 2 : family == eAffectorFamily::Vector ? 4 : 5;
        if (n.empty() || n.size() % width != 0)
        {
            Fail(e, "needs keys of " + std::to_string(width) + " numbers each");
            return false;
        }
        if (IsPairKind(affector.GetKind()) && (n.size() / width) % 2 != 0)
        {
            Fail(e, "is of a blend kind, whose keys come in pairs (lower, upper)");
            return false;
        }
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

    std::string* m_error;
    bool m_ok = true;
};
} // namespace

bool ReadEmitterDescription(const cXmlNode& effectElement, cEmitterEffect& effect, std::string* error)
{
    return cDescriptionReader(error).Read(effectElement, effect);
}
