/*
 * Implements the particle record's lifecycle. InitBase sets up an instance's base values, Init
 * starts a newly spawned particle, ResetValues clears what the affectors rebuild, and Integrate
 * ages the particle and lays out its four corners. Each update the instance calls ResetValues,
 * then runs the affectors, then calls Integrate. So every position is computed from scratch from
 * the summed base and own values, and only the age carries over.
 */
#include "engine/particles/cEmitterParticle.h"

#include "engine/core/geometry/Color.h"
#include "engine/particles/AffectorRandomTable.h"
#include "engine/particles/cEmitterCamera.h"
#include "engine/scene/cSceneNode.h"

#include <cmath>

namespace {

// Texture coordinates of corners 0 to 3, fixed at spawn.
constexpr float kCornerUv[4][2] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};

void InitVertices(cEmitterVertex (&vertices)[4])
{
    for (int k = 0; k < 4; ++k)
    {
        vertices[k].color = 0xFFFFFFFFu;
        vertices[k].u = kCornerUv[k][0];
        vertices[k].v = kCornerUv[k][1];
    }
}

} // namespace

float cEmitterParticle::GetRandomSample(int32_t slot) const
{
    // The sample depends only on slot and serial, so a particle with a given serial draws the same
    // stored blend factor in every update and every run.
    return AffectorRandomTable[AffectorRandomTablePosition(slot, serial)];
}

void cEmitterParticle::InitBase()
{
    *this = cEmitterParticle();
    // Default-constructing first also resets alternatives to 255 and serial to 0; only life and
    // the vertex corners differ from the defaults.
    life = 3.0f;
    InitVertices(vertices);
}

void cEmitterParticle::Init(const cVector3& spawnPoint, float particleLife)
{
    origin = spawnPoint;
    positionOffset = velocity = acceleration = {};
    angle = angularVelocity = 0.0f;
    size = accelerationFactor = 0.0f;
    life = particleLife;
    age = 0.0f;
    depth = 0.0f;
    InitVertices(vertices);
}

void cEmitterParticle::ResetValues()
{
    positionOffset = velocity = acceleration = {};
    angle = angularVelocity = angularAcceleration = 0.0f;
    size = accelerationFactor = 0.0f;
    color = {1.0f, 1.0f, 1.0f, 1.0f};
}

bool cEmitterParticle::Integrate(const cEmitterParticle& base, const cEmitterCamera& camera, float dt)
{
    age += dt;
    const float a = age;
    const cColor tint = ColorMin(color, base.color);
    const uint32_t packed = PackColor(tint.a, tint.r, tint.g, tint.b);
    // Size is an edge length, so the corners sit half of it from the centre: base 2 plus own 0.5
    // gives 1.25.
    const float halfSize = (base.size + size) * 0.5f;
    const cVector3 accelerationTerm =
        (base.acceleration + acceleration) * (base.accelerationFactor + accelerationFactor);
    // Position follows constant acceleration from the spawn origin: velocity 2 and no acceleration
    // put the particle 3 units from its origin (plus offset) at age 1.5.
    const cVector3 world = (base.positionOffset + positionOffset) + (base.velocity + velocity) * a +
                           accelerationTerm * (a * a * 0.5f) + origin;
    depth = DotProduct(world - camera.reference, camera.forward);
    const float turn = (base.angle + angle) + (base.angularVelocity + angularVelocity) * a +
                       (base.angularAcceleration + angularAcceleration) * (a * a * 0.5f);
    const float cosTurn = std::cos(turn);
    const float sinTurn = std::sin(turn);
    for (int k = 0; k < 4; ++k)
    {
        const cVector3 corner = camera.corners[k] * halfSize;
        cEmitterVertex& vertex = vertices[k];
        // Rotates the corner by the turn in its x-y plane only; z is kept as it is.
        vertex.position = world + cVector3(cosTurn * corner.x - sinTurn * corner.y,
                                           sinTurn * corner.x + cosTurn * corner.y, corner.z);
        vertex.color = packed;
    }
    // A particle whose life is 0 or less dies in its first Integrate.
    return life > age;
}
