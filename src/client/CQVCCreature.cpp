#include "client/CQVCCreature.h"

CQVCCreature::CQVCCreature() : CGameObject(kObjectTypeCreature, kInvalidObjectId) {}

CQVCCreature::~CQVCCreature() = default;
