#include "render/device/RequestPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "DeviceTestSupport.h"

namespace {

using GLRender::RequestHandle;
using GLRender::RequestPoolManager;

class RequestPoolTest : public DeviceTest::DeviceFixture {};

std::unique_ptr<RequestPoolManager> MakePool(bool buffers)
{
    if (buffers)
        return std::make_unique<GLRender::RequestPoolManagerVBO>();
    return std::make_unique<GLRender::RequestPoolManagerSys>();
}

TEST_F(RequestPoolTest, HandlesComeFromTheTopAndTheCapacityDoubles)
{
    for (const bool buffers : {true, false}) {
        SCOPED_TRACE(buffers ? "buffer objects" : "system memory");
        auto pool = MakePool(buffers);
        EXPECT_EQ(pool->Alloc(false, 0, 1), -1);
        EXPECT_EQ(pool->Alloc(false, 16, 1), 99);
        EXPECT_EQ(pool->Alloc(true, 16, 1), 98);
        EXPECT_EQ(pool->Alloc(false, 16, 1), 97);
        pool->Free(98);
        EXPECT_EQ(pool->Alloc(false, 16, 1), 98);
        for (int index = 3; index < 100; ++index)
            pool->Alloc(false, 8, 1);
        EXPECT_EQ(pool->GetCapacity(), 100u);
        EXPECT_EQ(pool->Alloc(false, 8, 1), 100);
        EXPECT_EQ(pool->GetCapacity(), 200u);
        EXPECT_EQ(pool->Alloc(false, 8, 1), 199);
    }
}

TEST_F(RequestPoolTest, LocksAndFreesRefuseWhatTheyDoNotOwn)
{
    for (const bool buffers : {true, false}) {
        SCOPED_TRACE(buffers ? "buffer objects" : "system memory");
        auto pool = MakePool(buffers);
        const RequestHandle handle = pool->Alloc(false, 32, 1);
        EXPECT_EQ(pool->Lock(handle, 0, 64, 1), nullptr) << "a lock past the request";
        ASSERT_NE(pool->Lock(handle, 0, 0, 1), nullptr);
        EXPECT_EQ(pool->Lock(handle, 0, 0, 1), nullptr) << "a second lock";
        pool->Unlock(handle);
        EXPECT_NE(pool->Lock(handle, 0, 0, 1), nullptr);
        pool->Unlock(handle);
        EXPECT_EQ(pool->Lock(-1, 0, 0, 1), nullptr);
        EXPECT_EQ(pool->Lock(5000, 0, 0, 1), nullptr);
        EXPECT_EQ(pool->Lock(3, 0, 0, 1), nullptr) << "a free handle";
        pool->Free(5000);
        pool->Free(-7);
        // A double free must not give the handle to two owners.
        pool->Free(handle);
        pool->Free(handle);
        const RequestHandle first = pool->Alloc(false, 8, 1);
        const RequestHandle second = pool->Alloc(false, 8, 1);
        EXPECT_EQ(first, handle);
        EXPECT_NE(second, handle);
        EXPECT_EQ(pool->GetSize(-1), 0u);
        EXPECT_EQ(pool->GetSize(first), 8u);
    }
}

TEST_F(RequestPoolTest, ResizeKeepsTheSystemBytes)
{
    GLRender::RequestPoolManagerSys pool;
    const RequestHandle handle = pool.Alloc(false, 4, 1);
    std::memcpy(pool.Lock(handle, 0, 0, 1), "abcd", 4);
    pool.Unlock(handle);
    pool.Resize(handle, 8);
    EXPECT_EQ(pool.GetSize(handle), 8u);
    EXPECT_EQ(std::memcmp(pool.Lock(handle, 0, 0, 1), "abcd", 4), 0);
}

TEST_F(RequestPoolTest, ReadOnlyAndPartialUnlocksOfADirtyRequestUploadNothing)
{
    GLRender::RequestPoolManagerVBO pool;
    const RequestHandle handle = pool.Alloc(false, 64, 1);
    GLTest::CallWatch<&OpenGLES::GLES2Functions::BufferSubData> subData;
    ASSERT_NE(pool.Lock(handle, 0, 0, 1), nullptr);
    pool.Unlock(handle);
    EXPECT_TRUE(pool.IsDirty(handle));
    ASSERT_NE(pool.Lock(handle, 16, 16, 1), nullptr);
    pool.Unlock(handle);
    ASSERT_NE(pool.Lock(handle, 0, 0, GLRender::kLockReadOnly), nullptr);
    pool.Unlock(handle);
    EXPECT_EQ(subData.count(), 0);

    GLTest::CallWatch<&OpenGLES::GLES2Functions::BufferData> data;
    EXPECT_NE(pool.GetArrayBuffer(handle), 0u);
    EXPECT_EQ(data.count(), 1);
    EXPECT_FALSE(pool.IsDirty(handle));
    pool.GetArrayBuffer(handle);
    EXPECT_EQ(data.count(), 1) << "a clean request is not sent again";
    // Clean now: a partial change goes up at once.
    ASSERT_NE(pool.Lock(handle, 16, 16, 1), nullptr);
    pool.Unlock(handle);
    EXPECT_EQ(subData.count(), 1);
}

TEST_F(RequestPoolTest, ReadOnlyUnlockOfACleanRequestUploadsNothing)
{
    ASSERT_EQ(GLRender::SetupDevice(), 1);
    DeviceTest::PlainDrawingState();
    const RequestHandle handle = DeviceTest::MakeQuadRequest(0, 255, 0);
    GLRender::DrawRequestQuads(handle, 4);
    auto* pool = static_cast<GLRender::RequestPoolManagerVBO*>(GLRender::GetRequestPool());
    ASSERT_FALSE(pool->IsDirty(handle));

    GLTest::CallWatch<&OpenGLES::GLES2Functions::BufferSubData> subData;
    GLTest::CallWatch<&OpenGLES::GLES2Functions::BufferData> data;
    // Whole and partial read-only locks, written through all the same: the
    // bytes stay in the copy and nothing reaches the GL buffer.
    const std::uint32_t partOffset = sizeof(GLRender::ColouredTexturedVertex);
    for (const auto& [offset, size] : {std::pair<std::uint32_t, std::uint32_t>{0, 0}, {partOffset, partOffset}}) {
        auto* bytes = static_cast<std::uint8_t*>(pool->Lock(handle, offset, size, GLRender::kLockReadOnly));
        ASSERT_NE(bytes, nullptr);
        auto* vertex = reinterpret_cast<GLRender::ColouredTexturedVertex*>(bytes);
        vertex->colour[0] = 255;
        vertex->colour[1] = 0;
        pool->Unlock(handle);
    }
    EXPECT_FALSE(pool->IsDirty(handle));
    EXPECT_NE(pool->GetArrayBuffer(handle), 0u);
    EXPECT_EQ(subData.count(), 0);
    EXPECT_EQ(data.count(), 0) << "nothing is left pending for the draw either";
    glClear(GL_COLOR_BUFFER_BIT);
    GLRender::DrawRequestQuads(handle, 4);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(32, 32), {0, 255, 0, 255}, 1)) << "the buffer keeps its colour";
}

TEST_F(RequestPoolTest, DroppedBuffersComeBackWithTheirContents)
{
    ASSERT_EQ(GLRender::SetupDevice(), 1);
    DeviceTest::PlainDrawingState();
    const RequestHandle handle = DeviceTest::MakeQuadRequest(0, 255, 0);
    GLRender::DrawRequestQuads(handle, 4);
    GLRender::GetRequestPool()->DropBuffers();
    EXPECT_EQ(static_cast<GLRender::RequestPoolManagerVBO*>(GLRender::GetRequestPool())->GetBufferName(handle), 0u);
    // A new emulated context, as after a lost context.
    CreateGLESContext();
    GLRender::GetRequestPool()->RestoreBuffers();
    DeviceTest::PlainDrawingState();
    glClear(GL_COLOR_BUFFER_BIT);
    GLRender::DrawRequestQuads(handle, 4);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(32, 32), {0, 255, 0, 255}, 1));
}

} // namespace
