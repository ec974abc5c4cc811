/*
 * Checks that CResZQP exposes the bytes of a script file just as long as they are loaded, and that
 * it refuses a file with the wrong header. Files are written to a "scripts" folder, published as a
 * directory source and pinned through a CResHelper. Code pointer and size follow the resource's
 * loading and freeing.
 */
#include "resources/CResZQP.h"

#include <gtest/gtest.h>

#include <string>

#include "ResourceManagerFixture.h"

namespace {

using CResZQPTest = ResourceManagerFixture;
using ScriptHolder = CResHelper<CResZQP, CResZQP::kResourceType>;

TEST_F(CResZQPTest, RecordsTheFileWhileItIsLoaded)
{
    // Nine bytes of type and version, four zero bytes and four of code make 17. The zeros are
    // appended as a std::string because a literal would end at the first one.
    const std::string file = std::string("ZQP V1.0B") + std::string(4, '\0') + "code";
    Write("scripts/k_start.zqp", file);
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
    ScriptHolder holder;
    holder.SetResName("k_start");
    CResZQP* const script = holder.GetRes();
    EXPECT_EQ(script->GetCode(), nullptr);

    const std::uint8_t* const data = script->Pin();
    ASSERT_NE(data, nullptr);
    // The code pointer is the start of the file, header included, and the size is that of the
    // whole file.
    EXPECT_EQ(script->GetCode(), data);
    EXPECT_EQ(script->GetCodeSize(), static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(script->Unpin(), 0);

    // Freeing the parked file drops the recorded pointer with it.
    EXPECT_TRUE(Manager().FreeReleasedResources());
    EXPECT_EQ(script->GetCode(), nullptr);
    EXPECT_EQ(script->GetCodeSize(), 0);
    ASSERT_NE(script->Pin(), nullptr);
    EXPECT_EQ(script->GetCode(), script->GetDataPointer());
    script->Unpin();
}

TEST_F(CResZQPTest, RefusesAFileThatIsNoCompiledScript)
{
    Write("scripts/k_bad.zqp", std::string("ZQP V2.0B") + std::string(4, '\0') + "code");
    // Right version, but the file ends before the four bytes that follow it.
    Write("scripts/k_short.zqp", "ZQP V1.0B");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
    for (const char* name : {"k_bad", "k_short"}) {
        SCOPED_TRACE(name);
        ScriptHolder holder;
        holder.SetResName(name);
        CResZQP* const script = holder.GetRes();
        EXPECT_EQ(script->Pin(), nullptr);
        EXPECT_TRUE(script->HasRejectedHeader());
        EXPECT_EQ(script->GetCode(), nullptr);
        EXPECT_NE(Warnings().find(std::string("refused ") + name + ".zqp: "), std::string::npos) << Warnings();
    }
    // A null pin alone does not tell a missing file from a refused one; HasRejectedHeader does,
    // and stays false here.
    ScriptHolder missing;
    missing.SetResName("k_missing");
    EXPECT_EQ(missing.GetRes()->Pin(), nullptr);
    EXPECT_FALSE(missing.GetRes()->HasRejectedHeader());
}

} // namespace
