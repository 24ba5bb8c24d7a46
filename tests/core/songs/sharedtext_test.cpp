#include "support/testsongs.h"

#include "core/songs/sharedtext.h"
#include "core/songs/songdetails.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(SharedText, SongsShareAValueYetChangeOnTheirOwn)
{
    auto first = Song("Band", "One", "Album");
    auto second = Song("Band", "Two", "Album");
    EXPECT_EQ(&first->Artist(), &second->Artist()); // one copy
    second->SetArtist("Other");
    EXPECT_EQ(first->Artist(), "Band");
    EXPECT_EQ(second->Artist(), "Other");
    const std::unique_ptr<TaudioTag> copy = first->Clone();
    first.reset();
    EXPECT_EQ(copy->Artist(), "Band"); // the value outlives the song that made it
    EXPECT_EQ(copy->Album(), "Album");
    copy->SetAlbum("");
    EXPECT_EQ(copy->Album(), "");
    EXPECT_FALSE(Song("", "x")->HasArtist());

    TsharedText a("text");
    TsharedText b(a);
    TsharedText c;
    c = std::move(b);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(c.Get(), "text");
    const TsharedText& same = c;
    c = same; // assigned to itself
    a = TsharedText();
    EXPECT_EQ(c.Get(), "text");

    // Made many at once, as a load makes them: a text met again a little later takes the same copy.
    const std::vector<std::string_view> texts = {"Band", "Album", "", "Band", "Album", "Other", "", "Band"};
    std::vector<TsharedText> made(texts.size());
    TsharedText::MakeMany(texts.data(), made.data(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(made[i].Get(), texts[i]);
        EXPECT_EQ(made[i].Empty(), texts[i].empty());
    }
    EXPECT_TRUE(made[0] == made[3] && made[3] == made[7] && made[1] == made[4]);
    EXPECT_TRUE(made[0] == TsharedText("Band"));
    made.clear();
    EXPECT_EQ(TsharedText("Band").Get(), "Band");
}

// Scans fill songs on worker threads while the library holds the same values.
TEST(SharedText, ThreadsMakeAndDropTheSameValues)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            std::vector<TsharedText> held;
            for (int i = 0; i < 5000; ++i) {
                held.emplace_back("Artist " + std::to_string(i % 7));
                if (i % 3 == t % 3)
                    held.erase(held.begin());
            }
            for (const TsharedText& text : held)
                ASSERT_EQ(text.Get().rfind("Artist ", 0), 0u);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(TsharedText("Artist 3").Get(), "Artist 3");
}

// Holders are counted without the pool's lock: a value whose last holder is going while another thread
// looks it up is never handed out again, and each gets a copy that stays whole.
TEST(SharedText, AValueLetGoWhileOthersLookItUpStaysWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                const TsharedText text("Fleeting");
                TsongDetails::Values values;
                values.genreString = text;
                const TsongDetails details(values);
                const TsongDetails copy = details;
                ASSERT_EQ(copy.Get().genreString.Get(), "Fleeting");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(TsharedText("Fleeting").Get(), "Fleeting");
}

// Songs' detail sets, made, copied and dropped on scan threads at once: each set keeps its values, equal
// sets share one copy, and a set whose last holder went is made anew.
TEST(SharedText, ThreadsShareSongDetailSets)
{
    const auto values = [](int n) {
        TsongDetails::Values v;
        v.genreString = TsharedText("Genre " + std::to_string(n % 5));
        v.sampleRate = 44100;
        v.channels = static_cast<std::uint32_t>(n % 3);
        return v;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &values] {
            std::vector<TsongDetails> held;
            for (int i = 0; i < 3000; ++i) {
                held.emplace_back(values(i));
                held.push_back(held.back());
                if (i % 4 == t)
                    held.erase(held.begin(), held.begin() + 2);
            }
            for (std::size_t i = 0; i + 1 < held.size(); i += 2) {
                ASSERT_EQ(held[i], held[i + 1]);
                ASSERT_EQ(held[i].Get().genreString.Get().rfind("Genre ", 0), 0u);
                ASSERT_EQ(held[i].Get().sampleRate, 44100u);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const TsongDetails one(values(7));
    EXPECT_EQ(TsongDetails(values(7)), one);
    EXPECT_FALSE(TsongDetails(values(8)) == one);
    EXPECT_EQ(TsongDetails(TsongDetails::Values{}), TsongDetails()); // every value at its default: no set
    EXPECT_EQ(one.Get().channels, 1u);
}

// Thousands of values made and dropped in every order: a value still held is found again (one copy), one
// dropped comes back as a new copy of the same text.
TEST(SharedText, ValuesComeAndGoInAnyOrderAndKeepOneCopyEach)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 6000; ++i)
        texts.push_back("/music/Folder " + std::to_string(i * 7919 % 6007) + "/");
    std::vector<TsharedText> held;
    for (const std::string& text : texts)
        held.emplace_back(text);
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = round; i < held.size(); i += 3 + round)
            held[i] = TsharedText();
        int copies = 0;
        for (std::size_t i = 0; i < held.size(); ++i)
            copies += !held[i].Empty() && !(TsharedText(texts[i]) == held[i]) ? 1 : 0;
        EXPECT_EQ(copies, 0);
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (held[i].Empty())
                held[i] = TsharedText(texts[i]);
            EXPECT_EQ(held[i].Get(), texts[i]);
        }
    }
    EXPECT_FALSE(TsharedText("a") == TsharedText("b"));
    EXPECT_TRUE(TsharedText() == TsharedText(""));
}

// Threads reading a library make their songs' texts many at once: the values fall to different parts of
// the pool, and a part another thread holds is come back to, so every text gets its one copy.
TEST(SharedText, ThreadsMakingManyAtOnceShareOneCopyOfEachValue)
{
    constexpr int kValues = 3000;
    constexpr int kThreads = 4;
    std::vector<std::vector<TsharedText>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            std::vector<std::string> texts;
            for (int i = 0; i < kValues; ++i)
                texts.push_back("/music/Artist " + std::to_string((i * 7 + t * 131) % kValues) + "/");
            texts[5] = texts[3]; // met again in the batch
            texts[9].clear();
            std::vector<std::string_view> views(texts.begin(), texts.end());
            made[t].resize(views.size());
            TsharedText::MakeMany(views.data(), made[t].data(), views.size());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(made[t][9].Empty());
        EXPECT_TRUE(made[t][5] == made[t][3]);
        for (int i = 0; i < kValues; ++i) {
            if (i == 9)
                continue;
            const int value = (i == 5 ? 3 * 7 : i * 7) + t * 131;
            const TsharedText& text = made[t][static_cast<std::size_t>(i)];
            ASSERT_EQ(text.Get(), "/music/Artist " + std::to_string(value % kValues) + "/");
            ASSERT_TRUE(text == TsharedText(text.Get())); // the one copy, whichever thread made it
        }
    }
}
