// The runner's `take`: an item applied as a tile dragged into the play area, answered as
// `carried` answers; and what it refuses. (The scenario files bottle.txt and diaper_change.txt
// run with every other scenario.)
#include <gtest/gtest.h>

#include "baby/Bebe.h"
#include "support/FakeScenarioContext.h"
#include "support/GameFixture.h"

namespace mimbelu {
namespace {

using testing_support::RunCommand;

TEST(BabyScenariosTest, TakeAppliesTheItemAndAnswersLikeCarried) {
  EXPECT_EQ(RunCommand(nullptr, "take", {"biberon"}).rfind("fail: the game has not started", 0), 0u);
  GameFixture g("take");
  ASSERT_TRUE(g.Boot());
  Scene* s = &g.scene();
  s->Frame(0.02f);
  const struct {
    std::vector<std::string> args;
    const char* answer;
  } refused[] = {
      {{}, "fail: usage: take <itemId>"},
      {{"biberon", "2"}, "fail: usage: take <itemId>"},
      {{"no-existe"}, "fail: no item has the id \"no-existe\""},
  };
  for (const auto& r : refused) EXPECT_EQ(RunCommand(s, "take", r.args), r.answer);
  ASSERT_NE(Bebe::instance, nullptr);
  EXPECT_EQ(Bebe::instance->Estado, Bebe::state::standby) << "a refused take applies nothing";

  const std::string answer = RunCommand(s, "take", {"biberon"});
  EXPECT_EQ(answer, RunCommand(s, "carried", {}));
  EXPECT_EQ(answer.rfind("biberon ", 0), 0u) << answer;
  EXPECT_EQ(Bebe::instance->Estado, Bebe::state::ejecutando);
}

}  // namespace
}  // namespace mimbelu
