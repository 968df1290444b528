/*
 * Keeps named software cursors (meshes with offsets) and hardware cursors (SDL cursors), and shows
 * the current one in software, hardware or system mode. SetCursor only records a name.
 * ApplyRequest, run by Update and StartCursor, makes that name current: it switches the window
 * cursor in hardware mode and the mesh and offset used for software drawing. Show picks the window
 * cursor from the mode and visibility, and Render draws the software mesh at the mouse point
 * through its own orthographic camera.
 */
#include "engine/scene/cursor/cCursorManager.h"

#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/core/geometry/Color.h"
#include "engine/core/geometry/MatrixMath.h"
#include "engine/core/cConfig.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/geometry/cRay.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/graphics/models/cMesh.h"
#include "engine/graphics/models/cModelController.h"
#include "engine/graphics/textures/cTextureResource.h"
#include "engine/graphics/textures/image/ImageFile.h"
#include "engine/graphics/textures/image/cDecodedImage.h"
#include "platform/gpu/GpuTypes.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

constexpr const char* kHardwareKey = "hardware_cursor";
constexpr const char* kSystemKey = "system_cursor";
// The software cursor sits just in front of the cursor camera's focus plane.
constexpr float kCursorDepth = -5.0f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The keys keep their last values here once the manager is gone, so the configuration never calls a dead object.
bool g_lastHardware = false;
// After the destructor rebinds the keys, only the configuration reads and writes these.
bool g_lastSystem = false;

void SetWindowCursor(SDL_Cursor* cursor)
{
    // Without an application the request is dropped, so nothing is shown.
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->SetCursor(cursor);
}

SDL_Cursor* ArrowCursor()
{
    return cWin32Application::IsCreated() ? cWin32Application::GetInstance()->GetArrowCursor() : nullptr;
}

// The whole bytes of an image resource, as stored (folder file or archive entry).
bool ReadImage(const std::string& name, cDecodedImage& image)
{
    cTextureResource* resource = GetTextureRegistry().Find(name);
    if (!resource)
    {
        // The failure is logged and reported, and the caller then stores an empty cursor.
        LOG_ERROR("Cursor image \"%s\" is not a known image; the cursor stays empty", name.c_str());
        return false;
    }
    cMemoryStream bytes;
    // The raw stored bytes are decoded into memory, where SDL can read the pixels.
    resource->ReadRawData(bytes);
    const std::vector<uint8_t> data = bytes.ReadAll();
    std::string error;
    if (!DecodeImageFile(data.data(), data.size(), image, &error))
    {
        LOG_ERROR("Cursor image \"%s\" cannot be read (%s); the cursor stays empty", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace

cCursorManager::cCursorManager()
{
    SetupCamera();
    cConfig* config = cConfig::GetInstance();
    // This is read before the keys are bound, so it tells whether either key already had text.
    // StartCursor uses it to pick hardware mode only on a first start.
    m_bModeStored = !config->GetText(kHardwareKey).empty() || !config->GetText(kSystemKey).empty();
    config->BindBoolAccessors(kHardwareKey, this, &cCursorManager::IsHardwareCursor,
                              &cCursorManager::SetHardwareCursor);
    config->BindBoolAccessors(kSystemKey, this, &cCursorManager::IsSystemCursor, &cCursorManager::SetSystemCursor);
    // The functor is kept in a member so the same one can be removed in the destructor.
    m_activationListener = MakeFunctor(this, &cCursorManager::OnActivate);
    if (cWin32Application::IsCreated())
        cWin32Application::GetInstance()->AddActivationListener(m_activationListener);
}

cCursorManager::~cCursorManager()
{
    if (cConfig::IsCreated())
    {
        cConfig* config = cConfig::GetInstance();
        // Rebinding the keys to file-level booleans means later configuration reads and writes no
        // longer reach this object's accessors.
        config->BindBool(kHardwareKey, &g_lastHardware);
        config->BindBool(kSystemKey, &g_lastSystem);
    }
    if (cWin32Application::IsCreated())
    {
        cWin32Application* application = cWin32Application::GetInstance();
        application->RemoveActivationListener(m_activationListener);
        // The window must not keep showing a cursor that is freed below.
        for (const auto& [name, cursor] : m_hardware)
            if (cursor && application->SetCursor(nullptr) != cursor)
                break;
    }
    // Each non-null cursor is freed once, and null entries from failed loads are skipped.
    for (const auto& [name, cursor] : m_hardware)
        if (cursor)
            SDL_FreeCursor(cursor);
}

void cCursorManager::AddCursor(const std::string& name, const std::string& model)
{
    // operator[] creates the entry, and an existing mesh is reused. A pointer already applied as
    // the current mesh therefore stays valid when a name is added again.
    std::unique_ptr<cMesh>& mesh = m_meshes[name];
    if (!mesh)
        mesh = std::make_unique<cMesh>();
    // The effects switch is off in this build, so the cursor gets no "default" effect: the fixed-function
    // materials draw it.
    mesh->SetModel(model);
}

void cCursorManager::SetCursorOffset(const std::string& name, float x, float y, float z)
{
    // This replaces any earlier offset. The current offset is taken from here only when
    // ApplyRequest switches to this name.
    m_offsets[name] = cVector3(x, y, z);
}

void cCursorManager::LoadHardwareCursor(const std::string& name, const std::string& image, int hotX, int hotY)
{
    // An existing name returns before anything is decoded, so a repeated load neither reads the
    // image nor makes a second cursor.
    if (m_hardware.count(name))
        return;
    cDecodedImage decoded;
    AddHardwareCursor(name, ReadImage(image, decoded) ? CreateColorCursor(decoded, hotX, hotY) : nullptr);
}

void cCursorManager::AddHardwareCursor(const std::string& name, SDL_Cursor* cursor)
{
    // When the name is already taken, the map keeps the first cursor, and the new one is freed
    // here since nothing else holds it.
    if (!m_hardware.emplace(name, cursor).second && cursor)
        SDL_FreeCursor(cursor);
}

SDL_Cursor* cCursorManager::CreateColorCursor(const cDecodedImage& image, int hotX, int hotY)
{
    // Any other format, or an image with no pixels, is refused before SDL sees it.
    if (image.format != D3DFMT_A8R8G8B8 || image.width == 0 || image.height == 0)
    {
        LOG_ERROR("A cursor needs a true-colour image with alpha; the cursor stays empty");
        return nullptr;
    }
    // A8R8G8B8 is B, G, R, A in memory: SDL's ARGB8888 on a little-endian machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.bytes.data()), int(image.width), int(image.height), 32, int(image.pitch),
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
    {
        LOG_ERROR("Cursor image refused by SDL (%s); the cursor stays empty", SDL_GetError());
        return nullptr;
    }
    // The hot spot is clamped inside the image: (40, -3) on a 32 by 32 image becomes (31, 0).
    const int x = std::clamp(hotX, 0, int(image.width) - 1);
    const int y = std::clamp(hotY, 0, int(image.height) - 1);
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, x, y);
    // The surface only borrows the image bytes and is freed as soon as the cursor is made from it.
    SDL_FreeSurface(surface);
    if (!cursor)
        LOG_ERROR("SDL cannot make a colour cursor (%s); the cursor stays empty", SDL_GetError());
    return cursor;
}

void cCursorManager::SetCursor(const std::string& name)
{
    m_requestedName = name;
}

SDL_Cursor* cCursorManager::FindHardwareCursor(const std::string& name, bool& found) const
{
    const auto it = m_hardware.find(name);
    found = it != m_hardware.end();
    return found ? it->second : nullptr;
}

void cCursorManager::Show(bool visible)
{
    m_bVisible = visible;
    bool found = false;
    SDL_Cursor* hardware = FindHardwareCursor(m_currentName, found);
    // A name whose entry is null hides the pointer in hardware mode. Hardware mode without an
    // entry for the name falls through to the system arrow, since IsSoftware is false there.
    if (m_bHardware && found)
        SetWindowCursor(visible ? hardware : nullptr);
    else if (IsSoftware())
        SetWindowCursor(nullptr);
    else
        SetWindowCursor(visible ? ArrowCursor() : nullptr);
}

void cCursorManager::SetSystemCursor(bool on)
{
    m_bSystem = on;
    Show(m_bVisible);
}

void cCursorManager::SetHardwareCursor(bool on)
{
    if (on == m_bHardware)
        return;
    m_bHardware = on;
    // Setting the request to the current name cancels a pending switch, and Show below sets the
    // window cursor for the new mode.
    m_requestedName = m_currentName;
    Show(m_bVisible);
}

void cCursorManager::SetupCamera()
{
    m_camera.SetOrtho(0.0f, 0.0f, kScreenWidth, kScreenHeight, 1.0f, 2000.0f);
    m_camera.SetTransform(MakeTranslationMatrix(cVector3(0.0f, 0.0f, -1000.0f)));
}

void cCursorManager::StartCursor(const std::string& name)
{
    // A mode switch drops a pending request, so the mode comes first and the cursor is applied at once: started
    // the other way round, the game would show no cursor of its own at all.
    if (!m_bModeStored)
        SetHardwareCursor(true);
    SetCursor(name);
    // The request is applied directly rather than waiting for Update, so Show below already sees
    // the new current name.
    ApplyRequest();
    Show(true);
    SetupCamera();
}

void cCursorManager::ApplyRequest()
{
    if (m_requestedName == m_currentName)
        return;
    m_currentName = m_requestedName;
    if (m_bHardware)
    {
        bool found = false;
        SDL_Cursor* hardware = FindHardwareCursor(m_currentName, found);
        // In hardware mode an unknown name shows the system arrow, while a known name with a null
        // cursor hides the pointer.
        SetWindowCursor(found ? hardware : ArrowCursor());
    }
    const auto mesh = m_meshes.find(m_currentName);
    if (mesh == m_meshes.end())
        return;
    m_pCurrentMesh = mesh->second.get();
    const auto offset = m_offsets.find(m_currentName);
    if (offset != m_offsets.end())
        m_currentOffset = offset->second;
}

void cCursorManager::Update(float dt)
{
    ApplyRequest();
    if (m_bHardware || !m_pCurrentMesh)
        return;
    if (cModelController* controller = m_pCurrentMesh->GetController())
        controller->Update(dt);
}

cVector3 cCursorManager::GetCursorPosition(float mouseX, float mouseY) const
{
    // Only the ray's origin is used: the orthographic camera turns window pixels into
    // logical-screen x and y, and z is replaced by the fixed depth.
    const cRay ray = m_camera.Unproject(mouseX, mouseY, cMatrix());
    return cVector3(ray.m_origin.x + m_currentOffset.x, ray.m_origin.y + m_currentOffset.y, kCursorDepth);
}

void cCursorManager::Render()
{
    if (!IsSoftware() || !m_bVisible || !m_pCurrentMesh || !cGraphics::IsCreated())
        return;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    if (cInputManager::IsCreated())
    {
        const cInputManager* input = cInputManager::GetInstance();
        // Without an input manager, the cursor is drawn at (0, 0).
        mouseX = input->m_Positions[cInputManager::DEVICE_MOUSE][0];
        mouseY = input->m_Positions[cInputManager::DEVICE_MOUSE][1];
    }
    const cVector3 position = GetCursorPosition(mouseX, mouseY);
    m_camera.Apply();
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetWorldMatrix(MakeTranslationMatrix(position));
    const bool depthTest = graphics->IsDepthTest();
    const bool lighting = graphics->IsLighting();
    // Depth test and lighting are off so the cursor draws over the whole frame in its own colours.
    // The previous states are put back after the draw.
    graphics->SetDepthTest(false);
    graphics->SetLighting(false);
    m_pCurrentMesh->Draw(ColorFromARGB(kOpaqueWhite));
    graphics->SetDepthTest(depthTest);
    graphics->SetLighting(lighting);
}

void cCursorManager::OnActivate(bool active)
{
    // In software mode the system arrow appears while the window is inactive and is hidden again
    // on activation.
    if (IsSoftware())
        SetWindowCursor(active ? nullptr : ArrowCursor());
}
