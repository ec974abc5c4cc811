/*
 * Checks that a bundle resource name resolves to a path just for a file directly in the resource
 * folder, and that such a file can be opened, measured and read whole. The fixture writes one
 * small shader to a temporary folder and points the process-wide resource folder at it, so both
 * tests look names up there.
 */
#include "render/gles1/BundleResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "GLTestContext.h"
#include "platform/DeviceServices.h"

namespace {

class BundleResourceTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "tq_plain.vert") << "void main() {}\n";
        Zel::SetBundleResourceFolder(m_folder.string());
    }
    void TearDown() override
    {
        // The folder setting outlives the fixture, so it goes back to the shader folder before
        // this one is deleted.
        Zel::SetBundleResourceFolder(GLTest::ShaderFolder());
        std::filesystem::remove_all(m_folder);
    }

    const std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("bundle-" + std::to_string(::getpid()));
};

TEST_F(BundleResourceTest, OnlyTheBundlesOwnFilesHaveAPath)
{
    EXPECT_EQ(OpenGLES::GetBundleResourcePath("tq_plain.vert"), (m_folder / "tq_plain.vert").string());
    for (const char* name : {"", "tq_missing.vert", "../tq_plain.vert", "sub/tq_plain.vert", "sub\\tq_plain.vert",
                             "..", "."})
        EXPECT_EQ(OpenGLES::GetBundleResourcePath(name), "") << name;
    EXPECT_EQ(OpenGLES::GetBundleResourcePath(nullptr), "");
}

TEST_F(BundleResourceTest, APlainTextFileReadsWholeInTheShaderSourcesOrder)
{
    OpenGLES::PlainTextFile file(OpenGLES::GetBundleResourcePath("tq_plain.vert"));
    ASSERT_TRUE(file.Open());
    ASSERT_EQ(file.Seek(0, SEEK_END), 0);
    const long size = file.Tell();
    // 14 characters and the newline. Seeking to the end makes Tell() the size, so the file must be
    // rewound before reading.
    EXPECT_EQ(size, 15);
    ASSERT_EQ(file.Seek(0, SEEK_SET), 0);
    std::string text(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(file.Read(text.data(), 1, text.size()), text.size());
    EXPECT_EQ(text, "void main() {}\n");
    EXPECT_EQ(file.Close(), 0);

    // Closed, or without a path, nothing is read and failures come back.
    OpenGLES::PlainTextFile missing("");
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.Seek(0, SEEK_END), -1);
    EXPECT_EQ(missing.Tell(), -1);
    EXPECT_EQ(missing.Read(text.data(), 1, 1), 0u);
}

} // namespace
