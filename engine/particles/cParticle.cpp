/*
 * Spawns and advances single camera-facing particles from an effect description. Spawn draws the
 * particle's life, spin, direction, size and speed from the cosmetic generator, and takes its
 * origin and rotation from the spawn matrix. Update then ages it, accelerates it and moves it in
 * the spawn frame, turns it, places its four corners around the camera's view and recolours it
 * from the description's colour keys. UpdateColor keeps a key cursor between calls, so each
 * particle walks the keys forward once over its life. The description is held by pointer from
 * Spawn on, so Spawn must run before Update or GetSizeEnvelope.
 */
#include "engine/particles/cParticle.h"

#include "engine/core/geometry/Color.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/Random.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/particles/cParticleEffectDesc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kMinRotationPeriod = 0.00001f;
constexpr uint32_t kFixedDirectionMode = 2;

// Maps a generator draw u to 2u - 1, so 0.25 gives -0.5 and 0.75 gives 0.5.
float RandomSigned()
{
    return 2.0f * CosmeticRandomFloat() - 1.0f;
}

// v as a direction (no translation) through m.
cVector3 TransformDirection(const cVector3& v, const cMatrix& m)
{
    // Multiplies the row vector by the upper 3x3 of m, so the translation row is ignored while
    // rotation and scale still apply.
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

cVector3 Normalized(cVector3 v)
{
    v.Normalize();
    return v;
}

uint32_t PackKey(const cParticleColorKey& key)
{
    return PackColor(key.a, key.r, key.g, key.b);
}

} // namespace

cVector3 RandomConeDeviation(const cVector3& direction, float cone)
{
    cVector3 random;
    // The axis draws are taken in z, y, x order, and the angle draw comes after them; reordering
    // them shifts every later value taken from the generator.
    random.z = RandomSigned();
    random.y = RandomSigned();
    random.x = RandomSigned();
    const cVector3 axis = Normalized(CrossProduct(random, direction));
    // The cone is a fraction of a half turn, and the two 180s cancel: cone 0.5 with a draw of 0.5
    // gives 0.25 x pi, a 45-degree turn about the random axis.
    const float angle = cone * 180.0f * CosmeticRandomFloat() * std::numbers::pi_v<float> / 180.0f;
    cMatrix rotation;
    MatrixRotationAxis(rotation, axis, angle);
    return TransformDirection(direction, rotation);
}

void cParticle::Spawn(const cParticleEffectDesc& d, const cMatrix& spawn, const cVector3& movement)
{
    m_pDesc = &d;
    // The rotation keeps the spawn matrix's rotation and scale without its position, which becomes
    // the origin; Update turns each velocity step by it.
    m_rotation = spawn;
    m_rotation.SetTranslation({});
    m_origin = spawn.GetTranslation();
    m_color = 0xFFFFFFFF;
    // PlaceCorners moves vertex k to camera.corners[k], so these UVs fix which texture corner sits
    // at each camera corner.
    static constexpr float kCornerUv[4][2] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
    for (int k = 0; k < 4; ++k)
        m_vertices[k] = {m_origin, m_color, kCornerUv[k][0], kCornerUv[k][1]};
    // Both colour cursors start at the first key.
    m_key = m_previousKey = 0;
    m_age = 0.0f;

    // Example: life 2 with variation 0.5 gives 1 to 3 seconds.
    m_life = d.life * (1.0f + d.lifeVariation * RandomSigned());
    // The smear is drawn second, to keep the draw order, though it is only used at the end.
    const float smear = RandomSigned();
    m_angle = d.angle * (1.0f + d.angleVariation * RandomSigned());
    const float period =
        static_cast<float>(d.rotationPeriod) * (1.0f + d.rotationPeriodVariation * RandomSigned()) * d.rotationScale;
    // A period under 0.00001 in magnitude, including a rotation scale of 0, means no spin.
    // Otherwise the particle turns pi radians per period: a period of 2 gives pi/2 per unit of dt.
    m_angularSpeed = std::fabs(period) < kMinRotationPeriod ? 0.0f : std::numbers::pi_v<float> / period;

    // Direction mode 2 aims the particles along the effect's fixed direction, spread within its cone. The polar
    // and azimuth draws still happen, so every mode takes the same values from the generator.
    cVector3 fixed;
    if (d.directionMode == kFixedDirectionMode)
    {
        fixed = Normalized(d.direction);
        if (d.cone > 0.0f)
            fixed = RandomConeDeviation(fixed, d.cone);
    }
    const float polar = d.polarAngle + d.polarVariation * RandomSigned();
    const float azimuth = d.azimuth + d.azimuthVariation * RandomSigned();
    // The polar angle is measured from +y. Polar 0 points straight up, and polar pi/2 with azimuth
    // 0 gives +x.
    cVector3 direction{std::cos(azimuth) * std::sin(polar), std::cos(polar), std::sin(azimuth) * std::sin(polar)};
    if (d.directionMode == kFixedDirectionMode)
        direction = fixed;
    // With a moving owner the direction is the sum of two unit vectors, so its length runs from 0
    // to 2: equal directions double the speed and opposite ones cancel it. Without movement, the
    // non-fixed modes fold the direction into y >= 0.
    if (movement.Length() > 0.0f)
        direction = Normalized(movement) + Normalized(direction);
    else if (d.directionMode != kFixedDirectionMode)
        direction.y = std::fabs(direction.y);

    m_size = d.size * (1.0f + d.sizeVariation * RandomSigned());
    // Example: speed 1 with no variation gives 10.
    m_speed = d.speed * 10.0f * (1.0f + d.speedVariation * RandomSigned());
    m_velocity = direction * m_speed;
    // A burst is smeared along the way the owner and the particles travel between two emissions.
    m_offset = cVector3(d.emissionInterval * smear * m_velocity.x, 0.0f, d.emissionInterval * smear * m_velocity.z) +
               smear * movement;
}

float cParticle::GetSizeEnvelope() const
{
    float f = 1.0f;
    // Growth takes precedence where it overlaps the shrink. A grow time of 0 or less skips
    // growing, since the age never falls below it. Examples: grow 0.5 at age 0.25 gives 0.5; life
    // 2 with shrink 0.5 at age 1.75 gives 0.5. The clamp keeps ages past life at 0.
    if (m_age < m_pDesc->growTime)
        f = m_age / m_pDesc->growTime;
    else if (m_pDesc->shrinkTime > 0.0f && m_age > m_life - m_pDesc->shrinkTime)
        f = (m_life - m_age) / m_pDesc->shrinkTime;
    return std::clamp(f, 0.0f, 1.0f);
}

bool cParticle::Update(float dt, const cEmitterCamera* camera)
{
    const cParticleEffectDesc& d = *m_pDesc;
    // The half edge is taken from the envelope before aging, so the square's size trails the age
    // by one step.
    const float halfEdge = GetSizeEnvelope() * m_size * 0.5f;
    m_age += dt;
    // Acceleration is scaled by the particle's own speed (already x10) and by another 10.
    m_velocity += d.acceleration * (m_speed * dt * 10.0f);
    // Velocity stays in the spawn frame; only each step is turned and scaled into the offset.
    m_offset += TransformDirection(m_velocity * dt, m_rotation);
    m_angle += m_angularSpeed * dt;
    if (camera)
        PlaceCorners(*camera, halfEdge);
    UpdateColor();
    // Dead once the age reaches the life; a life of 0 or less ends on the first update.
    return m_life > m_age;
}

void cParticle::PlaceCorners(const cEmitterCamera& camera, float halfEdge)
{
    cMatrix spin;
    // Spinning about the camera's forward axis turns the square in the screen plane. The corners
    // are scaled by halfEdge, turned, then moved to origin plus offset.
    MatrixRotationAxis(spin, camera.forward, m_angle);
    const cVector3 centre = m_offset + m_origin;
    for (int k = 0; k < 4; ++k)
        m_vertices[k].position = TransformDirection(camera.corners[k] * halfEdge, spin) + centre;
}

void cParticle::UpdateColor()
{
    const auto& keys = m_pDesc->colorKeys;
    if (keys.empty())
        return;
    // The colour runs over the longest life the effect allows when this particle drew a shorter one than the base.
    const float span = m_pDesc->life > m_life ? m_pDesc->life + m_pDesc->lifeVariation : m_life;
    // t is the fraction of that span; a span of 0 or less sets t to 1. Example: base life 2,
    // variation 0.5 and a drawn life of 1.5 give a span of 2.5, so the particle dies at t 0.6.
    const float t = span > 0.0f ? m_age / span : 1.0f;
    const uint32_t count = static_cast<uint32_t>(keys.size());
    // The cursor passes every key whose time is below t and remembers the last one passed; it
    // never moves back. Example: keys at 0, 0.5 and 1 with t 0.6 leave m_key at 2 and
    // m_previousKey at 1.
    while (m_key < count && keys[m_key].time < t)
        m_previousKey = m_key++;
    // Past the last key the colour holds the last key passed; the min keeps the index inside the
    // list.
    if (m_key >= count)
        m_color = PackKey(keys[std::min(m_previousKey, count - 1)]);
    else if (m_key == m_previousKey)
        m_color = PackKey(keys[m_key]);
    else
    {
        const cParticleColorKey& p = keys[m_previousKey];
        const cParticleColorKey& k = keys[m_key];
        const float gap = k.time - p.time;
        // Keys out of order or at one time have no span to blend over: the later key holds.
        const float w = gap > 0.0f ? 1.0f - (k.time - t) / gap : 1.0f;
        m_color = PackColor(p.a + w * (k.a - p.a), p.r + w * (k.r - p.r), p.g + w * (k.g - p.g),
                            p.b + w * (k.b - p.b));
    }
    // All four corners share one colour.
    for (cParticleVertex& vertex : m_vertices)
        vertex.color = m_color;
}
