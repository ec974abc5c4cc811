// What the model tests share: reading a written model through the open-file
// loader, and giving a model back so that it (and its supermodels) leave the
// cache.
#pragma once

#include <cstdio>
#include <string>

#include "datatools/BinaryModelWriter.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"

namespace ModelTest {

// A file over a copy of the bytes; null for none.
inline std::FILE* MemoryFile(std::string& bytes)
{
    return bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
}

// The model read from the written files (without the .mdx when asked).
inline Model* Load(const DataTools::BinaryModelFiles& files, bool withVertexData = true)
{
    std::string mdl = files.mdl;
    std::string mdx = files.mdx;
    return LoadModelStream(MemoryFile(mdl), withVertexData ? MemoryFile(mdx) : nullptr);
}

// Destroys a model nothing else holds, through its reference count.
inline void Release(Model* model)
{
    if (model == nullptr)
        return;
    model->AddReference();
    model->ReleaseReference();
}

} // namespace ModelTest
