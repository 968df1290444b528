#include "engine/core/SingletoneBase.h"
#include "engine/graphics/device/cDeviceResource.h"
#include "engine/graphics/device/cDirectXVertexBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// A loading thread makes dynamic buffers (they join the device-resource list) and fills them while the main
// thread walks the list for a reset. The list is locked, and buffers touch no device off the main thread.
TEST(DeviceResourceThreads, LoadingThreadJoinsTheListWhileTheMainThreadWalksIt)
{
    SingletoneBase::DestroyAll();
    const size_t before = cDeviceResource::GetRegisteredCount();
    constexpr int kBuffers = 200;
    std::vector<std::unique_ptr<cDirectXVertexBuffer>> made(kBuffers);
    std::atomic<bool> done{false};
    std::thread loader([&] {
        const float vertex[3] = {1, 2, 3};
        for (auto& buffer : made)
        {
            buffer = std::make_unique<cDirectXVertexBuffer>(D3DFVF_XYZ, nullptr, 0);
            buffer->SetDynamic(true);
            buffer->Assign(vertex, 1);
        }
        done = true;
    });
    int walks = 0;
    while (!done || walks == 0)
    {
        cDeviceResource::NotifyDeviceLost();
        ++walks;
    }
    loader.join();
    EXPECT_EQ(cDeviceResource::GetRegisteredCount(), before + kBuffers);
    for (const auto& buffer : made)
        EXPECT_EQ(buffer->GetCount(), 1u);
    made.clear();
    EXPECT_EQ(cDeviceResource::GetRegisteredCount(), before);
}
} // namespace
