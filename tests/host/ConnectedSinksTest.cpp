#include <fitwell/host/ConnectedSinks.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace fitwell {
namespace {

struct Sink {
  int id = 0;
};

// At every size, on the stack and beyond it: the first sink's handler drops the last sink and
// connects a new one; the event reaches every sink it started with but the dropped one.
TEST(RaiseAtConnectedTest, ReachesTheSinksItStartedWithThatAreStillConnected) {
  for (const std::size_t count : {1u, 2u, 8u, 9u, 20u}) {
    SCOPED_TRACE(count);
    std::vector<Sink> own(count + 1);
    std::vector<Sink*> sinks;
    for (std::size_t i = 0; i < count; ++i) {
      own[i].id = static_cast<int>(i);
      sinks.push_back(&own[i]);
    }
    own[count].id = -1;
    std::vector<int> reached;
    RaiseAtConnected(sinks, [&](Sink& sink) {
      reached.push_back(sink.id);
      if (sink.id == 0) {
        if (count > 1) sinks.pop_back();
        sinks.push_back(&own[count]);
      }
    });

    std::vector<int> expected;
    for (std::size_t i = 0; i + 1 < count; ++i) expected.push_back(static_cast<int>(i));
    if (count == 1) expected = {0};
    EXPECT_EQ(reached, expected);
  }
}

}  // namespace
}  // namespace fitwell
