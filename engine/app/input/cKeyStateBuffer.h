#pragma once

#include <array>
#include <cstdint>

// The state of one input device in this frame and in the frame before. Edges are not stored: an entry was
// pressed this frame when its current value is non-zero and differs from the previous one, released when it
// differs and is 0.
class cKeyStateBuffer
{
public:
    static constexpr int kEntryCount = 256;

    cKeyStateBuffer();
    cKeyStateBuffer(const cKeyStateBuffer&) = delete;
    cKeyStateBuffer& operator=(const cKeyStateBuffer&) = delete;

    // Makes the current array the previous one; the caller then writes the new state into m_pCurrent.
    void Swap();
    // True when entries 0 to m_Extent - 1 of the two arrays differ.
    bool Compare() const;

    bool IsDown(int entry) const { return m_pCurrent[entry] != 0; }
    bool WasPressed(int entry) const { return m_pCurrent[entry] != 0 && m_pCurrent[entry] != m_pPrevious[entry]; }
    bool WasReleased(int entry) const { return m_pCurrent[entry] == 0 && m_pPrevious[entry] != 0; }

private:
    // Declared before the pointers into them.
    std::array<uint8_t, kEntryCount> m_first{};
    std::array<uint8_t, kEntryCount> m_second{};

public:
    uint8_t* m_pCurrent;
    uint8_t* m_pPrevious;
    uint8_t m_Changed = 0;
    int32_t m_Extent = 255;
};
