/*
 * One test that passes whenever the test program builds and starts.
 */
#include <gtest/gtest.h>
TEST(PlatformSmoke, Runs) { SUCCEED(); }
