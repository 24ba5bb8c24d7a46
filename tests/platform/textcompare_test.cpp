/*
 * Checks the platform's text comparison functions against one another and against the collation
 * locale. It covers case-folded comparison and equality, the case and search helpers, and the fold
 * key, which must match and order like SameText and CompareFolded. It also covers the rank tables
 * TextOrderRanks builds for sorting. Each test switches the locale through a
 * TcollationLocaleScope, which restores the tests' C locale when it ends. Large generated inputs
 * drive the rankings past one piece's worth of texts and, in a child process short of address
 * space, onto the calling thread alone.
 */
#include "platform/textcompare.h"
#include "support/tightaddressspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace platform;

// The C locale (the tests' default) orders by case-folded code points, ASCII and UTF-8 alike.
TEST(TextCompare, FoldsCaseAndOrdersByCodePoint)
{
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "abd"), 0);
    // A text whose start folds equal to the whole of the other text sorts after it, because it is
    // longer.
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    // The empty text sorts before any text that is not empty.
    EXPECT_LT(CompareText("", "a"), 0);
    // Folding goes to lower case, so '_' (0x5F) sorts before letters.
    EXPECT_LT(CompareText("_x", "a"), 0);
    EXPECT_EQ(CompareText("ÉDITH", "édith"), 0);
    // Simple folding maps one character to one character, so the sharp s is not expanded to two
    // letters and these texts stay unequal.
    EXPECT_EQ(CompareText("Straße", "STRASSE") != 0, true); // simple folding only
    // In the C locale an accented letter has a higher code point than any ASCII letter, so it
    // sorts after z.
    EXPECT_GT(CompareText("é", "z"), 0);
    EXPECT_TRUE(SameText("Björk", "BJÖRK"));
    EXPECT_FALSE(SameText("a", "b"));
    // CompareStr does not fold case, so two texts that differ only in case still compare unequal.
    EXPECT_NE(CompareStr("a", "A"), 0);
}

TEST(TextCompare, InvalidUtf8ComparesAsBytes)
{
    const std::string bad1 = "a\xff";
    const std::string bad2 = "a\xfe";
    // Bytes that are not valid UTF-8 compare by their byte value, so 0xFF sorts after 0xFE.
    EXPECT_GT(CompareText(bad1, bad2), 0);
    EXPECT_EQ(CompareText(bad1, bad1), 0);
    // The leftover lead byte still makes the first text longer, so it sorts after the bare "a".
    EXPECT_GT(CompareText("a\xc3", "a"), 0); // truncated sequence
}

TEST(TextCompare, CaseAndSearchHelpers)
{
    EXPECT_EQ(UpperCase("rock & roll"), "ROCK & ROLL");
    EXPECT_EQ(UpperCase("björk"), "BJÖRK");
    EXPECT_EQ(LowerCase("ÉTÉ"), "été");
    EXPECT_EQ(Trim("  x y \t"), "x y");
    // FindText returns the offset of the first match that ignores case, or npos when there is
    // none.
    EXPECT_EQ(FindText("The Beatles", "beat"), 4u);
    // The é takes two bytes: C(0) a(1) f(2) é(3-4) space(5), so NOIR starts at byte 6, not at
    // character 5.
    EXPECT_EQ(FindText("Café Noir", "NOIR"), 6u); // byte offset
    EXPECT_EQ(FindText("abc", "x"), std::string::npos);
    // StartsText takes the prefix first and the text second.
    EXPECT_TRUE(StartsText("THE ", "The Who"));
    EXPECT_TRUE(StartsText("ÉD", "édith"));
    // A prefix longer than the text never matches.
    EXPECT_FALSE(StartsText("The Who!", "The Who"));
}

TEST(TextCompare, FoldKeyAgreesWithSameTextAndCompareFolded)
{
    // The set holds case pairs, letters of several bytes, byte runs that are not valid UTF-8, an
    // embedded NUL, and punctuation that ASCII places between the upper and lower case letters.
    const std::vector<std::string> texts = {"",
                                            "a",
                                            "A",
                                            "abc",
                                            "ABD",
                                            "ab",
                                            "The Band",
                                            "the band",
                                            "\xC3\x9C"
                                            "ber",
                                            "\xC3\xBC"
                                            "BER",
                                            "Stra\xC3\x9F"
                                            "e",
                                            "\xE2\x84\xAA"
                                            "elvin",
                                            "kelvin",
                                            "x\xFFy",
                                            "x\xFEy",
                                            "x\xC3",
                                            "\xF4\x90\x82\x80",
                                            "~",
                                            "[Z]",
                                            std::string("\0a", 2),
                                            "\xC0\x80"
                                            "a"};
    // Behind a long shared start too (a folder's path), which the comparison skips as bytes: the texts'
    // own first characters may then share a lead byte.
    for (const std::string start : {"", "/home/user/Music/Bj\xC3\xB6rk/"}) {
        // Every ordered pair is checked, each text with itself included, so both directions of the
        // order and equality are covered.
        for (const std::string& textA : texts) {
            for (const std::string& textB : texts) {
                const std::string a = start + textA;
                const std::string b = start + textB;
                const std::string ka = platform::FoldKey(a);
                const std::string kb = platform::FoldKey(b);
                // Keys must be equal exactly for the pairs that SameText accepts, so equal keys
                // and SameText can replace one another.
                EXPECT_EQ(ka == kb, platform::SameText(a, b)) << a << " / " << b;
                // std::string::compare may return any negative or positive value, so the result is
                // reduced to -1, 0 or 1 before it is set against CompareFolded.
                const int order = ka.compare(kb);
                EXPECT_EQ(order < 0   ? -1
                          : order > 0 ? 1
                                      : 0,
                          platform::CompareFolded(a, b))
                    << a << " / " << b;
            }
        }
    }
    // The overload that fills a given string replaces its old content rather than appending to it.
    std::string key = "left over";
    platform::FoldKey("MiXeD", key);
    EXPECT_EQ(key, "mixed");
}

TEST(TextCompare, OrderFollowsTheLocaleIgnoringCase)
{
    EXPECT_GT(CompareText("\xC3\x89"
                          "coute",
                          "Zed"),
              0); // C: code points, so accents after every letter
    for (const char* locale : {"fr_FR", "de_DE"}) {
        // The scope holds the named collation locale for this pass of the loop only.
        const TcollationLocaleScope scope(locale);
        EXPECT_EQ(CollationLocale(), locale);
        EXPECT_LT(CompareText("\xC3\x89"
                              "coute",
                              "Zed"),
                  0)
            << locale;
        EXPECT_LT(CompareText("ecoute", "\xC3\x89"
                                        "coute"),
                  0)
            << locale; // the accent still counts
        EXPECT_LT(CompareText("\xC3\x89"
                              "coute",
                              "Ecouter"),
                  0)
            << locale;
        EXPECT_EQ(CompareText("\xC3\xA9"
                              "COUTE",
                              "\xC3\x89"
                              "coute"),
                  0)
            << locale;
        EXPECT_EQ(CompareText("ABBA", "abba"), 0) << locale;
        EXPECT_LT(CompareText("10", "9"), 0) << locale; // numbers by their characters
        EXPECT_GT(CompareText("Zed", "\xC3\xA4pfel"), 0) << locale;
        // Texts the collation cannot tell apart still have an order, and only SameText texts compare 0.
        EXPECT_NE(CompareText("a\xFF", "a\xFE"), 0) << locale;
        // The order that breaks ties between texts the collation cannot separate must reverse when
        // the arguments are swapped, or sorting would not be consistent.
        EXPECT_EQ(CompareText("a\xFF", "a\xFE"), -CompareText("a\xFE", "a\xFF")) << locale;
    }
    EXPECT_EQ(CollationLocale(), "C"); // the scope put the tests' locale back
}

TEST(TextCompare, RanksAgreeWithCompareText)
{
    // "Zed" appears twice, so equal texts must receive the same rank.
    const std::vector<std::string> texts = {"",
                                            "a",
                                            "A",
                                            "Zed",
                                            "zed",
                                            "\xC3\x89"
                                            "coute",
                                            "ecoute",
                                            "Ecoute",
                                            "\xC3\xA9"
                                            "COUTE",
                                            "10",
                                            "9",
                                            "The Band",
                                            "the-band",
                                            "[x]",
                                            "a\xFF",
                                            "a\xFE",
                                            "\xF0\x9F\x8E\xB5",
                                            "Zed"};
    // Many repeats, in every case, find each other in the ranks' table of distinct texts; the distinct ones
    // are more than either ranking sorts in one piece.
    std::vector<std::string> many;
    // Every third text starts with "The ". Even indexes take (i*7919)%401, at most 401 values that
    // repeat often: i=2 gives 15838-39*401=199. Odd indexes use i itself and are unique. Every
    // fifth text gets a two-byte ending, and odd texts are upper-cased.
    for (int i = 0; i < 17000; ++i) {
        std::string text = (i % 3 == 0 ? "The " : "") + std::to_string(i % 2 == 0 ? (i * 7919) % 401 : i);
        if (i % 5 == 0)
            text += "\xC3\xA9";
        many.push_back(i % 2 == 0 ? text : platform::UpperCase(text));
    }
    for (const char* locale : {"C", "fr_FR", "en_US"}) {
        const TcollationLocaleScope scope(locale);
        const std::vector<std::string_view> manyViews(many.begin(), many.end());
        // The ranks are computed under this pass's locale, so they must agree with CompareText
        // under that same locale.
        const std::vector<std::uint32_t> manyRanks = TextOrderRanks(manyViews);
        std::vector<std::size_t> order(many.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorting the indexes by CompareText gives the reference order, and neighbours in it are
        // checked against the ranks.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return CompareText(many[a], many[b]) < 0; });
        for (std::size_t k = 1; k < order.size(); ++k) {
            const std::size_t a = order[k - 1];
            const std::size_t b = order[k];
            // Neighbours share a rank exactly when they compare equal, and ranks never fall along
            // the order; together these mean the ranks reproduce CompareText's order.
            EXPECT_EQ(manyRanks[a] == manyRanks[b], CompareText(many[a], many[b]) == 0)
                << many[a] << " / " << many[b];
            EXPECT_LE(manyRanks[a], manyRanks[b]) << many[a] << " / " << many[b];
        }

        const std::vector<std::string_view> views(texts.begin(), texts.end());
        const std::vector<std::uint32_t> ranks = TextOrderRanks(views);
        ASSERT_EQ(ranks.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Every pair of the small set is checked, which covers strict order and equality in
            // both directions.
            for (std::size_t j = 0; j < texts.size(); ++j) {
                const int c = CompareText(texts[i], texts[j]);
                EXPECT_EQ(ranks[i] < ranks[j], c < 0) << locale << ": " << texts[i] << " / " << texts[j];
                EXPECT_EQ(ranks[i] == ranks[j], c == 0) << locale << ": " << texts[i] << " / " << texts[j];
                if (c == 0) {
                    // A zero from CompareText must mean SameText even under a locale, so texts
                    // that collate alike but differ are still told apart.
                    EXPECT_TRUE(SameText(texts[i], texts[j])) << texts[i] << " / " << texts[j];
                }
            }
        }
    }
}

TEST(TextCompare, RanksOfTextsAlikeForManyBytesAgreeWithCompareText)
{
    // Texts alike for 8, 16 or more bytes, differing in case, in characters of several bytes across the
    // eight-byte steps, in length at the steps and in a NUL: more than one piece's worth, shuffled.
    const std::vector<std::string> stems = {"Greatest Hits Vol",
                                            "greatest hits vol",
                                            "GREATEST HITS VOL\xC3\x89",
                                            "Greatest\xC3\xA9",
                                            "Greatest",
                                            "Greatest hits vol\xC3\xA9 2",
                                            "Greatest Hits Volume",
                                            "Track 0",
                                            "TRACK 0\xF0\x9F\x8E\xB5",
                                            "abcdefgh",
                                            std::string("abcdefgh\0", 9),
                                            "abcdefghabcdefgh",
                                            "ABCDEFGHABCDEFG\xC3\x9F",
                                            ""};
    std::vector<std::string> texts;
    // The 20000 texts cycle through the 14 stems. Two of every three get (i*7919)%997 appended,
    // and indexes 1, 5, 9 and so on are upper-cased.
    for (int i = 0; i < 20000; ++i) {
        std::string text = stems[static_cast<std::size_t>(i) % stems.size()];
        if (i % 3 != 0)
            text += std::to_string((i * 7919) % 997);
        texts.push_back(i % 4 == 1 ? platform::UpperCase(text) : text);
    }
    // A fixed seed keeps the shuffled order, and so any failure, the same on every run.
    std::mt19937 shuffle(40);
    std::shuffle(texts.begin(), texts.end(), shuffle);
    const TcollationLocaleScope scope("C");
    const std::vector<std::uint32_t> ranks =
        TextOrderRanks(std::vector<std::string_view>(texts.begin(), texts.end()));
    std::vector<std::size_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return CompareText(texts[a], texts[b]) < 0; });
    // Ranks are dense: the smallest text gets 0 and each step to a larger text adds exactly 1.
    EXPECT_EQ(ranks[order.front()], 0u);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t a = order[k - 1];
        const std::size_t b = order[k];
        const bool equal = CompareText(texts[a], texts[b]) == 0;
        // ASSERT ends the test at the first mismatch, so one broken step does not report every
        // later text.
        ASSERT_EQ(ranks[b], ranks[a] + (equal ? 0 : 1)) << texts[a] << " / " << texts[b];
    }
}

#if !defined(__SANITIZE_ADDRESS__) // the sanitizer's own reservations need the address space left open
// A collating ranking of many texts keys them on helper threads. Where no thread can be started (here: no
// address space left for a thread's stack), it still ranks them all, on the calling thread.
TEST(TextCompare, RanksWithoutHelperThreads)
{
    std::vector<std::string> texts;
    // 7919 shares no factor with 20000, so i*7919%20000 visits each of 0..19999 once and every
    // text is distinct.
    for (int i = 0; i < 20000; ++i)
        texts.push_back("Song " + std::to_string(i * 7919 % 20000));
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    // EXPECT_EXIT runs this in a child process, so using up the address space cannot disturb the
    // rest of the tests. Exit 0 means pass, 1 a wrong order, and 2 that the space could not be
    // used up.
    const auto rankInTightSpace = [&views] {
        const TcollationLocaleScope scope("en_US");
        TextOrderRanks({"warm", "up"}); // the collation's data is loaded while there is room
        // The argument is 4 MiB, which is 4 << 20 bytes.
        if (!LeaveAddressSpace(4u << 20))
            std::exit(2);
        const std::vector<std::uint32_t> ranks = TextOrderRanks(views);
        // The texts are distinct: each pair of neighbours ranks as it compares.
        for (std::size_t i = 0; i + 1 < views.size(); ++i)
            if ((ranks[i] < ranks[i + 1]) != (CompareText(views[i], views[i + 1]) < 0))
                std::exit(1);
        std::exit(0);
    };
    EXPECT_EXIT(rankInTightSpace(), ::testing::ExitedWithCode(0), "");
}
#endif
