/*
 * Checks the recording device, which validates and logs calls without drawing, together with the
 * FVF and declaration layout helpers. The tests cover Direct3D default states, refusal of a
 * zero-sized back buffer, loss and reset, lock and draw bounds, objects unbinding when destroyed,
 * buffer size limits and query latency. Params builds present parameters, by default 640x480 with
 * a depth buffer. QuadScene gives each draw test a device in an open scene with one quad's buffers
 * bound, so each test only sets the vertex format and draws.
 */
#include "platform/gpu/VertexFormats.h"
#include "platform/gpu/cRecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
D3DPRESENT_PARAMETERS Params(uint32_t w = 640, uint32_t h = 480)
{
    D3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = w;
    p.BackBufferHeight = h;
    p.EnableAutoDepthStencil = true;
    return p;
}

TEST(GpuRecordingDevice, StartsWithDirect3DDefaults)
{
    auto dev = cRecordingDevice::Create(Params());
    ASSERT_NE(dev, nullptr);
    // Creation starts from Direct3D's defaults and records no calls. Texture coordinate index 3 on
    // stage 3 follows Direct3D's rule that each stage defaults to its own index, and the viewport
    // takes the back-buffer width.
    EXPECT_EQ(dev->GetRenderState(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(dev->GetRenderState(D3DRS_CULLMODE), D3DCULL_CCW);
    EXPECT_EQ(dev->GetRenderState(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(dev->GetTextureStageState(0, D3DTSS_COLOROP), D3DTOP_MODULATE);
    EXPECT_EQ(dev->GetTextureStageState(1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_EQ(dev->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX), 3u);
    EXPECT_EQ(dev->GetSamplerState(0, D3DSAMP_MINFILTER), D3DTEXF_POINT);
    EXPECT_EQ(dev->GetViewport().Width, 640u);
    EXPECT_TRUE(dev->GetCallLog().empty());
}

TEST(GpuRecordingDevice, ZeroSizedBackBufferIsRefused)
{
    // A zero width makes Create return null instead of a device.
    EXPECT_EQ(cRecordingDevice::Create(Params(0, 480)), nullptr);
}

TEST(GpuRecordingDevice, ResetRestoresDefaultsAndFailuresKeepTheDeviceLost)
{
    auto dev = cRecordingDevice::Create(Params());
    // Sequence: lighting is changed, the device is lost, and exactly one Reset is set to fail.
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SimulateDeviceLost();
    dev->FailNextResets(1);
    // The failed reset leaves the device waiting for a reset and keeps the old 640 width.
    EXPECT_EQ(dev->Reset(Params(800, 600)), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->GetPresentParameters().BackBufferWidth, 640u);
    // The second reset takes the new size and puts lighting back to its default of 1. Both Reset
    // calls are counted, including the failed one.
    EXPECT_EQ(dev->Reset(Params(800, 600)), S_OK);
    EXPECT_EQ(dev->TestCooperativeLevel(), S_OK);
    EXPECT_EQ(dev->GetPresentParameters().BackBufferWidth, 800u);
    EXPECT_EQ(dev->GetRenderState(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(dev->CountCalls(eGpuCall::Reset), 2u);
}

TEST(GpuRecordingDevice, BufferLocksStayInsideTheBuffer)
{
    auto dev = cRecordingDevice::Create(Params());
    // A 64-byte buffer.
    auto vb = dev->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED);
    void* p = nullptr;
    // Offset 60 with size 8 ends at byte 68, past 64, so the lock is refused and p stays null.
    EXPECT_EQ(vb->Lock(60, 8, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(p, nullptr);
    // A size of 0 means the rest of the buffer, but offset 65 already starts past the end.
    EXPECT_EQ(vb->Lock(65, 0, &p, 0), D3DERR_INVALIDCALL);
    // Offset 48 with size 0 locks the last 16 bytes.
    ASSERT_EQ(vb->Lock(48, 0, &p, 0), S_OK);
    // A buffer can hold only one lock at a time, and only one Unlock matches it.
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), D3DERR_INVALIDCALL) << "second lock";
    EXPECT_EQ(vb->Unlock(), S_OK);
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
}

// A device in a scene with one quad bound: four 12-byte vertices and its six indices.
struct QuadScene
{
    // The member initialisers run before this body, in declaration order, so dev must stay
    // declared before vb and ib, which are created from it. vb is 48 bytes, four XYZ vertices; ib
    // is 12 bytes, six indices. No vertex format is set here.
    QuadScene()
    {
        void* p = nullptr;
        const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
        ib->Lock(0, 0, &p, 0);
        std::memcpy(p, quad, sizeof quad);
        ib->Unlock();
        dev->SetStreamSource(vb.get(), 0, 12);
        dev->SetIndices(ib.get());
        dev->BeginScene();
    }
    std::shared_ptr<cRecordingDevice> dev = cRecordingDevice::Create(Params());
    std::shared_ptr<cGpuVertexBuffer> vb = dev->CreateVertexBuffer(4 * 12, 0, D3DFVF_XYZ, D3DPOOL_MANAGED);
    std::shared_ptr<cGpuIndexBuffer> ib = dev->CreateIndexBuffer(12, 0, D3DPOOL_MANAGED);
};

TEST(GpuRecordingDevice, DrawOutsideTheBoundBuffersFails)
{
    QuadScene scene;
    auto& dev = scene.dev;
    dev->SetFVF(D3DFVF_XYZ);
    // The whole quad fits the bound buffers.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), S_OK);
    // A base vertex of 1 makes index 3 address vertex 4, one past the four.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL) << "base vertex";
    // Starting at index 3, two triangles read indices 3 to 8, past the six held.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL) << "indices";
    dev->SetIndices(nullptr);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
}

TEST(GpuRecordingDevice, DrawWhoseLastVertexReachesPastTheBufferFails)
{
    QuadScene scene;
    auto& dev = scene.dev;
    // 20-byte vertices read at a 12-byte stride: the fourth one ends 8 bytes past the buffer.
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    // The vertex at offset 36 ends at byte 56, past the 48-byte buffer.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    // A declaration whose texture coordinates lie beyond the stride.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, kDeclEnd};
    auto declaration = dev->CreateVertexDeclaration(elements);
    dev->SetVertexDeclaration(declaration.get());
    // The texture coordinates at 16 to 24 go beyond the 12-byte stride, so the last vertex reads
    // bytes 36 to 60.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->GetErrorText(), "draw reads past the vertex buffer");
    // Setting an FVF replaces the declaration, and the draw succeeds again.
    dev->SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), S_OK);
}

TEST(GpuRecordingDevice, ARangeDrawnAgainIsCheckedAgainstTheIndicesItHoldsNow)
{
    QuadScene scene;
    auto& dev = scene.dev;
    dev->SetFVF(D3DFVF_XYZ);
    ASSERT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), S_OK);
    // The same range, its last index now 4: one vertex past the four of the buffer.
    void* p = nullptr;
    // Bytes 10 and 11 are the sixth index.
    ASSERT_EQ(scene.ib->Lock(10, 2, &p, 0), S_OK);
    const uint16_t past = 4;
    std::memcpy(p, &past, sizeof past);
    // A draw is refused while its index buffer is locked.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL) << "while locked";
    scene.ib->Unlock();
    // After unlocking, the draw is checked against the current contents, not the first draw's
    // success.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->GetErrorText(), "draw reads past the vertex buffer");
    // Another buffer bound in its place is read for itself.
    auto other = dev->CreateIndexBuffer(12, 0, D3DPOOL_MANAGED);
    dev->SetIndices(other.get());
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), S_OK) << "all indices 0";
    dev->SetIndices(scene.ib.get());
    // Rebinding the changed buffer brings the out-of-range index back.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
}

TEST(GpuRecordingDevice, DestroyedObjectsLeaveTheirBindings)
{
    auto dev = cRecordingDevice::Create(Params());
    auto tex = dev->CreateTexture(8, 8, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    dev->SetTexture(2, tex.get());
    // The render target's size becomes the target size.
    ASSERT_EQ(dev->SetRenderTarget(tex.get()), S_OK);
    EXPECT_EQ(dev->GetTargetWidth(), 8u);
    EXPECT_EQ(dev->CountDefaultPoolObjects(), 1u);
    // Destroying the texture clears its stage-2 binding and its render-target binding, and removes
    // it from the default-pool count.
    tex.reset();
    EXPECT_EQ(dev->GetTexture(2), nullptr);
    EXPECT_EQ(dev->GetRenderTarget(), nullptr);
    EXPECT_EQ(dev->CountDefaultPoolObjects(), 0u);
}

TEST(GpuRecordingDevice, ObjectsMayOutliveTheirDevice)
{
    auto dev = cRecordingDevice::Create(Params());
    auto vb = dev->CreateVertexBuffer(16, 0, D3DFVF_XYZ, D3DPOOL_MANAGED);
    // The buffer outlives the device and then reports no device.
    dev.reset();
    EXPECT_EQ(vb->GetDevice(), nullptr);
}

TEST(GpuRecordingDevice, TextureOfUnknownFormatIsRefused)
{
    auto dev = cRecordingDevice::Create(Params());
    // Both an unknown format and a zero width are refused.
    EXPECT_EQ(dev->CreateTexture(8, 8, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED), nullptr);
    EXPECT_EQ(dev->CreateTexture(0, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED), nullptr);
    // A managed texture created without render-target usage cannot become the render target. The
    // temporary texture lives until the end of this full expression.
    EXPECT_EQ(dev->SetRenderTarget(dev->CreateTexture(8, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED).get()),
              D3DERR_INVALIDCALL);
}

TEST(GpuRecordingDevice, UnusableBufferSizesAreRefusedWithTheirReason)
{
    auto dev = cRecordingDevice::Create(Params());
    // Sizes of zero and one byte over kGpuMaxBufferBytes are both refused, and the error text
    // names which kind of buffer failed.
    for (uint32_t length : {0u, kGpuMaxBufferBytes + 1})
    {
        EXPECT_EQ(dev->CreateVertexBuffer(length, 0, D3DFVF_XYZ, D3DPOOL_MANAGED), nullptr) << length;
        EXPECT_EQ(dev->GetErrorText(), "vertex buffer size out of range") << length;
        EXPECT_EQ(dev->CreateIndexBuffer(length, 0, D3DPOOL_MANAGED), nullptr) << length;
        EXPECT_EQ(dev->GetErrorText(), "index buffer size out of range") << length;
    }
    EXPECT_NE(dev->CreateIndexBuffer(16, 0, D3DPOOL_MANAGED), nullptr);
}

TEST(GpuRecordingDevice, QueryLatencyCountsDownPolls)
{
    auto dev = cRecordingDevice::Create(Params());
    // With a latency of 2, the first two polls return S_FALSE and the third returns S_OK.
    dev->SetQueryLatency(2);
    auto q = dev->CreateEventQuery();
    q->Issue();
    EXPECT_EQ(q->GetData(D3DGETDATA_FLUSH), S_FALSE);
    EXPECT_EQ(q->GetData(D3DGETDATA_FLUSH), S_FALSE);
    EXPECT_EQ(q->GetData(D3DGETDATA_FLUSH), S_OK);
}

TEST(GpuVertexFormats, SizesAndOffsets)
{
    struct Case
    {
        uint32_t fvf;
        uint32_t size;
        // Byte offsets of the diffuse colour and the first texture coordinates; -1 when the format
        // lacks them.
        int diffuse;
        int tex0;
    };
    // Worked sizes: position and normal take 24 bytes, so tex0 sits at 24, and two u,v pairs bring
    // the size to 40. XYZRHW is 16 bytes, which puts diffuse at 16 and the size at 20.
    const Case cases[] = {
        {D3DFVF_XYZ | D3DFVF_TEX1, 20, -1, 12},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24, 12, 16},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE, 16, 12, -1},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2, 40, -1, 24},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20, 16, -1},
    };
    for (const Case& c : cases)
    {
        const cVertexLayout layout = LayoutFromFVF(c.fvf);
        EXPECT_EQ(GetFVFVertexSize(c.fvf), c.size) << std::hex << c.fvf;
        EXPECT_EQ(layout.diffuse, c.diffuse) << std::hex << c.fvf;
        EXPECT_EQ(layout.texOffset[0], c.tex0) << std::hex << c.fvf;
    }
}

TEST(GpuVertexFormats, DeclarationWithoutEndMarkerIsRefused)
{
    auto dev = cRecordingDevice::Create(Params());
    // 80 elements with no end marker; creation must refuse them.
    std::vector<D3DVERTEXELEMENT9> elements(80, D3DVERTEXELEMENT9{0, 0, D3DDECLTYPE_FLOAT3, 0, 0, 0});
    EXPECT_EQ(dev->CreateVertexDeclaration(elements.data()), nullptr);
    // With the marker at index 2, only a float3 position and a float2 texcoord at 12 count, giving
    // a 20-byte stride; the elements after the marker are ignored.
    elements[2] = kDeclEnd;
    elements[1] = D3DVERTEXELEMENT9{0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0};
    auto decl = dev->CreateVertexDeclaration(elements.data());
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->GetLayout().stride, 20u);
    EXPECT_EQ(decl->GetLayout().texOffset[0], 12);
}
} // namespace
