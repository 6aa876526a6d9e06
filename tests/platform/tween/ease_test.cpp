/*
 * Checks the easing curves in two ways: by their values over time and by the names they are parsed
 * from. The tests that cover the whole enum cast the integers from 0 to kEaseCount - 1 to Ease, so
 * its values must run from zero without gaps. Curve values are sampled through Evaluate and
 * compared with tolerances, since they are floats. The name tests go from enum to text and back,
 * first with the strict parser and then with the lenient one, which also takes other spellings.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace hd::tween {
namespace {

// Inputs outside 0 to 1 must give the end values, so a caller may pass a time that has run past
// the end.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_FLOAT_EQ(Evaluate(ease, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(ease, 1), 1);
    EXPECT_FLOAT_EQ(Evaluate(ease, -0.5f), 0);
    EXPECT_FLOAT_EQ(Evaluate(ease, 2), 1);
    // Continuous at both ends: no jump right after the start or right before the end.
    EXPECT_NEAR(Evaluate(ease, 1e-6f), 0, 2e-3);
    // The tolerance leaves room for curves that are vertical at an end. A standard circular
    // ease-out near 0 is about sqrt(2t), which for t = 1e-6 gives 0.0014, just under the 0.002
    // allowed.
    EXPECT_NEAR(Evaluate(ease, 1 - 1e-6f), 1, 2e-3);
  }
}

// Which side of 0.5 a curve is on at half time. An ease-in lags, an ease-out leads and a symmetric
// in-out curve is exactly half way: InQuad gives 0.25, OutQuad 0.75 and InOutQuad 0.5.
enum class Mid { Below, Half, Above };

// The expected shape of one curve, as coarse traits instead of exact samples, so the test does not
// repeat the formulas.
struct ShapeCase {
  Ease ease;
  bool monotonic;    // never goes down
  bool undershoots;  // dips below 0 somewhere
  bool overshoots;   // rises above 1 somewhere
  Mid mid;           // value at t = 0.5 against 0.5
};

TEST(Ease, CurvesHaveTheirStandardShape) {
  const ShapeCase cases[] = {
      {Ease::Linear, true, false, false, Mid::Half},
      {Ease::InSine, true, false, false, Mid::Below},
      {Ease::OutSine, true, false, false, Mid::Above},
      {Ease::InOutSine, true, false, false, Mid::Half},
      {Ease::InQuad, true, false, false, Mid::Below},
      {Ease::OutQuad, true, false, false, Mid::Above},
      {Ease::InOutQuad, true, false, false, Mid::Half},
      {Ease::InCubic, true, false, false, Mid::Below},
      {Ease::OutCubic, true, false, false, Mid::Above},
      {Ease::InOutCubic, true, false, false, Mid::Half},
      {Ease::InQuart, true, false, false, Mid::Below},
      {Ease::OutQuart, true, false, false, Mid::Above},
      {Ease::InOutQuart, true, false, false, Mid::Half},
      {Ease::InQuint, true, false, false, Mid::Below},
      {Ease::OutQuint, true, false, false, Mid::Above},
      {Ease::InOutQuint, true, false, false, Mid::Half},
      {Ease::InExpo, true, false, false, Mid::Below},
      {Ease::OutExpo, true, false, false, Mid::Above},
      {Ease::InOutExpo, true, false, false, Mid::Half},
      {Ease::InCirc, true, false, false, Mid::Below},
      {Ease::OutCirc, true, false, false, Mid::Above},
      {Ease::InOutCirc, true, false, false, Mid::Half},
      {Ease::InBack, false, true, false, Mid::Below},
      {Ease::OutBack, false, false, true, Mid::Above},
      {Ease::InOutBack, false, true, true, Mid::Half},
      {Ease::InElastic, false, true, false, Mid::Below},
      {Ease::OutElastic, false, false, true, Mid::Above},
      {Ease::InOutElastic, false, true, true, Mid::Half},
      {Ease::InBounce, false, false, false, Mid::Below},
      {Ease::OutBounce, false, false, false, Mid::Above},
      {Ease::InOutBounce, false, false, false, Mid::Half},
  };
  // A curve added to the enum without a row in the table fails here instead of going untested.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kEaseCount));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    bool monotonic = true;
    // These start at the values known for the two ends, so lo and hi move only when a curve leaves
    // the range 0 to 1.
    float lo = 0, hi = 1, prev = 0;
    constexpr int kSteps = 2000;
    for (int i = 1; i <= kSteps; ++i) {
      const float v = Evaluate(c.ease, static_cast<float>(i) / kSteps);
      // The small allowance keeps float rounding on flat stretches from counting as a descent.
      if (v < prev - 1e-6f) monotonic = false;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      prev = v;
    }
    EXPECT_EQ(monotonic, c.monotonic);
    // A dip must exceed 0.001 to count, a far wider margin than the one for descents, so rounding
    // near 0 is not taken for an undershoot.
    EXPECT_EQ(lo < -1e-3f, c.undershoots) << "min " << lo;
    EXPECT_EQ(hi > 1 + 1e-3f, c.overshoots) << "max " << hi;
    const float mid = Evaluate(c.ease, 0.5f);
    switch (c.mid) {
      case Mid::Below:
        EXPECT_LT(mid, 0.5f - 1e-3f);
        break;
      case Mid::Half:
        EXPECT_NEAR(mid, 0.5f, 1e-4f);
        break;
      case Mid::Above:
        EXPECT_GT(mid, 0.5f + 1e-3f);
        break;
    }
  }
}

TEST(Ease, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // Preset to a fixed curve, so for the other curves the comparison below shows that the parser
    // really wrote its output.
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(ease), parsed)) << EaseName(ease);
    EXPECT_EQ(parsed, ease);
  }
  // The strict parser is case-sensitive, and on failure it must leave the caller's value as it
  // was.
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(ParseEase("outback", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

// UI packages write the curve first ("Back.Out"); both spellings name the same curve.
TEST(Ease, PackageSpellingsNameTheSameCurves) {
  // One spelling and the curve it names, or nullopt when the text must be refused.
  struct Case {
    std::string_view text;
    std::optional<Ease> expected;
  };
  // Letter case, dots and underscores do not matter, and the direction may come before or after
  // the curve. A direction alone is refused, and so is Linear with a direction, since it has no in
  // or out form.
  const Case cases[] = {
      {"Back.Out", Ease::OutBack},
      {"BackOut", Ease::OutBack},
      {"back.out", Ease::OutBack},
      {"OutBack", Ease::OutBack},
      {"Quad.InOut", Ease::InOutQuad},
      {"Quad.In", Ease::InQuad},
      {"in_out_sine", Ease::InOutSine},
      {"Bounce.Out", Ease::OutBounce},
      {"Linear", Ease::Linear},
      {"linear", Ease::Linear},
      {"Back.Sideways", std::nullopt},
      {"Out", std::nullopt},
      {"", std::nullopt},
      {"Linear.In", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseEaseAnySpelling(c.text), c.expected) << c.text;
  // The lenient parser must also accept the names that EaseName gives.
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(ParseEaseAnySpelling(EaseName(ease)), ease) << EaseName(ease);
  }
}

}  // namespace
}  // namespace hd::tween
