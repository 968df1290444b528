#include "game/flow/cGame.h"

#include "engine/app/cPlayTimeReporter.h"
#include "engine/app/cReportingAPI.h"

bool cGame::CanRender()
{
    return true; // nothing is drawn yet, so there is no device that could be lost
}

bool cGame::Update(float dt)
{
    // The play-time reporter has no scene to run in yet, so the frame drives it.
    if (cReportingAPI::IsCreated())
    {
        if (cPlayTimeReporter* reporter = cReportingAPI::GetInstance()->GetPlayTimeReporter())
            reporter->Update(dt);
    }
    return true;
}

void cGame::Render()
{
}
