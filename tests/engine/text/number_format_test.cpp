/*
 * Fixes the exact text that numbers, booleans and composite format strings turn into. FormatNumber
 * applies a format specifier, ToString gives the default text, and Format fills the numbered items
 * of a template. The functions differ when no culture is passed: FormatNumber and ToString follow
 * the culture set in the World, while Format keeps a decimal point whatever that setting is. Tests
 * that depend on the setting therefore create a World before they format.
 */
#include "engine/text/composite_format.h"
#include "engine/text/number_format.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace engine::text;

const CultureInfo& C(const char* name) { return *FindCulture(name); }

struct N0Case {
    const char* culture;
    int64_t value;
    const char* expected;
};

TEST(NumberFormat, N0UsesEachCulturesGroupSeparatorAndSizes) {
    // In hi-IN the last group has three digits and the groups before it have two, so 123456789
    // becomes 12,34,56,789. In fr-FR the separator is U+202F and not an ordinary space.
    const N0Case cases[] = {
        {"en-US", 12500, "12,500"},
        {"en-GB", 1234567, "1,234,567"},
        {"de-DE", 12500, "12.500"},
        {"fr-FR", 12500, "12\u202F500"},
        {"hi-IN", 1234567, "12,34,567"},
        {"hi-IN", 123456789, "12,34,56,789"},
        {"hi-IN", -1234, "-1,234"},
        {"ja-JP", 999, "999"},
        {"", 1000, "1,000"},
        {"en-US", 0, "0"},
        {"en-US", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    // The smallest int64 is among the cases because its magnitude does not fit in an int64, so
    // negating it to get the digits would overflow.
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, "N0", C(c.culture)), c.expected) << c.culture;
}

struct SpecCase {
    double value;
    const char* spec;
    const char* culture;
    const char* expected;
};

TEST(NumberFormat, StandardFormatsOfDoubles) {
    // Rounding may carry into a new digit: 999.996 becomes 1000.00. G turns to exponent form when
    // the decimal exponent reaches the precision, so 1234.5678 (exponent 3) under G3 gives
    // 1.23E+03, while 0.000123456 (exponent -4) stays in plain form.
    const SpecCase cases[] = {
        {1.23456, "F3", "", "1.235"},
        {0.125, "F2", "", "0.13"},     // an exact half rounds away from zero
        {2.5, "F0", "", "3"},
        {-2.5, "F0", "", "-3"},
        {1.005, "F2", "", "1.00"},     // the binary value is just below 1.005
        {0.0004, "F2", "", "0.00"},
        {999.996, "F2", "", "1000.00"},
        {12.0, "F", "", "12.00"},
        {1234.5, "N2", "en-US", "1,234.50"},
        {1234.5, "N2", "de-DE", "1.234,50"},
        {1234567.891, "N1", "hi-IN", "12,34,567.9"},
        {12500.4, "N0", "fr-FR", "12\u202F500"},
        {1234.5678, "G3", "", "1.23E+03"},
        {0.000123456, "G2", "", "0.00012"},
        {1e21, "F0", "", "1000000000000000000000"},  // exactly representable: every digit is exact
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.spec, C(c.culture)), c.expected) << c.value << " " << c.spec;
}

TEST(NumberFormat, StandardFormatsOfIntegers) {
    EXPECT_EQ(FormatNumber(42, "D5", C("")), "00042");
    // The 5 in D5 counts digits only, so the minus sign comes on top of them.
    EXPECT_EQ(FormatNumber(-42, "D5", C("")), "-00042");
    EXPECT_EQ(FormatNumber(255, "X", C("")), "FF");
    // The case of the letter picks the case of the hex digits, and the number is the least width,
    // filled with zeros.
    EXPECT_EQ(FormatNumber(255, "x4", C("")), "00ff");
    EXPECT_EQ(FormatNumber(-1, "X", C("")), "FFFFFFFF");  // an int is 32 bits wide
    EXPECT_EQ(FormatNumber(int64_t{-1}, "X", C("")), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(FormatNumber(7, "F2", C("de-DE")), "7,00");
    // This value is above the int64 maximum, so unsigned arguments must not pass through a signed
    // type.
    EXPECT_EQ(FormatNumber(uint64_t{18446744073709551615u}, "N0", C("en-US")), "18,446,744,073,709,551,615");
    EXPECT_EQ(FormatNumber(5, "Q7", C("")), "5");     // unknown format: the default text
    EXPECT_EQ(FormatNumber(5, "F999", C("")), "5");   // precision out of range
}

struct FloatCase {
    float value;
    const char* expected;
};

TEST(NumberFormat, DefaultFloatTextIsTheShortestRoundTrip) {
    // The text has the fewest digits that read back as the same float, so 0.1f is 0.1 and not the
    // longer value it has as a double. Plain form runs from 0.0001 to 100000000 in these cases;
    // 1e-5 and 1e9 take an exponent. Negative zero keeps its sign.
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1.0f, "1"},
        {-60.0f, "-60"},
        {1.1f, "1.1"},
        {100000000.0f, "100000000"},
        {1e9f, "1E+09"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.17549435e-38f, "1.1754944E-38"},
        {-0.0f, "-0"},
        {0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "\u221E"},
        {-std::numeric_limits<float>::infinity(), "-\u221E"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.value, InvariantCulture()), c.expected) << c.expected;
    // As a double this sum is not the same value as 0.3, and it takes 17 digits to tell them
    // apart.
    EXPECT_EQ(ToString(0.1 + 0.2, InvariantCulture()), "0.30000000000000004");
    EXPECT_EQ(ToString(1e-7, InvariantCulture()), "1E-07");
    EXPECT_EQ(ToString(0.5f, C("de-DE")), "0,5");
    EXPECT_EQ(FormatNumber(0.1f, "F3", InvariantCulture()), "0.100");
    EXPECT_EQ(FormatNumber(0.1f, "R", InvariantCulture()), "0.1");
}

TEST(NumberFormat, BooleansAndDeviceCulture) {
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
    engine::testing::WorldOptions o;
    o.culture = "de-DE";
    engine::testing::World w(o);
    EXPECT_EQ(CurrentCulture().name, "de-DE");
    EXPECT_EQ(FormatNumber(12500, "N0"), "12.500");
    EXPECT_EQ(ToString(2.5f), "2,5");
    w.settings().culture = "hi-in";  // names match without regard to case
    EXPECT_EQ(FormatNumber(1234567, "N0"), "12,34,567");
    // A culture name that is not known falls back to text like 12,500 and does not fail.
    w.settings().culture = "xx-YY";
    EXPECT_EQ(FormatNumber(12500, "N0"), "12,500");
    // Formatting again shows that the warning is logged once and not at every call.
    FormatNumber(1, "N0");
    EXPECT_EQ(w.log().Count("Culture 'xx-YY' is not known"), 1);
}

TEST(CompositeFormat, ItemsFormatsAndEscapes) {
    EXPECT_EQ(Format("{0}$", 500), "500$");
    EXPECT_EQ(Format("{0}", 12500), "12500");
    EXPECT_EQ(Format("{0:F3}", 1.23456f), "1.235");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("[{0}] STATE => currentCar: {1}, carCandidate: {2}", "Ped_3", true, false),
              "[Ped_3] STATE => currentCar: True, carCandidate: False");
    EXPECT_EQ(Format("[{0}] agent.enabled:{1} onNavMesh:{2} pending:{3} hasPath:{4} stopped:{5} vel:{6:F3} "
                     "remaining:{7:F3} distPivot:{8:F3}",
                     std::string("npc"), true, true, false, true, false, 1.5f, 10.0, 0.12345),
              "[npc] agent.enabled:True onNavMesh:True pending:False hasPath:True stopped:False vel:1.500 "
              "remaining:10.000 distPivot:0.123");
    // A doubled brace stands for one literal brace, so the text reads as a literal {, the item {0}
    // and a literal }.
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    // A positive width aligns to the right and a negative one to the left: 42 gets three spaces
    // before it, ab gets two after it.
    EXPECT_EQ(Format("[{0,5}|{1,-4}]", 42, "ab"), "[   42|ab  ]");
    EXPECT_EQ(Format("no items"), "no items");
    // A char is written as a character, an unsigned char as a number.
    EXPECT_EQ(Format("{0}{1}", 'x', static_cast<unsigned char>(7)), "x7");
}

TEST(CompositeFormat, DecimalPointIsAlwaysAPointUnlessACultureIsGiven) {
    engine::testing::WorldOptions o;
    o.culture = "fr-FR";
    engine::testing::World w(o);
    // The World is set to fr-FR, whose decimal sign is a comma, so the point shows that the
    // setting is not used here.
    EXPECT_EQ(Format("vel:{0:F3}", 2.5), "vel:2.500");
    EXPECT_EQ(Format(CurrentCulture(), "{0:N2}", 1234.5), "1\u202F234,50");
}

TEST(CompositeFormat, MalformedItemsAreCopiedAsTheyStand) {
    // With one argument, index 1 is out of range; the item is left in the text and the valid one
    // is still filled.
    EXPECT_EQ(Format("{1} and {0}", "a"), "{1} and a");
    EXPECT_EQ(Format("open {0", 1), "open {0");
    EXPECT_EQ(Format("{x}", 1), "{x}");
    // This width is the smallest 32-bit int, whose absolute value cannot be held in an int.
    EXPECT_EQ(Format("{0,-2147483648}", 1), "{0,-2147483648}");
    EXPECT_EQ(Format("a } b", 1), "a } b");
}

}  // namespace
