// The play-script parser: a line it cannot run as written is an error with its line number before
// anything plays (times that are not finite or go back, numbers that are not numbers, an
// unterminated quote), and the lines it accepts keep their words, quotes and times.
#include "app/play_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the messages one per line, so a failed assertion on the error list shows all of them and
// not just the count.
std::string Errors(const app::ParseResult& r) {
    std::string all;
    for (const auto& e : r.errors) all += e + "\n";
    return all;
}

}  // namespace

// Each script holds one fault, and the parser must report it exactly once: a bad line may not set
// off further errors on the good lines after it, such as the "0.2 quit" that follows the nan line.
TEST(PlayScriptParser, LinesThatCannotRunAsWrittenAreErrorsWithTheirLine) {
    struct Case {
        const char* script;
        const char* error;  // a part of the one error expected
    };
    const std::vector<Case> cases = {
        {"nan expect scene 9\n0.2 quit\n", "line 1: bad time 'nan'"},
        {"inf quit\n", "line 1: bad time 'inf'"},
        {"1e999 quit\n", "line 1: bad time '1e999'"},
        {"-1 quit\n", "line 1: bad time '-1'"},
        {"0x10 quit\n", "line 1: bad time '0x10'"},
        {"5 expect scene 9\n1 log x\n", "line 2: time 1 is earlier than the line before (5)"},
        {"0 log a\n\n# comment\n2 log b\n1.5 log c\n", "line 5: time 1.5 is earlier"},
        {"0.5 log \"unterminated\n", "line 1: unterminated quote"},
        {"0.5 set Name \"a # b\n", "line 1: unterminated quote"},
        {"0.5 expect scene abc\n", "line 1: expect scene takes a scene build index, not 'abc'"},
        {"0.5 expect scene 0junk\n", "takes a scene build index, not '0junk'"},
        {"0.5 expect scene 99999999999\n", "takes a scene build index"},
        {"0.5 expect scene 0 1\n", "takes a scene build index, not '0 1'"},
        {"0.5 expect timescale nan\n", "expect timescale takes a finite number, not 'nan'"},
        {"0.5 expect timescale 1x\n", "expect timescale takes a finite number"},
        {"0.5 expect attribution x\n", "expect attribution takes a count of records, not 'x'"},
        {"0.5 expect attribution -1\n", "takes a count of records"},
        {"0.5 axis Vertical nan\n", "expected a number from -1000000 to 1000000, not 'nan'"},
        {"0.5 axis Vertical 1e30\n", "expected a number from -1000000 to 1000000"},
        {"0.5 sdk max load * ok delay=nan\n", "bad number for delay: nan"},
        {"0.5 sdk max show * ok duration=inf\n", "bad number for duration: inf"},
        {"0.5 sdk max defaults failchance=nan\n", "bad number for failchance: nan"},
        {"0.5 sdk admob load * fail code=1e20\n", "codes are whole numbers: 1e20"},
        {"0.5 sdk admob load * fail code=2.5\n", "codes are whole numbers: 2.5"},
        {"0.5 sdk admob load * fail code=99999999999\n", "codes are whole numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        app::ParseResult r = app::ParseScript(c.script);
        // This has to be an ASSERT, because errors[0] is read next and an empty list has no such
        // element. A failure here ends the whole test, so the remaining cases are not tried.
        ASSERT_EQ(r.errors.size(), 1u) << Errors(r);
        EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
    }
}

TEST(PlayScriptParser, AcceptedLinesKeepTheirTimesWordsAndQuotes) {
    // Equal times on neighbouring lines are accepted (0 and 0, 0.5 and 0.5, 2 and 2); only a step
    // backwards is an error.
    app::ParseResult r = app::ParseScript(
        "0 set Name \"Jo # Ann\"  # a comment\n"
        "0 set Coins 900\n"
        "0.5 expect scene 0\n"
        "0.5 expect timescale 0.5\n"
        "1e0 expect attribution\n"
        "1.5 expect attribution 2\n"
        "2 sdk admob load * fail code=3 delay=0.5\n"
        "2 axis Vertical -1\n"
        "3 quit\n");
    ASSERT_TRUE(r.errors.empty()) << Errors(r);
    ASSERT_EQ(r.lines.size(), 9u);
    // The # inside the quotes stays part of the word, while the one after the closing quote starts
    // a comment. The command word "set" is not among the args.
    EXPECT_EQ(r.lines[0].args, (std::vector<std::string>{"Name", "Jo # Ann"}));
    // The flags run parallel to args, one for each word: Name is bare, "Jo # Ann" was quoted.
    EXPECT_EQ(r.lines[0].quoted, (std::vector<bool>{false, true}));
    EXPECT_EQ(r.lines[4].number, 5);
    EXPECT_DOUBLE_EQ(r.lines[4].time, 1.0);
    EXPECT_DOUBLE_EQ(r.lines[8].time, 3.0);
}
