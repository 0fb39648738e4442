/*
 * Drives a StageOrientationObserver with a fake accelerometer and checks which orientation changes
 * it reports. The harness advances time, the observer reads the sensor once per interval, and the
 * fixture's listener stores each change as a "before>after" string. A test therefore sets a
 * reading, polls, and compares the collected strings or the number of reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "general/StageOrientationObserver.h"
#include "rt/app/DeviceOrientation.h"
#include "rt/gpu/StageOrientationEvent.h"
#include "support/Harness.h"

namespace {

using rt::app::AccelerometerReading;
using rt::app::DeviceOrientation;

// Readings as a test sets them, counting how often they are asked for.
struct FakeAccelerometer : rt::app::AccelerometerSource {
    std::optional<AccelerometerReading> read() override {
        ++reads;
        return reading;
    }
    // Starts upright, so a new observer begins in the default orientation and the first poll finds
    // nothing to report.
    std::optional<AccelerometerReading> reading = AccelerometerReading{0, 1, 0};
    int reads = 0;
};

constexpr AccelerometerReading UPRIGHT{0, 1, 0};
constexpr AccelerometerReading TOP_LEFT{0.98, 0.1, 0.2};
// Gravity lies almost wholly along z, so x and y are too small to name a side.
constexpr AccelerometerReading FLAT{0.05, 0.1, -1};

class StageOrientationObserverTest : public ::testing::Test {
protected:
    void watch(StageOrientationObserver& observer) {
        observer.addEventListener(rt::gpu::StageOrientationEvent::ORIENTATION_CHANGE, [this](rt::gpu::Event& e) {
            auto& change = static_cast<rt::gpu::StageOrientationEvent&>(e);
            changes.push_back(change.beforeOrientation() + ">" + change.afterOrientation());
        });
    }
    void poll() { harness.step(StageOrientationObserver::UPDATE_INTERVAL_MS); }

    testsupport::Harness harness;
    // Shared with the observer, so a test can change the reading after handing the sensor over.
    std::shared_ptr<FakeAccelerometer> sensor = std::make_shared<FakeAccelerometer>();
    std::vector<std::string> changes;
};

TEST_F(StageOrientationObserverTest, EachTurnIsReportedOnceAndLyingFlatIsNoTurn) {
    StageOrientationObserver observer(harness.app(), sensor);
    watch(observer);
    EXPECT_EQ(observer.lastOrientation(), DeviceOrientation::DEFAULT);
    poll();
    EXPECT_TRUE(changes.empty());

    sensor->reading = TOP_LEFT;
    poll();
    // The same reading a second time must add nothing to the list.
    poll();
    EXPECT_EQ(changes, std::vector<std::string>{"default>rotatedLeft"});

    sensor->reading = FLAT;
    poll();
    sensor->reading = std::nullopt;   // nothing measured
    poll();
    EXPECT_EQ(changes.size(), 1u);
    // The last clear orientation outlives both unclear readings, so the next change starts from
    // rotatedLeft and not from an unknown state.
    EXPECT_EQ(observer.lastOrientation(), DeviceOrientation::ROTATED_LEFT);

    sensor->reading = UPRIGHT;
    poll();
    EXPECT_EQ(changes.back(), "rotatedLeft>default");
    // A negative y means upside down and a negative x rotated right, the opposites of the two
    // constants above.
    sensor->reading = AccelerometerReading{0, -1, 0.1};
    poll();
    sensor->reading = AccelerometerReading{-0.9, 0.2, 0};
    poll();
    EXPECT_EQ(changes, (std::vector<std::string>{"default>rotatedLeft", "rotatedLeft>default", "default>upsideDown",
                                                 "upsideDown>rotatedRight"}));
}

TEST_F(StageOrientationObserverTest, PollsEveryIntervalAndUpdateOrientationReportsAtOnce) {
    StageOrientationObserver observer(harness.app(), sensor);
    watch(observer);
    // Taken as a baseline because the observer may already have read the sensor while it was being
    // built.
    const int before = sensor->reads;
    // Stops 100 ms short of the interval; the next step completes it exactly, so exactly one read
    // is due.
    harness.step(StageOrientationObserver::UPDATE_INTERVAL_MS - 100);
    EXPECT_EQ(sensor->reads, before);
    harness.step(100);
    EXPECT_EQ(sensor->reads, before + 1);

    observer.updateOrientation();
    // A direct call reports even when nothing has turned, unlike the timed poll, which stays
    // silent for an unchanged orientation.
    EXPECT_EQ(changes, std::vector<std::string>{"default>default"});
}

TEST_F(StageOrientationObserverTest, ReleasingStopsThePolling) {
    {
        StageOrientationObserver observer(harness.app(), sensor);
        EXPECT_TRUE(observer.polling());
    }
    // Counted after the observer is gone, so a timer left running would raise it during the next
    // two polls.
    const int reads = sensor->reads;
    poll();
    poll();
    EXPECT_EQ(sensor->reads, reads);
}

TEST_F(StageOrientationObserverTest, WithoutAnAccelerometerNothingPollsOrIsReported) {
    if (rt::app::Accelerometer::isSupported()) GTEST_SKIP() << "this machine has an accelerometer";
    // No source is passed, so the observer depends on the machine's own sensor, which the check
    // above has ruled out.
    StageOrientationObserver observer(harness.app());
    watch(observer);
    EXPECT_FALSE(observer.polling());
    EXPECT_EQ(observer.lastOrientation(), DeviceOrientation::UNKNOWN);
    poll();
    EXPECT_TRUE(changes.empty());
}

}
