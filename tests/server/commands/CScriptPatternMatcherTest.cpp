// The pattern matcher: compiling, whole-text matches with backtracking, the
// pieces each element took, and the syntax errors.
#include "server/commands/CScriptPatternMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the pieces into a list of strings so that one comparison covers their count, order and
// text. Piece 0 is the whole matched text; the pieces after it are what each element took, in
// pattern order.
std::vector<std::string> Pieces(const CScriptPatternMatcher& matcher)
{
    std::vector<std::string> pieces;
    for (std::int32_t i = 0; i < matcher.GetPieceCount(); ++i) {
        pieces.emplace_back(matcher.GetPieces()[i].GetChars());
    }
    return pieces;
}

TEST(CScriptPatternMatcherTest, MatchesWholeTextsAndCollectsPieces)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
        std::vector<std::string> pieces;
    };
    // Letter case is ignored in matching but kept in the pieces: "(yes|no) **" on "No way" gives
    // "No", " " and "way" after the whole text. "**" may take nothing, while "*n" needs at least
    // one digit, so "*a*n" fails on "ab".
    const Case cases[] = {
        {"hello **", "Hello there", true, {"Hello there", "Hello ", "there"}},
        {"hello **", "hello ", true, {"hello ", "hello ", ""}},
        {"hello **", "hell", false, {}},
        {"**", "", true, {"", ""}},
        {"**", "Anything at all", true, {"Anything at all", "Anything at all"}},
        {"", "", true, {""}},
        {"", "x", false, {}},
        {"(yes|no) **", "No way", true, {"No way", "No", " ", "way"}},
        {"(yes|no) **", "yes sir", true, {"yes sir", "yes", " ", "sir"}},
        {"(yes|no) **", "maybe so", false, {}},
        {"red|green|blue", "GREEN", true, {"GREEN", "GREEN"}},
        {"*n", "123", true, {"123", "123"}},
        {"*n", "12a", false, {}},
        {"**x", "ab", false, {}},
        {"*a*n", "ab", false, {}},
        {"*a*n", "ab12", true, {"ab12", "ab", "12"}},
        {"go*w*A*P", "Go   north!?", true, {"Go   north!?", "Go", "   ", "north", "!?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        CScriptPatternMatcher matcher;
        // Compile rewrites its argument in lower case, so it gets a named text of its own and not
        // the case's literal.
        CExoText pattern(c.pattern);
        ASSERT_EQ(matcher.Compile(pattern), 0);
        EXPECT_EQ(matcher.Match(CExoText(c.text), 1), c.matches ? 1 : 0);
        if (c.matches) {
            EXPECT_EQ(Pieces(matcher), c.pieces);
        }
    }
}

TEST(CScriptPatternMatcherTest, SyntaxErrorsLeaveNoPattern)
{
    struct Case {
        const char* pattern;
        std::int32_t code;
    };
    const Case cases[] = {
        {"abc)", CScriptPatternMatcher::kUnopenedGroup}, {"(abc", CScriptPatternMatcher::kUnclosedGroup},
        {"|abc", CScriptPatternMatcher::kBarAtListStart}, {"a(|b)", CScriptPatternMatcher::kBarAtListStart},
        {"abc*", CScriptPatternMatcher::kAsteriskAtEnd},  {"a*x", CScriptPatternMatcher::kUnknownClass},
    };
    for (const Case& c : cases) {
        CScriptPatternMatcher matcher;
        CExoText pattern(c.pattern);
        EXPECT_EQ(matcher.Compile(pattern), c.code) << c.pattern;
        // A failed compile leaves nothing to match with, so even "abc", which several of these
        // patterns contain, gives 0.
        EXPECT_EQ(matcher.Match(CExoText("abc"), 1), 0) << c.pattern;
    }
}

TEST(CScriptPatternMatcherTest, RecompilingTheSamePatternDoesNothingButAfterAnErrorItCompiles)
{
    CScriptPatternMatcher matcher;
    CExoText pattern("Hi **");
    EXPECT_EQ(matcher.Compile(pattern), 0);
    EXPECT_STREQ(pattern.GetChars(), "hi **");
    // This folds to the "hi **" already held, so Compile returns 1 for nothing done, against 0 for
    // compiled and a negative code for an error.
    CExoText upper("HI **");
    EXPECT_EQ(matcher.Compile(upper), 1);
    // With 0 as the second argument the match still succeeds but collects no pieces.
    EXPECT_EQ(matcher.Match(CExoText("hi you"), 0), 1);
    EXPECT_EQ(matcher.GetPieceCount(), 0);

    CExoText broken("(");
    EXPECT_LT(matcher.Compile(broken), 0);
    // The error also drops the remembered text. If "hi **" were still remembered, this call would
    // return 1 and leave no pattern to match.
    CExoText again("hi **");
    EXPECT_EQ(matcher.Compile(again), 0);
    EXPECT_EQ(matcher.Match(CExoText("hi you"), 1), 1);
}

} // namespace
