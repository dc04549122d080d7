#pragma once

// Raising an event at a list of sinks that the handlers may change while it is raised: the event
// goes to the sinks connected when it started that are still connected. The list as it started is
// kept on the stack for the few sinks a form or a control has, so that raising allocates nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace fitwell {

template <class Sink, class Call>
void RaiseAtConnected(const std::vector<Sink*>& sinks, Call&& call) {
  constexpr std::size_t kKeptOnStack = 8;
  std::array<Sink*, kKeptOnStack> few{};
  std::vector<Sink*> many;
  Sink* const* first = few.data();
  const std::size_t count = sinks.size();
  if (count <= kKeptOnStack) {
    std::copy(sinks.begin(), sinks.end(), few.begin());
  } else {
    many = sinks;
    first = many.data();
  }
  for (std::size_t i = 0; i < count; ++i) {
    Sink* sink = first[i];
    if (std::find(sinks.begin(), sinks.end(), sink) != sinks.end()) call(*sink);
  }
}

}  // namespace fitwell
