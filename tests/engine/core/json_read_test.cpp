// The one reader of authored JSON values: its rules at the edges, and the loaders that use it
// judging the same values the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace mimbelu {
namespace {

using nlohmann::json;

enum class Kind { Int32, Float, Bool, String, Colour };

// One row of the table: a JSON value, the reader to give it to, and either the number expected
// back or the exact refusal. For a colour, expected is the alpha; for a string it stays 0, because
// the text itself is compared inside the switch.
struct ReadCase {
  const char* name;
  Kind kind;
  json value;
  bool ok;
  double expected;      // numbers and booleans (1/0) when ok
  const char* message;  // the reason when refused
};

TEST(JsonReadTest, OneSetOfRulesForEveryValueType) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<ReadCase> cases = {
      {"int", Kind::Int32, json(42), true, 42, ""},
      {"int written as a whole float", Kind::Int32, json(2.0), true, 2, ""},
      {"int32 minimum", Kind::Int32, json(-2147483648LL), true, -2147483648.0, ""},
      {"int32 maximum", Kind::Int32, json(2147483647LL), true, 2147483647.0, ""},
      {"int above int32", Kind::Int32, json(2147483648LL), false, 0, "the number 2147483648 is out of range"},
      {"int below int32", Kind::Int32, json(-2147483649LL), false, 0, "the number -2147483649 is out of range"},
      {"int above int64", Kind::Int32, json(18446744073709551615ULL), false, 0,
       "the number 18446744073709551615 is out of range"},
      {"int from a huge float", Kind::Int32, json(1e300), false, 0, "the number 1e+300 is out of range"},
      {"int with a fraction", Kind::Int32, json(2.5), false, 0, "expected a whole number, found a number"},
      {"int from NaN", Kind::Int32, json(nan), false, 0, "expected a whole number, found a number"},
      {"int from a string", Kind::Int32, json("3"), false, 0, "expected a whole number, found a string"},
      {"int from a boolean", Kind::Int32, json(true), false, 0, "expected a whole number, found a boolean"},
      {"float", Kind::Float, json(0.5), true, 0.5, ""},
      {"float from a whole number", Kind::Float, json(-3), true, -3, ""},
      {"float maximum", Kind::Float, json(3.4028234663852886e38), true, 3.4028234663852886e38, ""},
      {"float too large", Kind::Float, json(1e300), false, 0, "the number 1e+300 is out of range"},
      {"float too small", Kind::Float, json(-1e39), false, 0, "the number -1e+39 is out of range"},
      {"float NaN", Kind::Float, json(nan), false, 0, "expected a finite number"},
      {"float infinity", Kind::Float, json(inf), false, 0, "expected a finite number"},
      {"float from null", Kind::Float, json(nullptr), false, 0, "expected a number, found null"},
      {"float from a list", Kind::Float, json::array({1}), false, 0, "expected a number, found a list"},
      {"bool", Kind::Bool, json(false), true, 0, ""},
      {"bool from a number", Kind::Bool, json(1), false, 0, "expected true or false, found a whole number"},
      {"bool from a string", Kind::Bool, json("true"), false, 0, "expected true or false, found a string"},
      {"string", Kind::String, json("hola"), true, 0, ""},
      {"string from an object", Kind::String, json::object(), false, 0, "expected a string, found an object"},
      {"colour rgb is opaque", Kind::Colour, json::array({0.5, 0.25, 1}), true, 1, ""},
      {"colour rgba", Kind::Colour, json::array({0, 0, 0, 0.5}), true, 0.5, ""},
      {"colour object", Kind::Colour, json::parse(R"({"r": 1, "g": 0, "b": 0})"), true, 1, ""},
      {"colour with two numbers", Kind::Colour, json::array({1, 2}), false, 0, "expected 4 numbers, found 2"},
      {"colour with a huge component", Kind::Colour, json::array({1, 1e300, 0}), false, 0,
       "[1]: the number 1e+300 is out of range"},
      {"colour from a string", Kind::Colour, json("red"), false, 0, "expected a list of numbers, found a string"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::string error;
    bool ok = false;
    double got = 0;
    switch (k.kind) {
      case Kind::Int32: {
        // The target starts at 7, a value no accepted integer row expects, so both a missed write
        // and a write made on refusal would show.
        int32_t v = 7;
        ok = jsonread::Int32(k.value, v, error);
        if (!ok) { EXPECT_EQ(v, 7) << "a refused value leaves the target alone"; }
        got = v;
        break;
      }
      case Kind::Float: {
        float v = 7;
        ok = jsonread::Float(k.value, v, error);
        if (!ok) { EXPECT_EQ(v, 7.0f); }
        got = v;
        break;
      }
      case Kind::Bool: {
        // Starts as true because the accepted row holds false; a reader that returned success
        // without writing would leave 1 where 0 is expected.
        bool v = true;
        ok = jsonread::Bool(k.value, v, error);
        got = v ? 1 : 0;
        break;
      }
      case Kind::String: {
        std::string v = "x";
        ok = jsonread::String(k.value, v, error);
        if (ok) { EXPECT_EQ(v, k.value.get<std::string>()); }
        break;
      }
      case Kind::Colour: {
        Color v(7);
        ok = jsonread::Colour(k.value, v, error);
        if (!ok) { EXPECT_EQ(v, Color(7)); }
        // Only the alpha is compared: three components must give 1, while a fourth one of 0.5 must
        // be kept.
        got = v.a;
        break;
      }
    }
    EXPECT_EQ(ok, k.ok) << error;
    if (k.ok && k.kind == Kind::Float) {
      // Both sides are narrowed to float first, since the table holds doubles and the reader
      // stores a float.
      EXPECT_EQ(static_cast<float>(got), static_cast<float>(k.expected));
    } else if (k.ok) {
      EXPECT_EQ(got, k.expected);
    } else {
      // The whole message must match, unlike a check for a fragment, so rewording a reason in the
      // reader means updating the table too.
      EXPECT_EQ(error, k.message);
    }
  }
}

TEST(JsonReadTest, MembersAreOptionalAndReportedWithFileAndPath) {
  // The object has one member of the wrong type and one good one, and leaves out "loop", to cover
  // the three outcomes of Member.
  const json obj = json::parse(R"({"speed": "fast", "count": 3})");
  std::vector<std::string> lines;
  // Capturing starts before the reads, so the refusal logged by the first one is caught.
  Log::Capture log;
  JsonReport r("anim/bebe.json", &lines);
  float speed = 1;
  int count = 0;
  bool loop = true;
  // False means the member was there but unusable; the target keeps its earlier value, which the
  // check for 1.0 below confirms.
  EXPECT_FALSE(jsonread::Member(obj, "speed", "/layers/0", r, speed));
  EXPECT_TRUE(jsonread::Member(obj, "count", "/layers/0", r, count));
  EXPECT_TRUE(jsonread::Member(obj, "loop", "/layers/0", r, loop));  // absent: kept
  EXPECT_EQ(speed, 1.0f);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(loop);
  ASSERT_EQ(lines.size(), 1u);
  // The line is built from the report's file name, the path passed to Member, the member's name
  // and the reader's reason, so an author can find the bad value.
  EXPECT_EQ(lines[0], "anim/bebe.json: /layers/0/speed: expected a number, found a string");
  EXPECT_TRUE(log.Contains(lines[0]));
  // Just the wrong type counts as an error; the absent "loop" adds neither a line nor a count.
  EXPECT_EQ(r.errors(), 1);
}

}  // namespace
}  // namespace mimbelu
