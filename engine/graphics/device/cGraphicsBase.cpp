/*
 * Lazily computes the view-projection and world-view-projection products, writes depth write to
 * the device only when the flag changes, and answers format support from a table.
 * GetWorldViewProjection goes through GetViewProjection, so a view or projection change also
 * refreshes the world product.
 */
#include "engine/graphics/device/cGraphicsBase.h"

#include "engine/core/geometry/MatrixMath.h"
#include "engine/graphics/device/cGraphics.h"

cGraphicsBase::cGraphicsBase()
{
    // Starts every stage cache unknown, so the first SetTextureStageState on a stage writes each
    // operation and argument.
    InvalidateStageCache();
}

cGraphicsBase::~cGraphicsBase() = default;

const cMatrix& cGraphicsBase::GetViewProjection()
{
    if (m_viewProjectionChanged)
    {
        m_viewProjection = m_view * m_projection;
        m_viewProjectionChanged = false;
        ++m_viewProjectionComputations;
        // The world product depends on this one.
        m_worldChanged = true;
    }
    return m_viewProjection;
}

const cMatrix& cGraphicsBase::GetWorldViewProjection()
{
    // Both flags are checked: a view change alone leaves m_worldChanged false until
    // GetViewProjection sets it.
    if (m_worldChanged || m_viewProjectionChanged)
    {
        const cMatrix& viewProjection = GetViewProjection();
        m_worldViewProjection = m_world * viewProjection;
        m_worldChanged = false;
        ++m_worldViewProjectionComputations;
    }
    return m_worldViewProjection;
}

void cGraphicsBase::SetDepthWriteCached(bool enabled)
{
    if (enabled == m_depthWrite)
        return;
    // Without a device only the cached flag changes.
    if (m_pDevice)
        m_pDevice->SetDepthWrite(enabled);
    m_depthWrite = enabled;
}

bool cGraphicsBase::IsFormatSupported(uint32_t engineFormat) const
{
    // A format past the table's end counts as unsupported instead of reading out of range.
    return engineFormat < m_supportedFormats.size() && m_supportedFormats[engineFormat];
}

void cGraphicsBase::InvalidateStageCache()
{
    for (cTextureStageState& s : m_stageCache)
    {
        s.colorOp = s.alphaOp = cTextureStageState::kInvalid;
        s.colorArg1 = s.colorArg2 = s.alphaArg1 = s.alphaArg2 = cTextureStageState::kInvalid;
    }
}
