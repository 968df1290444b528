#pragma once

#include "engine/graphics/device/cCamera.h"
#include "engine/graphics/device/cGraphics.h"
#include "engine/scene/cGameObject.h"
#include "tests/scene/SceneTestSupport.h"

#include <string>
#include <vector>

// What the device looked like when an object was drawn.
struct cDrawRecord
{
    std::string name;
    const cCamera* camera;
    bool lighting;
};

// An object whose drawable writes the object's name, the device's current camera and its lighting into a shared
// log when it is drawn.
class cDrawLogger : public cGameObject
{
public:
    cDrawLogger(std::string name, cGameObject* parent, std::vector<cDrawRecord>* log)
        : cGameObject(std::move(name), parent)
        , m_drawable(this, log)
    {
        SetDrawable(&m_drawable);
    }
    ~cDrawLogger() override { SetDrawable(nullptr); }

    // Places the object at depth z and gives it the sort value, opacity and alpha.
    cDrawLogger& Set(int32_t sort, bool opaque, float alpha, float z)
    {
        SetSort(sort);
        SetFlag(FLAG_OPAQUE, opaque);
        GetNode().SetLocalColor(cColor(1.0f, 1.0f, 1.0f, alpha));
        GetNode().SetPosition(cVector3(0.0f, 0.0f, z));
        return *this;
    }

private:
    class cLoggingDrawable : public cRecordingDrawable
    {
    public:
        cLoggingDrawable(cGameObject* owner, std::vector<cDrawRecord>* log) : m_pOwner(owner), m_pLog(log) {}
        void Draw() override
        {
            cGraphics* graphics = cGraphics::GetInstance();
            m_pLog->push_back({m_pOwner->GetName(), graphics->GetCurrentCamera(), graphics->IsLighting()});
        }

    private:
        cGameObject* m_pOwner;
        std::vector<cDrawRecord>* m_pLog;
    };

    cLoggingDrawable m_drawable;
};

// An object that makes its own camera the one its subtree is collected under, as camera objects do.
class cCameraHolder : public cGameObject
{
public:
    using cGameObject::cGameObject;
    void CollectRenderItems(cRenderList& list, const cCamera*& camera) override
    {
        const cCamera* outer = camera;
        camera = &m_camera;
        cGameObject::CollectRenderItems(list, camera);
        camera = outer;
    }
    cCamera m_camera;
};

inline std::vector<std::string> NamesOf(const std::vector<cDrawRecord>& log)
{
    std::vector<std::string> names;
    for (const cDrawRecord& record : log)
        names.push_back(record.name);
    return names;
}
