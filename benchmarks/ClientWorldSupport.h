// What the client benchmarks' worlds share: the client's module with one
// area on the client's object table and a camera, and objects of a model
// placed in it.
#pragma once

#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObjectTable.h"

class Scene;

namespace Bench {

inline void CreateClientModule(CClientExoApp& app)
{
    CClientAppCore& core = *app.GetCore();
    core.clientModule = std::make_unique<CQVCModule>();
    core.loadedModule = core.clientModule.get();
    core.clientModule->CreateCamera();
    core.clientModule->SetArea(std::make_unique<CQVCArea>());
    core.clientModule->GetArea()->SetObjectTable(core.objectTable.get());
}

inline void DeleteClientModule(CClientExoApp& app)
{
    CClientAppCore& core = *app.GetCore();
    core.loadedModule = nullptr;
    core.clientModule.reset();
}

// An object of the model (of the kind given) under the id, in the scene
// and the module's area at the place.
template <typename Object>
Object& AddClientObject(CClientExoApp& app, Scene* scene, ObjectId id, const char* model, int kind, const Vector& place)
{
    auto* const object = new Object();
    object->SetObjectId(id);
    object->LoadModel(CExoText(model), CQVCAnimBase::kPartModel, kind);
    object->AttachToScene(scene);
    object->SetPosition(place);
    object->AddToObjectTable(*app.GetCore()->objectTable);
    object->SetArea(app.GetCore()->clientModule->GetArea());
    return *object;
}

} // namespace Bench
