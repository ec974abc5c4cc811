#include "client/CQVCModule.h"

CQVCModule::CQVCModule() : CGameObject(kObjectTypeModule, kInvalidObjectId) {}

CQVCModule::~CQVCModule() = default;
