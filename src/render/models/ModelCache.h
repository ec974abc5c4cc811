// The model cache: every live model, found by its exact name.
#pragma once

class Model;

void AddModelToCache(Model* model);
void RemoveModelFromCache(Model* model);
// The cached model of that name (names compared exactly), or null.
Model* FindCachedModel(const char* name);
