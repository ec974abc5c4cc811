// The client's copy of a sound object, as the server retunes and fades it
// through the link the client application installs.
#include <gtest/gtest.h>

#include <memory>

#include "client/CClientExoApp.h"
#include "client/CQVCSoundObject.h"
#include "game/CGameObjectTable.h"
#include "server/world/CQVSSoundObject.h"
#include "support/ServerFixture.h"

namespace {

// Each test runs a server and a client in one process. A server sound object and its client copy
// are paired by sharing one id, so a call on the first can be checked on the second.
class ClientSoundObjectTest : public Zel::Test::ServerFixture {
protected:
    void SetUp() override
    {
        // The server side is set up before the client is built on it, and TearDown undoes the two
        // in reverse order.
        ServerFixture::SetUp();
        m_client = std::make_unique<CClientExoApp>();
    }

    void TearDown() override
    {
        m_client.reset();
        ServerFixture::TearDown();
    }

    // The client's copy of the server's sound object; the table owns it.
    CQVCSoundObject& CopyOf(const CQVSSoundObject& sound, bool streamed)
    {
        // Filed under the server object's own id, which is how the client finds it. It starts out
        // playing so that a later fade has something to stop.
        auto* copy = new CQVCSoundObject();
        copy->SetStreamed(streamed);
        copy->SetPlaying(true);
        ObjectId id = sound.GetId();
        EXPECT_EQ(m_client->GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
        EXPECT_EQ(m_client->GetSoundObjectById(id), copy);
        return *copy;
    }

    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(ClientSoundObjectTest, TheServerRetunesAndFadesTheClientsCopy)
{
    CQVSSoundObject stream;
    CQVCSoundObject& streamed = CopyOf(stream, true);
    stream.SetVolume(50);
    stream.SetPitchVariation(0.25f);
    stream.SetFixedVariance(0.5f);
    EXPECT_EQ(streamed.GetVolume(), 50);
    EXPECT_FLOAT_EQ(streamed.GetPitchVariation(), 0.25f);
    EXPECT_FLOAT_EQ(streamed.GetFixedVariance(), 0.5f);
    stream.FadeOut(1500);
    EXPECT_FALSE(streamed.IsPlaying());
    EXPECT_EQ(streamed.GetFadeMilliseconds(), 1500) << "a stream fades";

    CQVSSoundObject sample;
    CQVCSoundObject& played = CopyOf(sample, false);
    sample.FadeOut(1500);
    EXPECT_FALSE(played.IsPlaying());
    EXPECT_EQ(played.GetFadeMilliseconds(), 0) << "a sample stops at once";
    // No copy was filed under this id, so the lookup gives null.
    EXPECT_EQ(m_client->GetSoundObjectById(CClientExoApp::ServerToClientObjectId(0x1234)), nullptr);
}

} // namespace
