#include "tools/psys_writer/PsysDescriptionXml.h"

#include "engine/core/xml/cXmlNode.h"
#include "engine/particles/cParticleEffectDesc.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

class cPsysReader
{
public:
    explicit cPsysReader(std::string* error) : m_error(error) {}

    bool Read(const cXmlNode& psys, cParticleEffectDesc& d)
    {
        ReadRootAttributes(psys, d);
        for (const cXmlNode* e = psys.firstChild; e && m_ok; e = e->next)
        {
            if (e->name == "color")
                d.colorKeys.push_back(ReadColor(*e));
            else if (e->name == "sequence")
                d.sequences.push_back(ReadSequence(*e));
            else
                Fail("<" + e->name + "> is not a color or a sequence");
        }
        return m_ok;
    }

private:
    void Fail(const std::string& what)
    {
        if (m_ok && m_error)
            *m_error = what;
        m_ok = false;
    }

    // Exactly n numbers from an attribute's text.
    std::vector<float> Numbers(const cXmlNode& attribute, size_t n)
    {
        std::istringstream in(attribute.value);
        std::vector<float> values;
        for (std::string token; in >> token;)
        {
            char* end = nullptr;
            values.push_back(std::strtof(token.c_str(), &end));
            if (*end)
                Fail(attribute.name + "=\"" + attribute.value + "\" holds \"" + token + "\" where a number belongs");
        }
        if (values.size() != n)
            Fail(attribute.name + "=\"" + attribute.value + "\" needs " + std::to_string(n) + " numbers");
        values.resize(n);
        return values;
    }

    // A whole number within [low, high]: the attribute's one number, or `value` when given.
    int64_t Integer(const cXmlNode& attribute, int64_t low, int64_t high, float value = NAN)
    {
        if (std::isnan(value))
            value = Numbers(attribute, 1)[0];
        // Bounded before the conversion, which is only defined for values that fit.
        const bool whole = std::fabs(value) < 1e15f && value == std::trunc(value);
        if (!whole || static_cast<int64_t>(value) < low || static_cast<int64_t>(value) > high)
        {
            Fail(attribute.name + "=\"" + attribute.value + "\" needs a whole number from " + std::to_string(low) +
                 " to " + std::to_string(high));
            return 0;
        }
        return static_cast<int64_t>(value);
    }

    void ReadRootAttributes(const cXmlNode& psys, cParticleEffectDesc& d)
    {
        using tSetter = std::function<void(const cXmlNode&)>;
        // The setters keep pointers to the fields they fill: they are called before this function returns.
        auto one = [this](float* field) {
            return tSetter([this, field](const cXmlNode& a) { *field = Numbers(a, 1)[0]; });
        };
        auto integer = [this](int64_t* field, int64_t low, int64_t high) {
            return tSetter([this, field, low, high](const cXmlNode& a) { *field = Integer(a, low, high); });
        };
        auto pair = [this](float* base, float* variation) {
            return tSetter([this, base, variation](const cXmlNode& a) {
                const auto v = Numbers(a, 2);
                *base = v[0];
                *variation = v[1];
            });
        };
        auto vector = [this](cVector3* field) {
            return tSetter([this, field](const cXmlNode& a) {
                const auto v = Numbers(a, 3);
                *field = {v[0], v[1], v[2]};
            });
        };
        int64_t count = 0, period = 0, mode = 0;
        const std::map<std::string, tSetter> setters = {
            {"count", integer(&count, INT32_MIN, INT32_MAX)},
            {"interval", one(&d.emissionInterval)},
            {"rotation_scale", one(&d.rotationScale)},
            {"window_start", one(&d.windowStart)},
            {"window_length", one(&d.windowLength)},
            {"life", pair(&d.life, &d.lifeVariation)},
            {"speed", pair(&d.speed, &d.speedVariation)},
            {"size", pair(&d.size, &d.sizeVariation)},
            {"rotation_period", [&](const cXmlNode& a) {
                 const auto v = Numbers(a, 2);
                 period = Integer(a, INT32_MIN, INT32_MAX, v[0]);
                 d.rotationPeriodVariation = v[1];
             }},
            {"angle", pair(&d.angle, &d.angleVariation)},
            {"direction_mode", integer(&mode, 0, UINT32_MAX)},
            {"polar", pair(&d.polarAngle, &d.polarVariation)},
            {"azimuth", pair(&d.azimuth, &d.azimuthVariation)},
            {"direction", vector(&d.direction)},
            {"acceleration", vector(&d.acceleration)},
            {"cone", one(&d.cone)},
            {"grow", one(&d.growTime)},
            {"shrink", one(&d.shrinkTime)},
            {"texture", [&](const cXmlNode& a) { d.textureName = a.value; }},
        };
        for (const cXmlNode* a = psys.firstAttribute; a && m_ok; a = a->next)
        {
            const auto it = setters.find(a->name);
            if (it == setters.end())
                Fail("<psys> has no attribute \"" + a->name + "\"");
            else
                it->second(*a);
        }
        d.emissionCount = static_cast<int32_t>(count);
        d.rotationPeriod = static_cast<int32_t>(period);
        d.directionMode = static_cast<uint32_t>(mode);
    }

    cParticleColorKey ReadColor(const cXmlNode& e)
    {
        cParticleColorKey key;
        for (const cXmlNode* a = e.firstAttribute; a && m_ok; a = a->next)
        {
            if (a->name == "time")
                key.time = Numbers(*a, 1)[0];
            else if (a->name == "rgba")
            {
                const auto v = Numbers(*a, 4);
                key.r = v[0];
                key.g = v[1];
                key.b = v[2];
                key.a = v[3];
            }
            else
                Fail("<color> has no attribute \"" + a->name + "\"");
        }
        return key;
    }

    cParticleSequence ReadSequence(const cXmlNode& e)
    {
        cParticleSequence sequence;
        for (const cXmlNode* a = e.firstAttribute; a && m_ok; a = a->next)
        {
            if (a->name == "name")
                sequence.name = a->value;
            else if (a->name == "duration")
                sequence.duration = Numbers(*a, 1)[0];
            else if (a->name == "loop")
                sequence.loop = Numbers(*a, 1)[0] != 0.0f;
            else
                Fail("<sequence> has no attribute \"" + a->name + "\"");
        }
        return sequence;
    }

    std::string* m_error;
    bool m_ok = true;
};

} // namespace

bool ReadPsysDescription(const cXmlNode& psys, cParticleEffectDesc& out, std::string* error)
{
    cParticleEffectDesc d;
    if (!cPsysReader(error).Read(psys, d))
        return false;
    out = std::move(d);
    return true;
}
