/*
 * Reference counting for shared materials; the count is atomic, so references can be copied and
 * released on different threads.
 */
#include "engine/graphics/materials/cMaterialPtr.h"

#include "engine/graphics/materials/cMaterial.h"

void cMaterialPtr::Assign(const cMaterialPtr& other)
{
    if (other.m_pCount)
        other.m_pCount->fetch_add(1);
    // The local old takes over the previous material, and its destructor releases it after the new
    // one has been counted.
    cMaterialPtr old;
    old.m_pMaterial = m_pMaterial;
    old.m_pCount = m_pCount;
    m_pMaterial = other.m_pMaterial;
    m_pCount = other.m_pCount;
}

void cMaterialPtr::Release()
{
    if (!m_pCount)
        return;
    // fetch_sub returns the previous value, so a value of 1 means this was the last reference.
    if (m_pCount->fetch_sub(1) <= 1)
    {
        delete m_pMaterial;
        delete m_pCount;
    }
    m_pMaterial = nullptr;
    m_pCount = nullptr;
}

void cMaterialPtr::Reset(cMaterial* material)
{
    Release();
    if (!material)
        return;
    m_pMaterial = material;
    m_pCount = new std::atomic<int32_t>(1);
}
