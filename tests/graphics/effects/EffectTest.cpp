#include "engine/graphics/effects/cEffect.h"
#include "engine/graphics/device/cLight.h"
#include "engine/graphics/materials/cMaterial.h"
#include "engine/graphics/effects/cShaderResource.h"
#include "tests/graphics/models/ModelTestFixture.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace
{
// An effect with the parameters and techniques it is given; each call is noted, and every call fails when
// `failing` is set.
class cFakeEffect : public cGpuEffect
{
public:
    // These are the names the fake knows. Handles point at these strings, so a name must stay in
    // the set while a handle to it is in use.
    std::set<std::string> names;
    std::vector<std::string> calls;
    bool failing = false;
    HRESULT beginResult = S_OK;
    HRESULT passResult = S_OK;

    D3DXHANDLE Handle(const char* name)
    {
        const auto it = names.find(name);
        // A std::set element keeps a fixed address, so the element's address serves as an opaque
        // handle. An unknown name gives null, as a missing parameter does.
        return it == names.end() ? nullptr : &*it;
    }
    // Turns a handle back into text for the call log; null prints as "null", so a call with a
    // missing handle still shows up.
    static std::string Name(D3DXHANDLE h) { return h ? *static_cast<const std::string*>(h) : "null"; }
    HRESULT Note(const std::string& call)
    {
        calls.push_back(call);
        // While failing is set, every noted call fails, which drives the TL_VERIFY log checks.
        return failing ? E_FAIL : S_OK;
    }

    D3DXHANDLE GetParameterByName(D3DXHANDLE, const char* name) override { return Handle(name); }
    D3DXHANDLE GetTechniqueByName(const char* name) override { return Handle(name); }
    HRESULT SetTechnique(D3DXHANDLE t) override { return Note("technique " + Name(t)); }
    HRESULT SetFloat(D3DXHANDLE p, float) override { return Note("float " + Name(p)); }
    HRESULT SetVector(D3DXHANDLE p, const float (&)[4]) override { return Note("vector " + Name(p)); }
    HRESULT SetFloatArray(D3DXHANDLE p, const float*, uint32_t n) override
    {
        return Note("floats " + Name(p) + " " + std::to_string(n));
    }
    HRESULT SetVectorArray(D3DXHANDLE p, const float*, uint32_t n) override
    {
        return Note("vectors " + Name(p) + " " + std::to_string(n));
    }
    HRESULT SetMatrix(D3DXHANDLE p, const float*) override { return Note("matrix " + Name(p)); }
    HRESULT Begin(uint32_t* passes, uint32_t flags) override
    {
        *passes = 1;
        // Begin and BeginPass bypass Note, so failing does not affect them; their results come
        // from beginResult and passResult.
        calls.push_back("begin " + std::to_string(flags));
        return beginResult;
    }
    HRESULT BeginPass(uint32_t pass) override
    {
        calls.push_back("pass " + std::to_string(pass));
        return passResult;
    }
    HRESULT EndPass() override { return Note("end pass"); }
    HRESULT End() override { return Note("end"); }
};

class EffectTest : public ModelTest
{
};
} // namespace

TEST_F(EffectTest, ShaderKindsLoadAsEmptyResources)
{
    const struct
    {
        const char* extension;
        const char* kind;
    } cases[] = {{"fx", "fx"}, {"fxo", "fx"}, {"glsl", "glsl"}, {"ps3shader", "ps3shader"}};
    for (const auto& c : cases)
    {
        // Each extension is registered with a tiny body. Acquiring it must not build an effect,
        // which the null GetEffect shows.
        cResource* shader = Add(c.extension, std::string("s.") + c.extension, "float4 main;", 12);
        EXPECT_STREQ(shader->GetTypeName(), c.kind) << c.extension;
        EXPECT_EQ(shader->Acquire(), 1);
        ASSERT_NE(dynamic_cast<cShaderResource*>(shader), nullptr);
        EXPECT_EQ(static_cast<cShaderResource*>(shader)->GetEffect(), nullptr);
        EXPECT_EQ(shader->Release(), 0);
    }
    // They share the base name registry, so they are found like any resource.
    EXPECT_NE(cResourceRegistry<cResource>::Get().Find("s.fx"), nullptr);
}

TEST_F(EffectTest, FindShaderFindsNothingWhileEffectsAreOff)
{
    cResource* shader = Add("fx", "default", nullptr, 0);
    shader->Acquire();
    // Effects are off in this fixture, so FindShader gives null for every name, including one that
    // exists. A shader reference also stays empty without acquiring anything, which the unchanged
    // count of 1 proves.
    EXPECT_FALSE(AreEffectsEnabled());
    EXPECT_EQ(FindShader(""), nullptr);
    EXPECT_EQ(FindShader("default"), nullptr);
    cShaderRef ref;
    ref.SetByNameCStr("default");
    EXPECT_EQ(ref.Get(), nullptr);
    ref.SetByNameCStr(nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(shader->GetRefCount(), 1);
    shader->Release();
}

TEST_F(EffectTest, FailedParameterCallsLogTheCheckThatFailed)
{
    cFakeEffect effect;
    effect.names = {"p"};
    effect.failing = true;
    // The variable is bound to a known name while every fake call fails, so each setter should
    // produce exactly one failed-check line.
    const cDirectXShaderVariable v(&effect, effect.Handle("p"));
    const cVector4 vectors[2];
    const cColor colors[2];
    const GSceneVector2 pairs[3];
    const float raw[16] = {};
    const struct
    {
        std::function<void()> set;
        const char* text;
    } cases[] = {
        {[&] { v.SetFloat(1.0f); }, "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetFloat( m_hHandle, f ))"},
        {[&] { v.SetMatrix(raw); }, "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetMatrix( m_hHandle, m4x4 ))"},
        {[&] { v.SetMatrix(cMatrix()); }, "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetMatrix( m_hHandle, m ))"},
        {[&] { v.SetColor(cColor(1, 1, 1, 1)); },
         "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &c.v[0], 4 ))"},
        {[&] { v.SetVector(cVector4()); }, "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetVector( m_hHandle, v ))"},
        {[&] { v.SetVector2(GSceneVector2()); },
         "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &v.x, 2 ))"},
        {[&] { v.SetVector3(cVector3()); },
         "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &v.x, 3 ))"},
        {[&] { v.SetVector2Array(pairs, 3); },
         "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, (float*)ptr, size*2 ))"},
        {[&] { v.SetVectorArray(vectors, 2); },
         "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetVectorArray( m_hHandle, (const D3DXVECTOR4*)ptr, size ))"},
        {[&] { v.SetVectorArray(colors, 2); },
         "TL_VERIFY FAILED: SUCCEEDED(m_pEffect->SetVectorArray( m_hHandle, (const D3DXVECTOR4*)ptr, size ))"},
    };
    for (const auto& c : cases)
    {
        CaptureStderr();
        c.set();
        const std::string log = GetCapturedStderr();
        // Exactly one failure line is expected per setter; a second line would mean the setter
        // made more than one effect call.
        EXPECT_EQ(CountOf(log, c.text), 1u) << log;
    }
    EXPECT_EQ(effect.calls.size(), std::size(cases));
    // Entry 7 is SetVector2Array with 3 pairs, which is sent through SetFloatArray as 3 * 2 = 6
    // floats.
    EXPECT_EQ(effect.calls[7], "floats p 6") << "pairs are sent as twice as many floats";

    // With a null handle no effect call is made and nothing is logged.
    const cDirectXShaderVariable missing(&effect, effect.Handle("absent"));
    CaptureStderr();
    missing.SetFloat(1.0f);
    missing.SetVectorArray(vectors, 2);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(effect.calls.size(), std::size(cases)) << "a missing parameter is not set";
}

TEST_F(EffectTest, BeginTakesTheTechniqueOfTheMostLightsItHas)
{
    auto owned = std::make_unique<cFakeEffect>();
    cFakeEffect& fake = *owned;
    // Techniques exist only for zero and one light. Three enabled lights therefore use lights1,
    // the most the effect has, and the light arrays are sent with one entry each.
    fake.names = {"default", "lights0", "lights1", "light_positions", "light_colors"};
    cEffect effect(std::move(owned));
    m_pGraphics->SetLighting(true);
    cLight first, second, third;
    first.Enable();
    second.Enable();
    third.Enable();
    ASSERT_TRUE(effect.Begin());
    // The light arrays are set before the technique is chosen, and beginning the effect is
    // followed by pass 0.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"vectors light_positions 1", "vectors light_colors 1",
                                                    "technique lights1", "begin 1", "pass 0"}));
    effect.End();
    fake.calls.clear();
    m_pGraphics->SetLighting(false);
    ASSERT_TRUE(effect.Begin());
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"technique default", "begin 1", "pass 0"}))
        << "without lighting the requested technique is used";
}

TEST_F(EffectTest, BeginFailsWhenTheEffectOrItsPassCannotBegin)
{
    auto owned = std::make_unique<cFakeEffect>();
    cFakeEffect& fake = *owned;
    cEffect effect(std::move(owned));
    fake.beginResult = E_FAIL;
    // When Begin fails the sequence stops there, and no pass is tried.
    EXPECT_FALSE(effect.Begin());
    EXPECT_EQ(fake.calls.back(), "begin 1");
    fake.beginResult = S_OK;
    fake.passResult = E_FAIL;
    EXPECT_FALSE(effect.Begin());
    EXPECT_EQ(fake.calls.back(), "end") << "a pass that cannot begin ends the effect";
    // An effect built without an interface cannot begin.
    EXPECT_FALSE(cEffect(nullptr).Begin());
}

TEST_F(EffectTest, UpdateVariablesFeedsTheDevicesState)
{
    auto owned = std::make_unique<cFakeEffect>();
    cFakeEffect& fake = *owned;
    // Only these names exist, so the expected list shows which device values UpdateVariables finds
    // parameters for. texture_matrix1 is named but not sent, and only stage 0 has a texture bound.
    fake.names = {"world", "view_projection", "constant_color", "texture_matrix0", "texture_matrix1"};
    cEffect effect(std::move(owned));
    cTextureResource* a = AddTexture("a");
    a->Acquire();
    m_pGraphics->SetTexture(0, a->GetTexture());
    EXPECT_TRUE(effect.UpdateVariables());
    // UpdateVariables also begins the effect, as the trailing begin and pass entries show. That
    // leaves the graphics in effect mode, which the test ends before releasing the texture.
    EXPECT_TRUE(m_pGraphics->IsEffectMode());
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"matrix texture_matrix0", "floats constant_color 4",
                                                    "matrix world", "matrix view_projection", "begin 1",
                                                    "pass 0"}));
    m_pGraphics->EndEffectMode();
    a->Release();
}

TEST_F(EffectTest, MaterialsNeverFeedEffectsWhileTheSwitchIsOff)
{
    cResource* shader = Add("fx", "default", nullptr, 0);
    cMaterial material;
    // SetEffect takes a reference, bringing the count to 1, even with effects off; Clear gives it
    // back.
    material.SetEffect(static_cast<cShaderResource*>(shader));
    EXPECT_EQ(shader->GetRefCount(), 1);
    material.UpdateEffectVariables();
    material.Apply();
    EXPECT_FALSE(m_pGraphics->IsEffectMode());
    material.Clear();
    EXPECT_EQ(shader->GetRefCount(), 0);
}
