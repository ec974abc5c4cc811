#include "client/CQVCCreature.h"

CQVCCreature::CQVCCreature() : CQVCObject(kObjectTypeCreature) {}

CQVCCreature::~CQVCCreature() = default;
