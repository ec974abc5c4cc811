// The client tests' world: a module of one area whose layout names nothing
// to show, under the server's area id 1, with the client's object table and
// a camera.
#pragma once

#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCModule.h"

namespace Zel::Test {

inline CQVCArea& CreateBareAreaModule(CClientExoApp& app)
{
    CQVCModule& module = app.GetCore()->CreateModule();
    auto area = std::make_unique<CQVCArea>();
    area->SetObjectTable(app.GetObjectTable());
    CQVCAreaDescription description;
    description.area = 0x80000001;
    description.resourceName = CResName("zt_nolayout");
    area->LoadFromDescription(description);
    CQVCArea& made = *area;
    module.SetArea(std::move(area));
    module.CreateCamera();
    return made;
}

} // namespace Zel::Test
