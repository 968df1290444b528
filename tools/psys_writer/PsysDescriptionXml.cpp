/*
 * Reads a particle effect from its XML root element into a cParticleEffectDesc. cPsysReader sends
 * each root attribute through a name-to-setter table, then reads the color and sequence children
 * in order, checking every number through one cDescriptionChecker. Every loop stops at the
 * checker's first failure, and Read then returns false. ReadPsysDescription fills its output only
 * when the whole read succeeds.
 */
#include "tools/psys_writer/PsysDescriptionXml.h"

#include "engine/core/xml/cXmlNode.h"
#include "engine/particles/cParticleEffectDesc.h"
#include "engine/particles/cParticleSystem.h"
#include "tools/common/cDescriptionChecker.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace {

class cPsysReader
{
public:
    cPsysReader(std::string* error, const cDescriptionFile* file) : m_check(error, file, "name") {}

    bool Read(const cXmlNode& psys, cParticleEffectDesc& d)
    {
        ReadRootAttributes(psys, d);
        // Children are read in document order, so color keys and sequences keep the order they
        // have in the file.
        for (const cXmlNode* e = psys.firstChild; e && m_check.Ok(); e = e->next)
        {
            if (e->name == "color")
                d.colorKeys.push_back(ReadColor(*e));
            else if (e->name == "sequence")
                d.sequences.push_back(ReadSequence(*e));
            else
                m_check.Fail(*e, "is not a color or a sequence");
        }
        // The runtime emits nothing at all without a count and a positive interval.
        const cXmlNode* interval = psys.FindAttribute("interval");
        // Only the attribute's presence is checked here, because count defaults to 0 and its
        // setter already bounds any value that is given.
        if (m_check.Ok() && !psys.FindAttribute("count"))
            m_check.Fail(psys, "needs a count " + cDescriptionChecker::RangeText(1, cParticleSystem::kMaxParticles));
        // The interval setter accepts 0, so 0 is refused here. The negated comparison also refuses
        // NaN. The message points at the interval attribute when there is one.
        if (m_check.Ok() && !(d.emissionInterval > 0.0f))
            m_check.Fail(interval ? *interval : psys, "needs a number above 0 for the effect to emit anything");
        return m_check.Ok();
    }

private:
    // Exactly n numbers from an attribute's text, each within the range.
    std::vector<float> Numbers(const cXmlNode& attribute, size_t n, cNumberRange range = kAnyFinite)
    {
        std::vector<float> values = m_check.Floats(attribute, attribute.value, range);
        if (values.size() != n)
            m_check.Fail(attribute, "needs " + std::to_string(n) + " numbers, not \"" + attribute.value + "\"");
        // Resizing makes the result exactly n long even after a failure, so callers can index it
        // freely. For n = 2, the text "1 2 3" records a failure and yields 1 and 2.
        values.resize(n);
        return values;
    }

    // A whole number within [low, high]: the attribute's one number.
    int64_t Integer(const cXmlNode& attribute, int64_t low, int64_t high)
    {
        // The attribute's single number is passed to the checker, which tests that it is whole and
        // within [low, high].
        return m_check.Whole(attribute, Numbers(attribute, 1)[0], low, high);
    }

    void ReadRootAttributes(const cXmlNode& psys, cParticleEffectDesc& d)
    {
        using tSetter = std::function<void(const cXmlNode&)>;
        // The setters keep pointers to the fields they fill: they are called before this function returns.
        auto one = [this](float* field, cNumberRange range) {
            // Each setter stores into a field pointer, so the same three builders serve every
            // field of their shape.
            return tSetter([this, field, range](const cXmlNode& a) { *field = Numbers(a, 1, range)[0]; });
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
        // These are held as int64 so the checker can bound them with limits wider than the target
        // fields, such as UINT32_MAX for the mode. They are narrowed after the loop.
        int64_t count = 0, period = 0, mode = 0;
        const std::map<std::string, tSetter> setters = {
            {"count", integer(&count, 1, cParticleSystem::kMaxParticles)},
            {"interval", one(&d.emissionInterval, kNotNegative)},
            {"rotation_scale", one(&d.rotationScale, kAnyFinite)},
            {"window_start", one(&d.windowStart, kNotNegative)},
            {"window_length", one(&d.windowLength, kNotNegative)},
            {"life", pair(&d.life, &d.lifeVariation)},
            {"speed", pair(&d.speed, &d.speedVariation)},
            {"size", pair(&d.size, &d.sizeVariation)},
            {"rotation_period", [&](const cXmlNode& a) {
                 const auto v = Numbers(a, 2);
                 // Only the base period has to be a whole number within the int32 range; its
                 // variation may be any finite number.
                 period = m_check.Whole(a, v[0], INT32_MIN, INT32_MAX);
                 d.rotationPeriodVariation = v[1];
             }},
            {"angle", pair(&d.angle, &d.angleVariation)},
            {"direction_mode", integer(&mode, 0, UINT32_MAX)},
            {"polar", pair(&d.polarAngle, &d.polarVariation)},
            {"azimuth", pair(&d.azimuth, &d.azimuthVariation)},
            {"direction", vector(&d.direction)},
            {"acceleration", vector(&d.acceleration)},
            {"cone", one(&d.cone, kAnyFinite)},
            {"grow", one(&d.growTime, kNotNegative)},
            {"shrink", one(&d.shrinkTime, kNotNegative)},
            {"texture", [&](const cXmlNode& a) { d.textureName = a.value; }},
        };
        // Unknown attribute names fail against the root element itself, which stops the loop.
        for (const cXmlNode* a = psys.firstAttribute; a && m_check.Ok(); a = a->next)
        {
            const auto it = setters.find(a->name);
            if (it == setters.end())
                m_check.Fail(psys, "has no attribute \"" + a->name + "\"");
            else
                it->second(*a);
        }
        // Each cast stays within range because the setters bounded the values. Attributes that
        // were never given keep 0.
        d.emissionCount = static_cast<int32_t>(count);
        d.rotationPeriod = static_cast<int32_t>(period);
        d.directionMode = static_cast<uint32_t>(mode);
    }

    cParticleColorKey ReadColor(const cXmlNode& e)
    {
        cParticleColorKey key;
        for (const cXmlNode* a = e.firstAttribute; a && m_check.Ok(); a = a->next)
        {
            // The time and every rgba channel must lie within kUnitRange.
            if (a->name == "time")
                key.time = Numbers(*a, 1, kUnitRange)[0];
            else if (a->name == "rgba")
            {
                const auto v = Numbers(*a, 4, kUnitRange);
                key.r = v[0];
                key.g = v[1];
                key.b = v[2];
                key.a = v[3];
            }
            else
                m_check.Fail(e, "has no attribute \"" + a->name + "\"");
        }
        return key;
    }

    cParticleSequence ReadSequence(const cXmlNode& e)
    {
        cParticleSequence sequence;
        for (const cXmlNode* a = e.firstAttribute; a && m_check.Ok(); a = a->next)
        {
            if (a->name == "name")
                sequence.name = a->value;
            else if (a->name == "duration")
                sequence.duration = Numbers(*a, 1, kNotNegative)[0];
            else if (a->name == "loop")
                sequence.loop = Integer(*a, 0, 1) != 0;
            else
                m_check.Fail(e, "has no attribute \"" + a->name + "\"");
        }
        return sequence;
    }

    cDescriptionChecker m_check;
};

} // namespace

bool ReadPsysDescription(const cXmlNode& psys, cParticleEffectDesc& out, std::string* error,
                         const cDescriptionFile* file)
{
    cParticleEffectDesc d;
    // The read goes into a local description, so `out` is left untouched when it fails.
    if (!cPsysReader(error, file).Read(psys, d))
        return false;
    out = std::move(d);
    return true;
}
