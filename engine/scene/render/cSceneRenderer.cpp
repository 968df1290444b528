#include "engine/scene/render/cSceneRenderer.h"

#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cDepthStencilSurface.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/device/cLight.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/device/cScreenQuad.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/render/cSceneLightList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Blur restarts only on a change within one class of screen modes: {1, 2}, or everything else.
bool IsSameBlurModeClass(int32_t a, int32_t b)
{
    const auto inPair = [](int32_t mode) { return mode == 1 || mode == 2; };
    return inPair(a) == inPair(b);
}

int32_t CurrentScreenMode()
{
    return cGraphics::IsCreated() ? cGraphics::GetInstance()->GetScreenMode() : 0;
}

// The items are drawn in sort order, which scatters them over the heap; without help every draw would wait for
// memory twice, for its object and then for its drawable. So the object of an item a little ahead is fetched first,
// and once it has arrived its drawable, in time for their turn.
constexpr size_t kObjectAhead = 12;
constexpr size_t kDrawableAhead = 6;
constexpr size_t kCacheLine = 64;
constexpr size_t kDrawableBytes = 4 * kCacheLine;

// The helpers below must be inlined before GCC judges them: a prefetch counts as no effect, so a call to a helper
// that does nothing else is a call to a pure function whose result nobody uses, and is removed.
#define FM_PREFETCH_HELPER [[gnu::always_inline]] inline

FM_PREFETCH_HELPER void PrefetchBytes(const void* address, size_t bytes)
{
    const auto* at = static_cast<const char*>(address);
    for (size_t offset = 0; offset < bytes; offset += kCacheLine)
        __builtin_prefetch(at + offset);
}

FM_PREFETCH_HELPER void PrefetchObject(const cGameObject& object)
{
    __builtin_prefetch(&object);
    PrefetchBytes(&object.GetNode().GetWorldMatrix(), sizeof(cMatrix));
    __builtin_prefetch(&object.GetNode().GetWorldColor());
}

FM_PREFETCH_HELPER void PrefetchAhead(const cRenderList& list, size_t i)
{
    if (i + kObjectAhead < list.size())
        PrefetchObject(*list[i + kObjectAhead].m_pObject);
    if (i + kDrawableAhead < list.size())
        if (const cDrawable* drawable = list[i + kDrawableAhead].m_pObject->GetDrawable())
            PrefetchBytes(drawable, kDrawableBytes);
}

template <class Key>
bool KeyLess(const Key& a, const Key& b)
{
    if (a.sort != b.sort)
        return a.sort < b.sort;
    if (a.flags != b.flags)
        return a.flags > b.flags;
    return a.depth > b.depth;
}

// Unsigned order of the result is the order of the float: negative floats reversed, positive ones above them.
uint32_t AscendingBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Byte `digit` (0 = lowest) of a key: the 64-bit key, or the 96-bit one (`low` below `high`).
template <class Key>
uint32_t KeyByte(const Key& key, int digit)
{
    if constexpr (Key::kDigits == 8)
        return static_cast<uint32_t>(key.key >> (8 * digit)) & 0xFFu;
    else
        return digit < 4 ? (key.low >> (8 * digit)) & 0xFFu
                         : static_cast<uint32_t>(key.high >> (8 * (digit - 4))) & 0xFFu;
}

// Least significant byte first over the bytes of the keys. A byte that is the same in every key (the sort values
// and flags of most scenes, the high bytes of depths close together) costs no pass, so a frame usually takes five
// linear passes instead of n log n comparisons.
template <class Key>
void RadixSort(std::vector<Key>& keys, std::vector<Key>& buffer)
{
    constexpr int kDigits = Key::kDigits;
    constexpr uint32_t kBuckets = 256;
    uint32_t counts[kDigits][kBuckets] = {};
    for (const Key& key : keys)
        for (int digit = 0; digit < kDigits; ++digit)
            ++counts[digit][KeyByte(key, digit)];
    buffer.resize(keys.size());
    for (int digit = 0; digit < kDigits; ++digit)
    {
        uint32_t* offsets = counts[digit];
        if (offsets[KeyByte(keys.front(), digit)] == keys.size())
            continue;
        uint32_t total = 0;
        for (uint32_t bucket = 0; bucket < kBuckets; ++bucket)
            total += std::exchange(offsets[bucket], total);
        for (const Key& key : keys)
            buffer[offsets[KeyByte(key, digit)]++] = key;
        keys.swap(buffer);
    }
}

} // namespace

bool RenderItemLess(const cRenderItem& a, const cRenderItem& b)
{
    struct cKey
    {
        int32_t sort;
        uint32_t flags;
        float depth;
    };
    return KeyLess(cKey{a.m_pObject->GetSort(), a.m_flags, a.m_pObject->GetRenderDepth()},
                   cKey{b.m_pObject->GetSort(), b.m_flags, b.m_pObject->GetRenderDepth()});
}

cSceneRenderer::cSceneRenderer()
{
    m_items.reserve(kReservedItems);
    m_keys.reserve(kReservedItems);
    m_keyBuffer.reserve(kReservedItems);
    m_narrowKeys.reserve(kReservedItems);
    m_narrowBuffer.reserve(kReservedItems);
    m_sorted.reserve(kReservedItems);
    MakeDefaultGameCamera(m_screenCamera);
}

void cSceneRenderer::SortItems(cRenderList& list)
{
    // The order of RenderItemLess as one unsigned number: the sort value ascending, the flags descending, the depth
    // descending (far first). Items with equal keys may come in any order. The keys come from the items alone.
    if (list.empty())
        return;
    const bool layered = MeasureLayers(list);
    int64_t lowest = std::numeric_limits<int64_t>::max();
    int64_t highest = std::numeric_limits<int64_t>::min();
    uint32_t flags = 0;
    for (cRenderItem& item : list)
    {
        // A list sorted again (a batch's own list) keeps no mark of the last sort.
        item.m_flags &= ~cRenderItem::kDepthClear;
        flags |= item.m_flags;
        const int64_t sort = layered ? LayeredSort(item) : item.m_sort;
        lowest = std::min(lowest, sort);
        highest = std::max(highest, sort);
    }
    // Sort values within 2^31 of each other and no flag but opacity fit in 64 bits, as nearly every frame does.
    if (highest - lowest < (int64_t(1) << 31) && (flags & ~cRenderItem::kOpaque) == 0)
        SortByKeys(list, layered, m_narrowKeys, m_narrowBuffer, [lowest](const cRenderItem& item, int64_t sort) {
            const uint64_t rank = static_cast<uint64_t>(sort - lowest);
            const uint64_t transparent = (item.m_flags & cRenderItem::kOpaque) ? 0 : 1;
            return cNarrowKey{rank << 33 | transparent << 32 | ~AscendingBits(item.m_depth), 0};
        });
    else
        SortByKeys(list, layered, m_keys, m_keyBuffer, [](const cRenderItem& item, int64_t sort) {
            const uint64_t biased = static_cast<uint32_t>(static_cast<int32_t>(sort)) ^ 0x80000000u;
            return cSortKey{biased << 32 | ~item.m_flags, ~AscendingBits(item.m_depth), 0};
        });
    if (layered)
        MarkLayerStarts(list);
}

template <class Key, class MakeKey>
void cSceneRenderer::SortByKeys(cRenderList& list, bool layered, std::vector<Key>& keys, std::vector<Key>& buffer,
                                MakeKey makeKey)
{
    keys.clear();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const cRenderItem& item = list[i];
        Key key = makeKey(item, layered ? LayeredSort(item) : item.m_sort);
        key.index = static_cast<uint32_t>(i);
        keys.push_back(key);
    }
    RadixSort(keys, buffer);
    m_sorted.clear();
    for (const Key& key : keys)
        m_sorted.push_back(list[key.index]);
    list.assign(m_sorted.begin(), m_sorted.end());
}

void cSceneRenderer::SetLayer(cGameObject& object, bool on)
{
    ForgetLayer(object);
    if (on)
        m_layers.push_back(object.GetSerial());
    object.SetFlag(cGameObject::FLAG_LAYER, on);
}

void cSceneRenderer::ForgetLayer(const cGameObject& object)
{
    const auto it = std::find(m_layers.begin(), m_layers.end(), object.GetSerial());
    if (it != m_layers.end())
        m_layers.erase(it);
}

size_t cSceneRenderer::SpanIndex(uint32_t serial) const
{
    size_t at = 0;
    while (at < m_spans.size() && m_spans[at].serial != serial)
        ++at;
    return at;
}

bool cSceneRenderer::MeasureLayers(const cRenderList& list)
{
    m_spans.clear();
    if (m_layers.size() < 2)
        return false;
    for (uint32_t serial : m_layers)
        m_spans.push_back({serial, 0, 0, 0, false, false});
    for (const cRenderItem& item : list)
    {
        const size_t at = item.m_layer == 0 ? m_spans.size() : SpanIndex(item.m_layer);
        if (at == m_spans.size())
            continue;
        cLayerSpan& span = m_spans[at];
        const int64_t sort = item.m_sort;
        span.low = span.drawn ? std::min(span.low, sort) : sort;
        span.high = span.drawn ? std::max(span.high, sort) : sort;
        span.drawn = true;
    }
    size_t drawn = 0;
    int64_t top = 0;
    for (cLayerSpan& span : m_spans)
    {
        if (!span.drawn)
            continue;
        if (drawn++ > 0 && span.low <= top)
            span.lift = top - span.low + 1;
        top = drawn == 1 ? span.high : std::max(top, span.high + span.lift);
    }
    return drawn >= 2;
}

int32_t cSceneRenderer::LayeredSort(const cRenderItem& item) const
{
    const int32_t sort = item.m_sort;
    const size_t at = item.m_layer == 0 ? m_spans.size() : SpanIndex(item.m_layer);
    if (at == m_spans.size())
        return sort;
    return static_cast<int32_t>(std::clamp<int64_t>(sort + m_spans[at].lift, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void cSceneRenderer::MarkLayerStarts(cRenderList& list)
{
    // Every layer drawn lies wholly above the ones before it, so the lowest one drawn comes first and needs no clear.
    bool lowestSeen = false;
    for (cRenderItem& item : list)
    {
        const size_t at = item.m_layer == 0 ? m_spans.size() : SpanIndex(item.m_layer);
        if (at == m_spans.size() || m_spans[at].opened)
            continue;
        m_spans[at].opened = true;
        if (std::exchange(lowestSeen, true))
            item.m_flags |= cRenderItem::kDepthClear;
    }
}

void cSceneRenderer::RenderFrame(cGameObject& root)
{
    FollowScreenMode();
    m_items.clear();
    cGraphics* graphics = cGraphics::GetInstance();
    m_bLightingAtFrameStart = graphics->IsLighting();
    if (m_pLights)
        m_pLights->ClearMarks();
    const bool blurring = IsBlurring();
    if (blurring)
        BeginBlurPass();
    RenderScene(root, m_items, nullptr);
    if (blurring)
        EndBlurPass();
    graphics->SetLighting(m_bLightingAtFrameStart);
}

void cSceneRenderer::FollowScreenMode()
{
    const int32_t mode = CurrentScreenMode();
    if (!m_bBlurOn || mode == m_blurMode)
        return;
    if (IsSameBlurModeClass(mode, m_blurMode))
        RestartBlur();
    else
        m_blurMode = mode;
}

void cSceneRenderer::BeginBlurPass()
{
    if (!m_pBlurTarget)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->PushRenderTarget(m_pBlurTarget);
    graphics->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
}

void cSceneRenderer::EndBlurPass()
{
    if (!m_pBlurTarget)
        return;
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->PopRenderTarget();
    m_screenCamera.Apply();
    graphics->m_constantColor = cColor{1.0f, 1.0f, 1.0f, 1.0f};
    graphics->SetWorldMatrix(m_blurMatrix);
    if (m_blurMaterial.Get())
        m_blurMaterial.Get()->Apply();
    cScreenQuad::GetInstance()->Draw(true);
}

void cSceneRenderer::ComposeBlur()
{
    m_blurWeight = std::clamp(m_blurTime / kBlurSeconds, 0.0f, 1.0f);
}

void cSceneRenderer::Update(float dt)
{
    if (!IsBlurring())
        return;
    m_blurTime = std::max(m_blurTime - dt, 0.0f);
    ComposeBlur();
}

void cSceneRenderer::SetBlur(bool on, float seconds)
{
    m_bBlurOn = on;
    m_blurTime = on ? std::max(seconds, 0.0f) : 0.0f;
    m_blurMode = CurrentScreenMode();
    ComposeBlur();
}

void cSceneRenderer::RestartBlur()
{
    m_blurTime = kBlurSeconds - m_blurTime;
    m_blurMode = CurrentScreenMode();
    ComposeBlur();
}

void cSceneRenderer::SetBlurTarget(cDirectXTexture* target, const cMaterialPtr& material)
{
    m_pBlurTarget = target;
    m_blurMaterial = material;
}

void cSceneRenderer::RenderScene(cGameObject& root, cRenderList& list, const cCamera* camera)
{
    root.CollectRenderItems(list, camera);
    if (m_pLights)
        m_pLights->Apply();
    SortItems(list);
    const cCamera* current = nullptr;
    bool lighting = cGraphics::GetInstance()->IsLighting();
    for (size_t i = 0; i < list.size(); ++i)
    {
        PrefetchAhead(list, i);
        DrawItem(list[i], current, lighting);
    }
}

void cSceneRenderer::DrawItem(const cRenderItem& item, const cCamera*& current, bool& lighting)
{
    if (item.m_pCamera && item.m_pCamera != current)
    {
        // Applying is how a camera becomes the device's current one; it changes no camera data.
        const_cast<cCamera*>(item.m_pCamera)->Apply();
        current = item.m_pCamera;
    }
    // After the item's camera: the clear follows that camera's scissor box, the layer's own.
    if (item.m_flags & cRenderItem::kDepthClear)
        ClearDepthStencil();
    cGameObject& object = *item.m_pObject;
    if (m_bLightingAtFrameStart)
    {
        const bool wanted = object.HasFlag(cGameObject::FLAG_LIGHT_REC);
        if (wanted != lighting)
        {
            lighting = wanted && cLight::GetEnabledCount() > 0;
            cGraphics::GetInstance()->SetLighting(lighting);
        }
    }
    object.Render();
}
