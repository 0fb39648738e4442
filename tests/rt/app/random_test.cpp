/*
 * Checks Random::next with the system source and with a replaced one. Values must be at least 0
 * and below 1, so a source that returns 1.0 makes next throw.
 */
#include <gtest/gtest.h>

#include <set>

#include "rt/app/Random.h"

using rt::app::Random;

TEST(Random, SystemSourceIsInUnitIntervalAndVaries) {
    std::set<double> seen;
    for (int i = 0; i < 1000; ++i) {
        const double r = Random::next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        seen.insert(r);
    }
    EXPECT_GT(seen.size(), 990u);
}

TEST(Random, ReplacedSourceIsUsedUntilReset) {
    double next = 0.25;
    Random::setSource([&] { return next; });
    EXPECT_EQ(Random::next(), 0.25);
    next = 0.75;
    EXPECT_EQ(Random::next(), 0.75);
    next = 1.0;
    EXPECT_THROW(Random::next(), std::runtime_error);
    // Brings the system source back, and drops the lambda before the local it refers to is gone.
    Random::setSource(nullptr);
    EXPECT_LT(Random::next(), 1.0);
}
