#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/cFunctor.h"
#include "engine/core/cSingleton.h"
#include "engine/graphics/device/cCamera.h"

#include <map>
#include <memory>
#include <string>

class cMesh;
struct SDL_Cursor;
struct cDecodedImage;

// The mouse cursor, shown one of three ways: a software cursor (a small animated model drawn over the finished frame
// at the mouse point), a hardware cursor (an SDL colour cursor made from an image with its hot spot) or the system
// arrow. Game code requests cursors by name ("cursor", "road", "demolish"); a request is applied by the next Update.
// The modes live in the configuration keys "hardware_cursor" and "system_cursor" between runs.
//
// Main thread only (the activation listener is called from the window's event handling on the main thread).
// The window cursor goes through cWin32Application::SetCursor; without an application nothing is shown.
class cCursorManager : public cSingleton<cCursorManager>
{
    friend class cSingleton<cCursorManager>;

public:
    // The logical screen the cursor camera spans.
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;

    // The named software cursor (created on first mention) shows the model.
    void AddCursor(const std::string& name, const std::string& model);
    // The hot-spot offset of a software cursor (only x and y are used).
    void SetCursorOffset(const std::string& name, float x, float y, float z);
    // Once per name: the colour cursor made from the image resource (PNG, TGA, BMP or DDS, by texture name) with
    // the hot spot at (hotX, hotY) pixels. An image that cannot be read or a cursor SDL cannot make keeps an empty
    // cursor, which hides the pointer in hardware mode.
    void LoadHardwareCursor(const std::string& name, const std::string& image, int hotX, int hotY);
    // Keeps an already made cursor under the name (once per name) and frees it with the manager.
    void AddHardwareCursor(const std::string& name, SDL_Cursor* cursor);
    // The cursor to show from the next Update on.
    void SetCursor(const std::string& name);
    // Shows or hides the pointer; sets the window cursor for the mode.
    void Show(bool visible);
    void SetSystemCursor(bool on);
    // A pending request is dropped: the current name stays.
    void SetHardwareCursor(bool on);
    // Orthographic over the logical screen, near 1, far 2000, placed at z -1000.
    void SetupCamera();
    // The game's start: the named cursor becomes current at once and is shown, in the mode the configuration
    // held when the manager bound its keys; a configuration without a cursor mode (a first start) gets the
    // hardware cursor.
    void StartCursor(const std::string& name);
    // Applies the request, then (outside hardware mode) advances the software cursor's animation.
    void Update(float dt);
    // Draws the software cursor at the mouse point, after the scene.
    void Render();

    bool IsVisible() const { return m_bVisible; }
    bool IsHardwareCursor() const { return m_bHardware; }
    bool IsSystemCursor() const { return m_bSystem; }
    const std::string& GetCurrentName() const { return m_currentName; }
    const std::string& GetRequestedName() const { return m_requestedName; }
    // The software cursor drawn now, null before one was applied.
    const cMesh* GetCurrentMesh() const { return m_pCurrentMesh; }
    const cVector3& GetCurrentOffset() const { return m_currentOffset; }
    // Where Render places the software cursor for a mouse point in window pixels.
    cVector3 GetCursorPosition(float mouseX, float mouseY) const;
    cCamera& GetCamera() { return m_camera; }

    // The image as an SDL colour cursor, or null (logged) when SDL cannot make one.
    static SDL_Cursor* CreateColorCursor(const cDecodedImage& image, int hotX, int hotY);

private:
    cCursorManager();
    ~cCursorManager() override;

    void ApplyRequest();
    // The hardware cursor of the name, or null; `found` tells whether the name has one (a null one counts).
    SDL_Cursor* FindHardwareCursor(const std::string& name, bool& found) const;
    void OnActivate(bool active);
    bool IsSoftware() const { return !m_bHardware && !m_bSystem; }

    std::map<std::string, std::unique_ptr<cMesh>> m_meshes;
    std::map<std::string, cVector3> m_offsets;
    std::map<std::string, SDL_Cursor*> m_hardware;
    cMesh* m_pCurrentMesh = nullptr;
    // Zero until a cursor with an offset is applied.
    cVector3 m_currentOffset{0.0f, 0.0f, 0.0f};
    cCamera m_camera;
    std::string m_currentName;
    std::string m_requestedName;
    bool m_bVisible = false;
    bool m_bHardware = false;
    bool m_bSystem = false;
    // The configuration held a cursor mode when the keys were bound.
    bool m_bModeStored = false;
    cFunctorRef m_activationListener;
};
