#include "engine/core/event_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A listener that wires more listeners while the list calls it: the list grows under the
// call, and the listener still running must not move.
TEST(EventListTest, ListenersAddedDuringInvokeWaitForTheNextInvoke) {
  engine::EventList list;
  std::vector<std::string> calls;
  list.Add([&] {
    std::string note = "first";  // held by the running listener across the additions
    for (int i = 0; i < 100; ++i) list.Add([&calls] { calls.push_back("added"); });
    calls.push_back(note);
  });
  list.Add([&] { calls.push_back("second"); });

  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  list.Invoke();
  ASSERT_EQ(calls.size(), 2u + 100) << "the hundred the first listener adds now wait in turn";
  EXPECT_EQ(calls[0], "first");
  EXPECT_EQ(calls[1], "second");
  EXPECT_EQ(calls[2], "added");
}

}  // namespace
