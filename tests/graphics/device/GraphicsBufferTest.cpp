/*
 * Exercises the engine's vertex and index buffers against the recording device: capacity growth,
 * lock bounds, when written bytes reach the device, vertex formats and element offsets, and
 * switching between dynamic and static storage. It also checks the process-wide list of device
 * resources that receives lost and reset notices. Each fixture test first creates a windowed 1024
 * x 768 device so binds have somewhere to go; the list test needs no device.
 */
#include "engine/graphics/device/cDeviceResource.h"
#include "engine/graphics/device/cDirectXIndexBuffer.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"
#include "tests/graphics/GraphicsTestPlatform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class GraphicsBufferTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateDevice(Mode(1024, 768, true));
    }
};

TEST_F(GraphicsBufferTest, CapacityGrowsWithAMargin)
{
    cDirectXIndexBuffer ib;
    ib.Resize(100);
    // Growth adds a margin: 100 becomes 112 and 113 becomes 126, while a request within the
    // current capacity keeps it.
    EXPECT_EQ(ib.GetCapacity(), 112u);
    ib.Resize(112);
    EXPECT_EQ(ib.GetCapacity(), 112u);
    ib.Resize(113);
    EXPECT_EQ(ib.GetCapacity(), 126u);
    ib.Resize(10);
    EXPECT_EQ(ib.GetCapacity(), 126u) << "never shrinks";
    EXPECT_EQ(ib.GetCount(), 10u);

    cDirectXVertexBuffer vb(D3DFVF_XYZ | D3DFVF_TEX1, nullptr, 0);
    vb.Resize(100);
    EXPECT_EQ(vb.GetCapacity(), 112u);
    // Three position floats plus one two-float texture set: 12 + 8 = 20 bytes per vertex.
    EXPECT_EQ(vb.GetStride(), 20u);
}

TEST_F(GraphicsBufferTest, LocksAreClippedToTheCount)
{
    cDirectXVertexBuffer vb(D3DFVF_XYZ, nullptr, 0);
    vb.Resize(8);
    auto* base = static_cast<uint8_t*>(vb.Lock(0, 0, 0));
    ASSERT_NE(base, nullptr);
    vb.Unlock();
    auto* five = static_cast<uint8_t*>(vb.Lock(5, 0, 0));
    // Lock offsets are in vertices: offset 5 of a 12-byte XYZ vertex is 60 bytes past the base.
    EXPECT_EQ(five, base + 5 * 12);
    EXPECT_EQ(vb.Lock(0, 0, 0), nullptr) << "already locked";
    vb.Unlock();
    testing::internal::CaptureStderr();
    // An offset equal to the count (8 of 8) is out of range, so the lock returns null and logs to
    // stderr.
    EXPECT_EQ(vb.Lock(8, 0, 0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("vertex buffer lock failed"), std::string::npos);

    cDirectXIndexBuffer ib;
    testing::internal::CaptureStderr();
    // An index buffer never sized has count 0, so even offset 0 fails.
    EXPECT_EQ(ib.Lock(0, 0, 0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("index buffer lock failed"), std::string::npos);
}

TEST_F(GraphicsBufferTest, WrittenBytesReachTheDeviceOnBind)
{
    cDirectXIndexBuffer ib;
    const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    // SetData on an empty buffer sizes it exactly, capacity 6 with no growth margin, unlike
    // Resize.
    ib.SetData(indices, 6);
    EXPECT_EQ(ib.GetCount(), 6u);
    EXPECT_EQ(ib.GetCapacity(), 6u);
    ib.Bind();
    ASSERT_NE(Device()->GetIndices(), nullptr);
    EXPECT_EQ(std::memcmp(Device()->GetIndices()->GetBytes(), indices, sizeof indices), 0);
    // Rewriting while bound still reaches the device at the next bind, though the binding itself is skipped.
    auto* p = static_cast<uint16_t*>(ib.Lock(3, 1, 0));
    ASSERT_NE(p, nullptr);
    *p = 7;
    ib.Unlock();
    const size_t binds = Count(eGpuCall::Indices);
    ib.Bind();
    EXPECT_EQ(Count(eGpuCall::Indices), binds);
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(Device()->GetIndices()->GetBytes())[3], 7);
}

TEST_F(GraphicsBufferTest, AssignAndSetData)
{
    cDirectXVertexBuffer vb(D3DFVF_XYZ | D3DFVF_DIFFUSE, nullptr, 0);
    const float v[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    // Two 16-byte vertices (three floats and a 4-byte colour) are copied, and capacity 4 is
    // reserved.
    vb.Assign(v, 2);
    EXPECT_EQ(vb.GetCount(), 2u);
    EXPECT_EQ(vb.GetCapacity(), 4u);
    const float w[12] = {9, 9, 9, 0, 8, 8, 8, 0, 7, 7, 7, 0};
    // Passing 3 to a buffer of count 2 does not grow it; bytes[4] is the second vertex's x, now 8.
    vb.SetData(w, 3);
    EXPECT_EQ(vb.GetCount(), 2u);
    const float* bytes = reinterpret_cast<const float*>(vb.GetBytes());
    EXPECT_EQ(bytes[4], 8.0f);
    EXPECT_EQ(bytes[8], 0.0f) << "only count vertices written";
    vb.Bind();
    // The device buffer is sized by capacity, not count: 4 vertices of 16 bytes.
    EXPECT_EQ(Device()->GetStreamSource()->GetSize(), 4u * 16u);
    // An FVF buffer declares its layout with a single FVF call on bind.
    EXPECT_EQ(Device()->CountCalls(eGpuCall::FVF), 1u);
}

TEST_F(GraphicsBufferTest, ElementOffsets)
{
    cDirectXVertexBuffer vb(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, nullptr, 0);
    // Offsets follow the FVF order position, colour, texture: 0, 12 and 16.
    EXPECT_EQ(vb.GetElementOffset(D3DFVF_TEX1), 16u);
    EXPECT_EQ(vb.GetElementOffset(D3DFVF_DIFFUSE), 12u);
    EXPECT_EQ(vb.GetElementOffset(D3DFVF_XYZ), 0u);
    EXPECT_EQ(vb.GetElementOffset(D3DFVF_NORMAL), 24u) << "missing: the vertex size";
    EXPECT_EQ(vb.GetElementOffset(D3DFVF_TEX2), 24u) << "set 1 of a one-set vertex";

    // A declaration buffer takes its layout from these elements: 12 + 12 + 8 = 32 bytes. A usage
    // it lacks, such as colour, reports the stride.
    const D3DVERTEXELEMENT9 decl[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                      {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                      kDeclEnd};
    cDirectXVertexBuffer dv(cDirectXVertexBuffer::kDeclarationFormat, decl, 4);
    EXPECT_EQ(dv.GetStride(), 32u);
    EXPECT_EQ(dv.GetElementOffset(D3DFVF_NORMAL), 12u);
    EXPECT_EQ(dv.GetElementOffset(D3DFVF_TEX1), 24u);
    EXPECT_EQ(dv.GetElementOffset(D3DFVF_DIFFUSE), 32u);
    dv.Resize(3);
    dv.Bind();
    // Binding it sets a declaration rather than an FVF.
    EXPECT_EQ(Count(eGpuCall::Declaration), 1u);

    cDirectXVertexBuffer copy;
    // CopyFormat carries the declaration layout over, not only an FVF code.
    copy.CopyFormat(dv);
    EXPECT_EQ(copy.GetStride(), 32u);
    EXPECT_EQ(copy.GetElementOffset(D3DFVF_TEX1), 24u);
}

TEST_F(GraphicsBufferTest, NewFormatDropsTheStorage)
{
    cDirectXVertexBuffer vb(D3DFVF_XYZ, nullptr, 0);
    vb.Resize(10);
    vb.SetFormat(D3DFVF_XYZ, nullptr, 0);
    EXPECT_EQ(vb.GetCapacity(), 13u) << "same format: no change";
    // A changed format resets capacity and count to 0, because the old bytes no longer match the
    // new stride.
    vb.SetFormat(D3DFVF_XYZ | D3DFVF_TEX1, nullptr, 0);
    EXPECT_EQ(vb.GetCapacity(), 0u);
    EXPECT_EQ(vb.GetCount(), 0u);
}

TEST_F(GraphicsBufferTest, DynamicSwitchEmptiesTheBufferAndMovesItInAndOutOfTheList)
{
    const size_t before = cDeviceResource::GetRegisteredCount();
    cDirectXVertexBuffer vb(D3DFVF_XYZ, nullptr, 0);
    vb.Resize(4);
    // Each switch drops the storage to capacity 0, so the buffer must be resized before use.
    // Dynamic buffers join the device-resource list and static ones leave it.
    vb.SetDynamic(true);
    EXPECT_EQ(vb.GetCapacity(), 0u);
    EXPECT_TRUE(cDeviceResource::IsRegistered(&vb));
    vb.Resize(4);
    vb.Bind();
    // Bound as dynamic, the device buffer gets the dynamic and write-only usage flags.
    EXPECT_EQ(Device()->GetStreamSource()->GetUsage(), uint32_t(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
    vb.SetDynamic(false);
    EXPECT_EQ(vb.GetCapacity(), 0u);
    EXPECT_FALSE(cDeviceResource::IsRegistered(&vb));
    // The count is back where it started, so nothing is left in the shared list for later tests.
    EXPECT_EQ(cDeviceResource::GetRegisteredCount(), before);
}

TEST_F(GraphicsBufferTest, DestroyedBufferLeavesTheBindCache)
{
    auto vb = std::make_unique<cDirectXVertexBuffer>(D3DFVF_XYZ, nullptr, 0);
    vb->Resize(4);
    vb->Bind();
    // GetCurrent is a static cache of the last bound vertex buffer. Destruction must clear it, or
    // the cache would point at freed memory.
    EXPECT_EQ(cDirectXVertexBuffer::GetCurrent(), vb.get());
    vb.reset();
    EXPECT_EQ(cDirectXVertexBuffer::GetCurrent(), nullptr);
}

TEST_F(GraphicsBufferTest, BadDeclarationIsRefusedWithALogLine)
{
    testing::internal::CaptureStderr();
    // A declaration format with a null element array is logged and leaves the buffer with stride
    // 0.
    cDirectXVertexBuffer vb(cDirectXVertexBuffer::kDeclarationFormat, nullptr, 3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("vertex declaration"), std::string::npos);
    EXPECT_EQ(vb.GetStride(), 0u);
}

// Counts the lost and reset notices the list delivers to it.
class cCountingResource : public cDeviceResource
{
public:
    int lost = 0, reset = 0;
    void OnDeviceLost() override { ++lost; }
    void OnDeviceReset() override { ++reset; }
};

TEST(DeviceResourceList, RegistrationIsUniqueAndDestructionLeaves)
{
    const size_t before = cDeviceResource::GetRegisteredCount();
    {
        cCountingResource r;
        // Register reports whether the pointer was newly added, so a second call with the same
        // pointer is refused and the count grows by one only.
        EXPECT_TRUE(cDeviceResource::Register(&r));
        EXPECT_FALSE(cDeviceResource::Register(&r));
        EXPECT_EQ(cDeviceResource::GetRegisteredCount(), before + 1);
        // Notices go to every registered resource, so r receives each exactly once.
        cDeviceResource::NotifyDeviceLost();
        cDeviceResource::NotifyDeviceReset();
        EXPECT_EQ(r.lost, 1);
        EXPECT_EQ(r.reset, 1);
        EXPECT_TRUE(cDeviceResource::Unregister(&r));
        EXPECT_FALSE(cDeviceResource::Unregister(&r));
        // Registered again before leaving scope, so the check after the block proves that
        // destruction itself removes it.
        cDeviceResource::Register(&r);
    }
    EXPECT_EQ(cDeviceResource::GetRegisteredCount(), before);
}
} // namespace
