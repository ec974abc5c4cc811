// The model cache: every live model in one list sorted by name without
// regard to case, so that each model is read once and shared. Models are
// read here from the resource manager (".mdl" with its ".mdx" vertex data)
// or from files the caller opened.
#pragma once

#include <cstddef>
#include <cstdio>

class Model;

// The model's error log, in the logs folder.
inline constexpr const char* kModelErrorLogFileName = "{kApplicationSupportFolderType}\\Logs\\VP_ERROR.LOG";
// Supermodels are followed no deeper than this.
inline constexpr int kMaxSuperModelChain = 32;

// A name the resources can be asked for as it stands: no folders, drive or
// parent steps, and short enough for a model name.
bool IsPlainModelName(const char* name);
// The model of that name, read when it is not cached; null for none, an
// empty name or "NULL" in any case. Takes no reference.
Model* FindOrLoadModel(const char* name);
// The cached model of that name, or null, without reading anything.
Model* FindCachedModel(const char* name);
// Inserts a model after every cached model whose name equals its own.
void AddModelToCache(Model* model);
// Takes the model out of the cache (its last entry).
void RemoveModelFromCache(Model* model);
// The model read from two open files, which the loader owns afterwards
// (vertexFile may be null). A model of a name already cached gives the
// cached model, and the copy just read is destroyed.
Model* LoadModelFromFiles(std::FILE* modelFile, std::FILE* vertexFile);

// The readers behind the two: the resources of a name, or two open files.
Model* LoadModelFile(const char* name);
Model* LoadModelStream(std::FILE* modelFile, std::FILE* vertexFile);

// The supermodel a model being read names, loaded by FindOrLoadModel; null
// for "NULL" or an empty name, and, with a warning, for a model already
// being read further up (a cycle) or a chain deeper than
// kMaxSuperModelChain.
Model* FindSuperModel(const char* modelName, const char* superModelName);

std::size_t GetCachedModelCount();
