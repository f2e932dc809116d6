/*
 * WaitUntil keeps the event loop running until a condition holds or its time is up, and the tests
 * drive it with timers that fire during the wait. The StepRunner tests rely on it in turn: they
 * add steps, connect to finished, start the runner and wait for the signal.
 */
#include "app/Wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace app;

TEST(WaitUntil, ReturnsWhenTheConditionHoldsOrTimesOut)
{
    bool flag = false;
    QTimer::singleShot(30, [&] { flag = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitUntil([&] { return flag; }, 5000));
    // Far below the limit of 5000, so the wait ended because of the flag and not by running out of
    // time.
    EXPECT_LT(clock.elapsed(), 2000);

    clock.restart();
    EXPECT_FALSE(WaitUntil([] { return false; }, 100));
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST(WaitUntil, RefusesToNest)
{
    bool inner = true;
    // This runs inside the outer wait below. The refused call sets inner to false, which is the
    // very condition the outer wait needs to end with true.
    QTimer::singleShot(10, [&] { inner = WaitUntil([] { return false; }, 1000); });
    EXPECT_FALSE(WaitUntil([&] { return !inner; }, 2000) == false);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(IsWaiting());
}

TEST(StepRunner, RunsStepsInOrderWithAFlatStack)
{
    StepRunner runner;
    std::vector<int> order;
    const int steps = 5000;
    // Each step calls next() from within its own body. If that ran the following step directly,
    // 5000 steps would pile up on the stack. The index is captured by value, since the steps run
    // after the loop is over.
    for (int i = 0; i < steps; ++i)
        runner.add([&order, i](StepRunner& r) {
            order.push_back(i);
            r.next();
        });
    // Both flags start opposite to what is expected, so the checks can't pass unless the signal
    // came.
    bool finished = false, aborted = true;
    QObject::connect(&runner, &StepRunner::finished, [&](bool a) {
        finished = true;
        aborted = a;
    });
    runner.start();
    ASSERT_TRUE(WaitUntil([&] { return finished; }, 10000));
    EXPECT_FALSE(aborted);
    ASSERT_EQ(order.size(), size_t(steps));
    EXPECT_EQ(order.back(), steps - 1);
}

TEST(StepRunner, AbortStopsAfterTheCurrentStep)
{
    StepRunner runner;
    int ran = 0;
    for (int i = 0; i < 10; ++i)
        runner.add([&](StepRunner& r) {
            // The third step aborts and yet still asks for the next one a millisecond later; that
            // late next() must not start a fourth step, so ran stays 3.
            if (++ran == 3)
                r.abort();
            QTimer::singleShot(1, &r, [&r] { r.next(); });
        });
    bool finished = false, aborted = false;
    QObject::connect(&runner, &StepRunner::finished, [&](bool a) {
        finished = true;
        aborted = a;
    });
    runner.start();
    ASSERT_TRUE(WaitUntil([&] { return finished; }, 5000));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(ran, 3);
}
