#pragma once

#include <atomic>
#include <cstdint>

class cMaterial;

// The shared reference to a material: the material and a separately allocated count. The last reference destroys
// the material (releasing its textures and effect). Both are null when no material is held.
class cMaterialPtr
{
public:
    cMaterialPtr() = default;
    cMaterialPtr(const cMaterialPtr& other) { Assign(other); }
    cMaterialPtr& operator=(const cMaterialPtr& other)
    {
        Assign(other);
        return *this;
    }
    ~cMaterialPtr() { Release(); }

    // Shares the other's material. The material held before is released (after the new one is counted, so
    // assigning a reference to itself keeps the material).
    void Assign(const cMaterialPtr& other);
    // Gives up the reference; the last one destroys the material and its count.
    void Release();
    // Releases the held material, then holds the given one with a new count of 1 (null: nothing held).
    void Reset(cMaterial* material);

    cMaterial* Get() const { return m_pMaterial; }
    cMaterial* operator->() const { return m_pMaterial; }
    explicit operator bool() const { return m_pMaterial != nullptr; }
    int32_t GetCount() const { return m_pCount ? m_pCount->load() : 0; }

private:
    cMaterial* m_pMaterial = nullptr;
    std::atomic<int32_t>* m_pCount = nullptr;
};
