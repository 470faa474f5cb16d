// The sign-in throttle, stepped through time by hand.
#include "auth/throttle.hpp"

#include <gtest/gtest.h>

namespace obrivo::server::auth {
namespace {

using namespace std::chrono_literals;

class ThrottleTest : public ::testing::Test {
 protected:
  // The fixture's now sets the clock that throttle reads, so tests move time by changing it. It
  // starts 1000 hours past the clock's epoch and must be declared before throttle, whose lambda
  // reads it.
  Throttle::Clock::time_point now{std::chrono::hours(1000)};
  Throttle throttle{[this] { return now; }};

  // Time advances after each failure, so the last failure sits one gap before now.
  void fail(int times, const std::string& user, const std::string& address, Throttle::Clock::duration gap = 1s) {
    for (int i = 0; i < times; ++i) {
      throttle.record_failure(user, address);
      now += gap;
    }
  }
};

TEST_F(ThrottleTest, FiveFailuresOfOneNameLockItForAGrowingDelay) {
  fail(4, "ana", "10.0.0.1");
  EXPECT_TRUE(throttle.allowed("ana", "10.0.0.9"));
  throttle.record_failure("ana", "10.0.0.1");         // the fifth, now
  EXPECT_FALSE(throttle.allowed("ana", "10.0.0.9"));  // from any address
  EXPECT_TRUE(throttle.allowed("bia", "10.0.0.9"));   // other names are not held up

  // The wait counts from the fifth failure, and one millisecond short of delay_after(5) still
  // blocks.
  now += throttle.delay_after(5) - 1ms;
  EXPECT_FALSE(throttle.allowed("ana", "10.0.0.9"));
  now += 1ms;
  EXPECT_TRUE(throttle.allowed("ana", "10.0.0.9"));

  // The sixth failure restarts the wait from now, with twice the delay.
  throttle.record_failure("ana", "10.0.0.9");  // the sixth waits twice as long
  EXPECT_EQ(throttle.delay_after(6), 2 * throttle.delay_after(5));
  now += throttle.delay_after(5);
  EXPECT_FALSE(throttle.allowed("ana", "10.0.0.9"));
  now += throttle.delay_after(5);
  EXPECT_TRUE(throttle.allowed("ana", "10.0.0.9"));
}

TEST_F(ThrottleTest, FiveFailuresFromOneAddressLockItForEveryName) {
  fail(5, "", "192.0.2.7");  // the names differ: "", then below
  // The lock holds at that address for every name, while the same name at another address passes.
  EXPECT_FALSE(throttle.allowed("carla", "192.0.2.7"));
  EXPECT_TRUE(throttle.allowed("carla", "192.0.2.8"));
}

TEST_F(ThrottleTest, FailuresOlderThanTheWindowDoNotCount) {
  // Failures land at 0, 4, 8 and 12 minutes, and the fifth at 16 minutes. For eva the fifth comes
  // 15 minutes 40 seconds after the first, so the window is shorter than both spans.
  fail(4, "dora", "10.0.0.1", 4min);  // spread over 16 minutes
  throttle.record_failure("dora", "10.0.0.1");
  EXPECT_TRUE(throttle.allowed("dora", "10.0.0.1"));  // the first has left the window

  fail(4, "eva", "10.0.0.2", 10s);
  now += 15min;
  throttle.record_failure("eva", "10.0.0.2");
  EXPECT_TRUE(throttle.allowed("eva", "10.0.0.2"));
}

TEST_F(ThrottleTest, SuccessClearsTheNameButNotTheAddress) {
  fail(5, "fabi", "10.0.0.3");
  throttle.record_success("fabi");
  EXPECT_TRUE(throttle.allowed("fabi", "10.0.0.4"));
  EXPECT_FALSE(throttle.allowed("fabi", "10.0.0.3"));
}

TEST_F(ThrottleTest, TheDelayGrowsToItsCeilingAndStays) {
  const Throttle::Limits limits;
  // There is no delay below five failures. From the fifth on, the delay doubles each time (the
  // seventh waits four times the first) until max_delay caps it.
  EXPECT_EQ(throttle.delay_after(4), Throttle::Clock::duration::zero());
  EXPECT_EQ(throttle.delay_after(5), limits.first_delay);
  EXPECT_EQ(throttle.delay_after(7), 4 * limits.first_delay);
  EXPECT_EQ(throttle.delay_after(60), limits.max_delay);
  EXPECT_EQ(throttle.delay_after(1000000), limits.max_delay);
}

TEST(ThrottleMemory, KeysStayBoundedUnderAFloodOfNames) {
  auto now = Throttle::Clock::time_point{std::chrono::hours(1)};
  Throttle::Limits limits;
  limits.max_keys = 100;
  Throttle throttle(limits, [&] { return now; });
  for (int i = 0; i < 5000; ++i) {
    throttle.record_failure("user" + std::to_string(i),
                            "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250));
    now += 1ms;
  }
  // Only the bound checked here, twice max_keys, is proven.
  EXPECT_LE(throttle.tracked_keys(), 200u);
  // At capacity it still counts.
  for (int i = 0; i < 5; ++i) throttle.record_failure("user4999", "10.9.9.9");
  EXPECT_FALSE(throttle.allowed("user4999", "10.8.8.8"));
}

TEST(ThrottleMemory, AVeryLongNameCountsByItsFirstBytes) {
  auto now = Throttle::Clock::time_point{std::chrono::hours(1)};
  Throttle throttle([&] { return now; });
  const std::string long_name(100000, 'x');
  // Names that differ only after 100000 bytes share one count, and so does the bare prefix, which
  // is locked at an unseen address.
  for (int i = 0; i < 5; ++i) throttle.record_failure(long_name + std::to_string(i), "10.0.0." + std::to_string(i));
  EXPECT_FALSE(throttle.allowed(long_name, "10.0.0.200"));
}

TEST(AddressKey, IPv6HostsCountByTheirNetwork) {
  EXPECT_EQ(address_key("192.0.2.1"), "192.0.2.1");
  EXPECT_EQ(address_key("::ffff:192.0.2.1"), "192.0.2.1");
  // IPv4-mapped addresses reduce to the IPv4 text. IPv6 addresses sharing their first four groups
  // share a key, and a change in the fourth group gives a new one.
  EXPECT_EQ(address_key("2001:db8:1:2:aaaa::1"), address_key("2001:db8:1:2:bbbb::2"));
  EXPECT_NE(address_key("2001:db8:1:2::1"), address_key("2001:db8:1:3::1"));
}

}  // namespace
}  // namespace obrivo::server::auth
