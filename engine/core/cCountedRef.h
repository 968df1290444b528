#pragma once

#include <atomic>
#include <cstdint>

// Shared owning handle: every copy shares one separately allocated counter, and the last handle to go deletes
// the object through its virtual destructor. The counter is atomic so handles of one object may be copied and
// released on different threads; the object itself is not made thread-safe by this.
template <class T>
class cCountedRef
{
public:
    cCountedRef() = default;
    // Takes ownership of the raw pointer; a null pointer gives an empty handle without a counter.
    explicit cCountedRef(T* object) { Adopt(object); }
    cCountedRef(const cCountedRef& other) { Share(other); }
    cCountedRef(cCountedRef&& other) noexcept : m_pObject(other.m_pObject), m_pCount(other.m_pCount)
    {
        other.m_pObject = nullptr;
        other.m_pCount = nullptr;
    }
    ~cCountedRef() { Release(); }

    cCountedRef& operator=(const cCountedRef& other)
    {
        // Share first, then release: assigning a handle to itself (or to another handle of the same object)
        // must never let the count touch zero on the way.
        cCountedRef keep(other);
        Swap(keep);
        return *this;
    }
    cCountedRef& operator=(cCountedRef&& other) noexcept
    {
        cCountedRef keep(static_cast<cCountedRef&&>(other));
        Swap(keep);
        return *this;
    }

    // Releases what the handle held, then owns the given pointer. Resetting to the pointer already held keeps
    // it: releasing first would delete the object the handle is then asked to keep.
    void Reset(T* object)
    {
        if (object && object == m_pObject)
            return;
        Release();
        Adopt(object);
    }

    // Drops this handle's share; the last share deletes the object and the counter. An empty handle stays empty.
    void Release()
    {
        if (!m_pCount)
            return;
        if (m_pCount->fetch_sub(1, std::memory_order_acq_rel) <= 1)
        {
            delete m_pObject;
            delete m_pCount;
        }
        m_pObject = nullptr;
        m_pCount = nullptr;
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    // Number of handles sharing the object (0 for an empty handle).
    int32_t GetCount() const { return m_pCount ? m_pCount->load(std::memory_order_relaxed) : 0; }

private:
    void Adopt(T* object)
    {
        if (!object)
            return;
        m_pObject = object;
        m_pCount = new std::atomic<int32_t>(1);
    }
    void Share(const cCountedRef& other)
    {
        m_pObject = other.m_pObject;
        m_pCount = other.m_pCount;
        if (m_pCount)
            m_pCount->fetch_add(1, std::memory_order_relaxed);
    }
    void Swap(cCountedRef& other) noexcept
    {
        T* object = m_pObject;
        std::atomic<int32_t>* count = m_pCount;
        m_pObject = other.m_pObject;
        m_pCount = other.m_pCount;
        other.m_pObject = object;
        other.m_pCount = count;
    }

    T* m_pObject = nullptr;
    std::atomic<int32_t>* m_pCount = nullptr;
};
