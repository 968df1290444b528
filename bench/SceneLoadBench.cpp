// Building a 2,000-object scene from its binary form (what archives hold) and from its XML source (what folder
// sources hold): read, or parse and compile (taking the tables as the scene resource does), then build the live
// object tree through the scene manager and free it.
// The XML case alternates with the binary case and reports ratio_xml_to_binary, its time over the binary one's.

#include "bench/SideBySide.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/cSceneCompiler.h"
#include "engine/scene/cSceneManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kForms = 20;
constexpr int kGroups = 9;
constexpr int kItems = 10;

// 20 forms of 9 groups of 10 items, each with a placement, some with a colour and properties: 2,000 objects
// below the root (20 + 180 + 1,800). The items' properties are ones the plain kind keeps without a warning, so the
// figures are not the log's.
std::string SceneXml()
{
    std::string xml = "<scene>";
    for (int f = 0; f < kForms; ++f)
    {
        xml += "<object name=\"form" + std::to_string(f) + "\" local=\"1 0 0 0 1 0 0 0 1 512 384 " +
               std::to_string(f) + "\" sort=\"" + std::to_string(f) + "\">";
        xml += "<add_motion name=\"appear\" first=\"0\" last=\"10\" length=\"0.3\"/>";
        for (int g = 0; g < kGroups; ++g)
        {
            xml += "<object name=\"group" + std::to_string(g) + "\" local=\"1 0 0 0 1 0 0 0 1 0 " +
                   std::to_string(g * 40) + " 0\">";
            for (int i = 0; i < kItems; ++i)
                xml += "<object name=\"item" + std::to_string(i) + "\" local=\"1 0 0 0 1 0 0 0 1 " +
                       std::to_string(i * 30) + " 0 -1\" color=\"" + (i % 2 ? "1" : "0.5") +
                       "\" width=\"" + std::to_string(20 + i) + "\" height=\"30\"/>";
            xml += "</object>";
        }
        xml += "</object>";
    }
    return xml + "</scene>";
}

void BuildAndFree(const cCompiledScene& scene)
{
    cSceneManager* manager = GetSceneManager();
    delete manager->CreateObjectFromNode(&scene.GetRoot(), nullptr);
}

std::unique_ptr<cCompiledScene> FromXml(const std::string& xml)
{
    // As the scene resource does with a folder source: the compiled tables are taken as they are.
    cXmlDocument document;
    document.ParseText(xml);
    return cCompiledScene::FromTables(cSceneCompiler::Compile(document.root, "bench"), "bench");
}

std::string BinaryOf(const std::string& xml)
{
    cMemoryStream binary;
    FromXml(xml)->Write(binary);
    return std::string(reinterpret_cast<const char*>(binary.GetData()), binary.GetSize());
}

void BuildFromBinary(const std::string& binary)
{
    cMemoryStream stream;
    stream.Write(binary.data(), static_cast<uint32_t>(binary.size()));
    stream.Seek(0, cStream::ORIGIN_BEGIN);
    BuildAndFree(*cCompiledScene::Read(stream, "bench"));
}

void BM_SceneFromBinary(benchmark::State& state)
{
    const std::string binary = BinaryOf(SceneXml());
    for (auto _ : state)
        BuildFromBinary(binary);
    state.counters["objects"] = kForms * (1 + kGroups * (1 + kItems));
    state.counters["bytes"] = static_cast<double>(binary.size());
}

// Both, alternating in one run (the goal: the XML case within 1.5x of the binary one).
void BM_SceneFromXml(benchmark::State& state)
{
    const std::string xml = SceneXml();
    const std::string binary = BinaryOf(xml);
    MeasureSideBySide(
        state, "ratio_xml_to_binary", [&] { BuildAndFree(*FromXml(xml)); }, [&] { BuildFromBinary(binary); });
    state.counters["bytes"] = static_cast<double>(xml.size());
}

// The XML case's steps one by one, and the binary reader's, to see where the difference between the two goes.
void BM_SceneXmlParse(benchmark::State& state)
{
    const std::string xml = SceneXml();
    for (auto _ : state)
    {
        cXmlDocument document;
        benchmark::DoNotOptimize(document.ParseText(xml));
    }
}

void BM_SceneXmlCompile(benchmark::State& state)
{
    cXmlDocument document;
    document.ParseText(SceneXml());
    for (auto _ : state)
        benchmark::DoNotOptimize(cSceneCompiler::Compile(document.root, "bench"));
}

void BM_SceneTablesCheck(benchmark::State& state)
{
    cXmlDocument document;
    document.ParseText(SceneXml());
    const cSceneTables tables = cSceneCompiler::Compile(document.root, "bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(cCompiledScene::FromTables(tables, "bench"));
}

void BM_SceneBinaryRead(benchmark::State& state)
{
    const std::string binary = BinaryOf(SceneXml());
    for (auto _ : state)
    {
        cMemoryStream stream;
        stream.Write(binary.data(), static_cast<uint32_t>(binary.size()));
        stream.Seek(0, cStream::ORIGIN_BEGIN);
        benchmark::DoNotOptimize(cCompiledScene::Read(stream, "bench"));
    }
}

} // namespace

BENCHMARK(BM_SceneFromBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFromXml)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneXmlParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneXmlCompile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneTablesCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneBinaryRead)->Unit(benchmark::kMicrosecond);
