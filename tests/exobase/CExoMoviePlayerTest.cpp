/*
 * Plays lists of small generated clips on a scripted platform and checks which movies run, how
 * skips and stop requests act, how names become paths and where the volume comes from. The fixture
 * maps the MOVIES alias to a folder and publishes a fake host, which the player asks for the
 * volume and tells to stop ambient sound. The script's pump callback runs during playback, where
 * it records the current movie and injects input. Player state is read and sometimes set directly
 * through GetInternal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exobase/CExoMovieHost.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/CExoMoviePlayerInternal.h"
#include "platform/movie/MovieTestSupport.h"
#include "support/AliasedFolderFixture.h"

namespace Zel::Test {
namespace {

constexpr const char* kMovieFolder = "{kApplicationSupportFolderType}\\moviequeue";

// Stands in for the client: it counts the requests to stop ambient sound and answers the options a
// test has set.
class FakeMovieHost : public CExoMovieHost {
public:
    void StopAreaAmbientSound() override { ++stops; }
    bool IsEndMovieMusicOn() const override { return endMusic; }
    std::uint8_t GetMovieVolume() const override { return volume; }

    int stops = 0;
    bool endMusic = false;
    std::uint8_t volume = 100;
};

class CExoMoviePlayerTest : public AliasedFolderFixture {
protected:
    CExoMoviePlayerTest() : AliasedFolderFixture("MOVIES", kMovieFolder) {}

    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the host is published only while
        // the aliased folder is in place.
        AliasedFolderFixture::SetUp();
        EnsurePlatformStarted();
        SetMovieHost(&m_host);
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so the published pointer must be cleared before the
        // fixture is destroyed.
        SetMovieHost(nullptr);
        AliasedFolderFixture::TearDown();
    }

    void WriteClips(const std::vector<std::string>& names) const
    {
        for (const std::string& name : names)
            ASSERT_TRUE(WriteClip(m_folder / (name + ".bik"), {{{"gray", 3}}, 16, 16, 10}));
    }

    static CExoArray<CExoText> Names(const std::vector<std::string>& names)
    {
        CExoArray<CExoText> list;
        for (const std::string& name : names)
            list.Add(name.c_str());
        return list;
    }

    FakeMovieHost m_host;
};

TEST_F(CExoMoviePlayerTest, ListPlaysInTurnAndSkipsEndOnlyWhatTheyShould)
{
    // The field skipped is an index into names, or -1 for no skip. With nullFlags the player gets
    // a null pointer instead of an array. The field played lists every movie the player should
    // try, including one that cannot open.
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::int32_t> flags;
        bool nullFlags;
        int skipped;
        bool abortRest;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"a skip ends only its movie", {"one", "two", "three"}, {}, true, 1, false, {"one", "two", "three"}},
        {"a stop request with abort rest ends the list", {"one", "two", "three"}, {}, true, 1, true, {"one", "two"}},
        {"an unskippable movie never ends the list", {"one", "two", "three"}, {0}, false, 0, true,
         {"one", "two", "three"}},
        {"movies past the flags count as skippable", {"one", "two", "three"}, {0}, false, 1, true, {"one", "two"}},
        {"empty names are passed over", {"one", "", "three"}, {}, true, -1, false, {"one", "three"}},
        {"a movie that does not open does not end the list", {"missing", "two"}, {}, true, -1, false,
         {"missing", "two"}},
    };
    WriteClips({"one", "two", "three"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExoMoviePlayer player;
        CExoMoviePlayerInternal& internal = *player.GetInternal();
        std::vector<std::string> played;
        int queuedWhilePlaying = 0;
        std::uint64_t movieStart = 0;
        bool tapped = false;
        PlaybackScript script;
        // Runs on each pump while a movie plays. The movie is recognised by its file stem: a path
        // ending in "\one.bik" is cut to "one.bik" and then to "one".
        script.onPump = [&] {
            const std::string path = internal.currentPath.GetChars();
            const std::string movie = path.substr(path.find_last_of('\\') + 1);
            const std::string stem = movie.substr(0, movie.find('.'));
            queuedWhilePlaying = player.GetQueuedCount();
            // A changed stem means the next movie has begun, so its start time is noted and the
            // tap is armed again. Two equal names in a row would count as one movie.
            if (played.empty() || played.back() != stem) {
                played.push_back(stem);
                movieStart = script.now;
                tapped = false;
            }
            const bool target = c.skipped >= 0 && stem == c.names[static_cast<std::size_t>(c.skipped)];
            // The key is released once per target movie, and only after more than 260 on the
            // script's clock since its first pump.
            if (target && !tapped && script.now - movieStart > 260) {
                tapped = true;
                SDL_Event tap = KeyUpEvent();
                SDL_PushEvent(&tap);
                // The request is not forced. During an unskippable movie neither it nor the tap
                // has an effect on the list, so all three movies still play.
                if (c.abortRest)
                    player.RequestStop(1, 0);
            }
        };
        CExoArray<std::int32_t> flags;
        for (const std::int32_t flag : c.flags)
            flags.Add(flag);

        testing::internal::CaptureStdout();
        {
            // The inner scope ends the scripted platform before the captured output is collected.
            const ScriptedMoviePlatform platform(script);
            player.PlayMovies(Names(c.names), 5, c.nullFlags ? nullptr : &flags);
        }
        testing::internal::GetCapturedStdout();

        // A movie that does not open plays no frame, so its pumps never run.
        std::vector<std::string> expected;
        for (const std::string& name : c.played) {
            if (name != "missing")
                expected.push_back(name);
        }
        EXPECT_EQ(played, expected);
        // The queue still counts the whole list while a movie plays, empty and unopenable names
        // included; it is emptied when the list ends.
        EXPECT_EQ(queuedWhilePlaying, static_cast<int>(c.names.size()));
        EXPECT_EQ(player.IsPlaying(), 0);
        EXPECT_EQ(player.GetQueuedCount(), 0);
        // The skip and abort marks are cleared after a list, while the value 5 and the copied
        // flags stay. A null flags pointer leaves no flags.
        EXPECT_EQ(internal.skipped, 0);
        EXPECT_EQ(internal.abortRest, 0);
        EXPECT_EQ(internal.storedValue, 5);
        EXPECT_EQ(internal.skipFlags.GetCount(), static_cast<int>(c.flags.size()));
    }
    // Ambient sound is stopped once per list, not once per movie: six cases give six stops.
    EXPECT_EQ(m_host.stops, static_cast<int>(std::size(cases)));
}

TEST_F(CExoMoviePlayerTest, StopRequestsMarkOnlySkippableMoviesUnlessForced)
{
    struct Case {
        std::int32_t playing;
        std::int32_t skippable;
        std::int32_t force;
        std::int32_t skipped;
    };
    // An unforced request marks the movie only if one is playing and it is skippable; force marks
    // it regardless of both. The abort mark is set in each case.
    const Case cases[] = {{1, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}};
    for (const Case& c : cases) {
        CExoMoviePlayer player;
        player.GetInternal()->playing = c.playing;
        player.GetInternal()->currentSkippable = c.skippable;
        player.RequestStop(1, c.force);
        EXPECT_EQ(player.GetInternal()->skipped, c.skipped)
            << "playing " << c.playing << ", skippable " << c.skippable << ", force " << c.force;
        EXPECT_EQ(player.GetInternal()->abortRest, 1);
    }
}

TEST_F(CExoMoviePlayerTest, NamesResolveUnderTheirAliasWithTheMovieExtension)
{
    m_system.GetPathAliases().AddAlias("HD0", "{kApplicationSupportFolderType}\\hd0");
    struct Case {
        const char* name;
        const char* path;
    };
    // A bare name goes under MOVIES and gains ".bik", a name with an alias uses that alias, a
    // plain path stays as it is, and an unknown alias gives an empty path.
    const Case cases[] = {
        {"intro", "{kApplicationSupportFolderType}\\moviequeue\\intro.bik"},
        {"HD0:cutscene", "{kApplicationSupportFolderType}\\hd0\\cutscene.bik"},
        {".\\movies\\55.bik", ".\\movies\\55.bik"},
        {"NOWHERE:intro", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CExoMoviePlayerInternal::ResolveMoviePath(c.name).GetChars(), c.path) << c.name;
}

TEST_F(CExoMoviePlayerTest, VolumeComesFromTheOptionsAndEndingMusicSilencesMovies)
{
    struct Case {
        bool endMusic;
        std::uint8_t volume;
        float expected;
    };
    // The volume becomes a whole number of 32768ths: 33 percent is 10813.44, which drops to 10813,
    // while 50 percent is exactly 16384.
    const Case cases[] = {
        {false, 100, 1.0f},
        {false, 50, 0.5f},
        {false, 33, 10813.0f / 32768.0f},
        {false, 0, 0.0f},
        {true, 100, 0.0f},
    };
    for (const Case& c : cases) {
        m_host.endMusic = c.endMusic;
        m_host.volume = c.volume;
        EXPECT_FLOAT_EQ(CExoMoviePlayerInternal::GetMovieVolume(), c.expected) << int{c.volume};
    }
    // Without a host there are no options to ask, and movies play at full volume.
    SetMovieHost(nullptr);
    EXPECT_FLOAT_EQ(CExoMoviePlayerInternal::GetMovieVolume(), 1.0f) << "no client";
}

} // namespace
} // namespace Zel::Test
