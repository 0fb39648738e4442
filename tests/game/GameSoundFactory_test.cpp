/*
 * Exercises the factory's registry of sounds by name: how references are counted, what a failed
 * load leaves behind and when a sound is finalized. The registry is static, so the fixture empties
 * it before and after each test and no count carries over. Sounds play through the shared mixer,
 * and their channels show whether a finalize really stopped the output. Among the names used here
 * only the click loads; the others stand for loads that fail.
 */
#include "game/GameSoundFactory.h"

#include <gmock/gmock.h>

#include "GameSoundTesting.h"
#include "game/GameSound.h"
#include "rt/audio/SoundChannel.h"

class GameSoundFactoryTest : public GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        GameSoundFactory::clear();
    }
    void TearDown() override {
        GameSoundFactory::clear();
        GameSoundTest::TearDown();
    }
};

TEST_F(GameSoundFactoryTest, SharesOneSoundPerNameAndFinalizesItWithTheLastReference) {
    auto first = GameSoundFactory::add(GameSound::CLICK_NAME);
    auto second = GameSoundFactory::add(GameSound::CLICK_NAME);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount, 2);
    EXPECT_EQ(GameSoundFactory::length(), 1);
    EXPECT_EQ(GameSoundFactory::loadingCount(), 0);   // the embedded click reports within add

    // The negative loop count keeps the 0.2 s click going, so a channel found stopped further down
    // was stopped by remove and did not simply run out.
    first->playEx(0, -1);
    pump(2);
    GameSoundFactory::remove(first);
    EXPECT_TRUE(first->channel->playing());
    EXPECT_EQ(GameSoundFactory::find(GameSound::CLICK_NAME), first);

    // Held on its own because finalizing empties the sound's channel member.
    auto channel = first->channel;
    GameSoundFactory::remove(second);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(GameSoundFactory::find(GameSound::CLICK_NAME), nullptr);
    EXPECT_EQ(GameSoundFactory::length(), 0);

    auto fresh = GameSoundFactory::add(GameSound::CLICK_NAME);   // made and loaded anew
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->refCount, 1);
}

TEST_F(GameSoundFactoryTest, AnyOtherNameFailsOnceThenStaysRegisteredAndSilent) {
    const std::string name = "sound/bgm1.mp3";
    // The throwing add still registers the sound and counts its reference, which is why the next
    // add returns it without an error and reports 2.
    EXPECT_THAT([&] { GameSoundFactory::add(name); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("cannot load sound/bgm1.mp3")));
    EXPECT_EQ(GameSoundFactory::length(), 1);
    EXPECT_EQ(GameSoundFactory::loadingCount(), 0);

    auto again = GameSoundFactory::add(name);
    EXPECT_EQ(again->filename, name);
    EXPECT_EQ(again->refCount, 2);
    again->playEx(0, 10000);
    EXPECT_TRUE(again->playing);
    EXPECT_FALSE(again->channel);
    EXPECT_EQ(rt::audio::Mixer::instance().playingCount(), 0u);

    EXPECT_NO_THROW(GameSoundFactory::prepare(name));   // registered: no error, no reference
    EXPECT_EQ(again->refCount, 2);
}

TEST_F(GameSoundFactoryTest, PrepareRegistersOnceWithOneReference) {
    GameSoundFactory::prepare(GameSound::CLICK_NAME);
    GameSoundFactory::prepare(GameSound::CLICK_NAME);
    auto sound = GameSoundFactory::find(GameSound::CLICK_NAME);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->refCount, 1);
    EXPECT_THROW(GameSoundFactory::prepare("sound/jingle2.mp3"), std::runtime_error);
    // A failed prepare registers its name as well: the click and jingle2 make 2.
    EXPECT_EQ(GameSoundFactory::length(), 2);
}

TEST_F(GameSoundFactoryTest, NotcutAppliesToANewSoundOnlyAndNamesAreExact) {
    auto sound = GameSoundFactory::add(GameSound::CLICK_NAME, true);
    EXPECT_TRUE(sound->notCut);
    EXPECT_TRUE(sound->preloaded);
    sound->playEx();
    // 10,368 frames need 24 steps of 441, which is 10,584 frames, yet the position must end at the
    // sound's own length and not at the end of the last step.
    pumpWhile([&] { return sound->channel->playing(); });
    EXPECT_DOUBLE_EQ(sound->channel->position(), fixtureDecoder().lengthMs());   // untrimmed

    auto plain = GameSoundFactory::add(GameSound::CLICK_NAME, false);
    EXPECT_EQ(plain, sound);
    EXPECT_TRUE(plain->notCut);
    EXPECT_EQ(GameSoundFactory::find("Sound/Click.mp3"), nullptr);
}

TEST_F(GameSoundFactoryTest, ClearFinalizesEverySound) {
    auto click = GameSoundFactory::add(GameSound::CLICK_NAME);
    EXPECT_THROW(GameSoundFactory::add("sound/jingle3.mp3"), std::runtime_error);
    click->playEx(0, -1);
    auto channel = click->channel;
    // Two sounds are registered at this point, one playing and one whose load failed; both must
    // go, whatever their counts.
    GameSoundFactory::clear();
    EXPECT_EQ(GameSoundFactory::length(), 0);
    EXPECT_FALSE(channel->playing());
    EXPECT_FALSE(click->channel);
    EXPECT_EQ(click->refCount, 1);   // left as it was
    GameSoundFactory::remove(click); // a holder giving back a cleared sound is harmless
    EXPECT_EQ(GameSoundFactory::length(), 0);
}
