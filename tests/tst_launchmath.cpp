// SPDX-License-Identifier: GPL-3.0-or-later
// The bench's arithmetic: chute height, random landing offsets, flight and bounce frames, mean range.
#include "core/launchmath.h"

#include <QtTest>
#include <algorithm>
#include <numeric>
#include <set>

using namespace launch;

using Offsets = std::array<int, kLaunches>;
// Lets QTest::addColumn and QFETCH carry Offsets through QVariant. The alias is needed because the
// comma in std::array<int, kLaunches> would split the macro's argument in two.
Q_DECLARE_METATYPE(Offsets)

class TestLaunchMath : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs roundHalfEven() once for each row added here. The rows cover ties on both sides
    // of zero, since adding a half and truncating would get some of them wrong.
    void roundHalfEven_data()
    {
        QTest::addColumn<long long>("numerator");
        QTest::addColumn<long long>("denominator");
        QTest::addColumn<long long>("rounded");
        QTest::newRow("0.5 down to 0") << 1LL << 2LL << 0LL;
        QTest::newRow("1.5 up to 2") << 3LL << 2LL << 2LL;
        QTest::newRow("2.5 down to 2") << 5LL << 2LL << 2LL;
        QTest::newRow("199.2") << 3984LL << 20LL << 199LL;
        QTest::newRow("-1.2") << -1200LL << 1000LL << -1LL;
        QTest::newRow("-2.5 to -2") << -5LL << 2LL << -2LL;
        QTest::newRow("-1.5 to -2") << -3LL << 2LL << -2LL;
        QTest::newRow("-0.4 to 0") << -4LL << 10LL << 0LL;
    }
    void roundHalfEven()
    {
        QFETCH(long long, numerator);
        QFETCH(long long, denominator);
        QFETCH(long long, rounded);
        QCOMPARE(RoundHalfEven(numerator, denominator), rounded);
        // The double overload must agree with the integer one. The ties are odd numbers over 2,
        // which binary floating point holds exactly, so they reach it as true ties.
        QCOMPARE(RoundHalfEven(double(numerator) / double(denominator)), rounded);
    }

    // Expected heights follow (476 - top) / 2, half a millimetre per pixel, with ties going to
    // even: 83 gives 393 / 2 = 196.5 and so 196, while 85 gives 195.5 and also 196.
    void chuteHeight_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("millimetres");
        QTest::newRow("recommended 84") << 84 << 196;
        QTest::newRow("83: 196.5 to 196") << 83 << 196;
        QTest::newRow("85: 195.5 to 196") << 85 << 196;
        QTest::newRow("475: 0.5 to 0") << 475 << 0;
        QTest::newRow("476: on the table") << 476 << 0;
        QTest::newRow("473: 1.5 to 2") << 473 << 2;
        QTest::newRow("471: 2.5 to 2") << 471 << 2;
        QTest::newRow("10: highest") << 10 << 233;
        QTest::newRow("above the top is clamped") << -300 << 233;
        QTest::newRow("below the table is clamped") << 900 << 0;
    }
    void chuteHeight()
    {
        QFETCH(int, top);
        QFETCH(int, millimetres);
        QCOMPARE(HeightMillimetres(top), millimetres);
        QCOMPARE(FallHeightMetres(top), millimetres / 1000.0);
    }

    void clamping()
    {
        QCOMPARE(ClampChuteTop(9), 10);
        QCOMPARE(ClampChuteTop(10), 10);
        QCOMPARE(ClampChuteTop(476), 476);
        QCOMPARE(ClampChuteTop(477), 476);
    }

    void fallTime()
    {
        // Free fall, t = sqrt(2h / g) with g = 9.8: 0.392 / 9.8 = 0.04, whose root is 0.2.
        QVERIFY(qAbs(FallTimeSeconds(0.196) - 0.2) < 1e-12);
        QVERIFY(qAbs(FallTimeSeconds(0.233) - 0.2180620) < 1e-6);
    }

    void generatorSequence()
    {
        LaunchRandom random(12345);
        QList<int> values;
        for (int i = 0; i < 10; ++i)
            values << random.below(20);
        QCOMPARE(values, (QList<int>{7, 5, 1, 11, 12, 6, 8, 1, 0, 18}));
        QCOMPARE(random.seed(), 3964786223u);

        random.setSeed(0);
        QCOMPARE(random.below(20), 0); // seed 1: the high word of 20 is 0
        QCOMPARE(random.seed(), 1u);
        // The seed goes from 1 to 134775814, but 134775814 * 20 = 2695516280 is still below 2^32,
        // so its high word is 0 again.
        QCOMPARE(random.below(20), 0);
        QCOMPARE(random.seed(), 134775814u);
        QCOMPARE(random.below(20), 17);
    }

    void generatorReseedsFromItsSource()
    {
        LaunchRandom random;
        random.setSeedSource([] { return 777u; });
        random.reseed();
        QCOMPARE(random.seed(), 777u);
        random.setSeedSource({});
        random.reseed();
        // The time of day can't be predicted, so with an empty source only the range is checked:
        // less than one day, 86,400,000 ms.
        QVERIFY(random.seed() < 24u * 60 * 60 * 1000);
        QVERIFY(UtcMillisecondsSinceMidnight() < 24u * 60 * 60 * 1000);
    }

    void redrawRuleWithAFixedClock()
    {
        // Every flight reseeds from the clock; a clock that stands still gives the same sequence each
        // time, and the redraw rule takes its next unused value.
        LaunchRandom random;
        random.setSeedSource([] { return 12345u; });
        Offsets taken;
        // A local std::array starts with indeterminate values, so each slot has to be marked free
        // before the first draw.
        taken.fill(kFreeSlot);
        for (int i = 0; i < kLaunches; ++i) {
            random.reseed();
            const int drawn = DrawLandingOffset(random, taken);
            QCOMPARE(drawn, taken[size_t(i)]); // stored in the first free slot
        }
        // The eighth launch shows the rule: it passes over 7, 5, 1, 11, 12, 6, 8 and the repeated
        // 1, all taken, and stores 0.
        QCOMPARE(taken, (Offsets{7, 5, 1, 11, 12, 6, 8, 0, 18, 19}));
    }

    void tenDifferentOffsetsForAnySeed()
    {
        // The step of 86,399 samples 1001 starting seeds spread over the milliseconds of a day.
        // Within a round the ten seeds are consecutive, so neighbouring seeds must still give
        // different offsets.
        for (std::uint32_t seed = 0; seed < 86'400'000u; seed += 86'399u) {
            LaunchRandom random;
            Offsets taken;
            taken.fill(kFreeSlot);
            for (int i = 0; i < kLaunches; ++i) {
                random.setSeed(seed + std::uint32_t(i));
                QVERIFY(DrawLandingOffset(random, taken) >= 0);
            }
            const std::set<int> distinct(taken.begin(), taken.end());
            QCOMPARE(int(distinct.size()), kLaunches);
            // The set is sorted, so its first and last elements bound all the others.
            QVERIFY(*distinct.begin() >= 0 && *distinct.rbegin() < kOffsets);
        }
    }

    void noFreeSlotDrawsNothing()
    {
        LaunchRandom random(5);
        Offsets taken{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        const Offsets before = taken;
        // With every slot filled the call has to return instead of redrawing; -1 can't be mistaken
        // for an offset, as those start at 0.
        QCOMPARE(DrawLandingOffset(random, taken), -1);
        QCOMPARE(taken, before);
    }

    void pusherFrames()
    {
        const std::vector<int> xs = PusherFrames();
        // The checked positions fit steps of 2 pixels: 12 frames from 153 back to 131, 18 forward
        // from 133 to 167, and 6 back from 165 to 155.
        QCOMPARE(int(xs.size()), 36);
        QCOMPARE(xs.front(), 153);
        QCOMPARE(xs[11], 131); // drawn back
        QCOMPARE(xs[12], 133);
        QCOMPARE(xs[29], 167); // struck forward, just short of the ball at 172
        QCOMPARE(xs[30], 165);
        QCOMPARE(xs.back(), 155); // settled
    }

    // The flight length is 378 + 4a pixels with a frame every 10, counting the one at 0: 378 gives
    // 0 to 370, 38 frames, and 454 gives 0 to 450, 46 frames.
    void flight_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("landingLeft");
        QTest::addColumn<int>("markLeft");
        QTest::newRow("a = 0") << 0 << 38 << 550 << 540;
        QTest::newRow("a = 19") << 19 << 46 << 626 << 616;
    }
    void flight()
    {
        QFETCH(int, offset);
        QFETCH(int, frames);
        QFETCH(int, landingLeft);
        QFETCH(int, markLeft);
        const int top = 84;
        const std::vector<Frame> f = FlightFrames(top, offset);
        QCOMPARE(int(f.size()), frames);
        QCOMPARE(f.front(), (Frame{172, 84}));
        const int d = FlightLength(offset);
        for (size_t i = 0; i < f.size(); ++i) {
            const int x = int(i) * 10;
            QCOMPARE(f[i].left, 172 + x);
            // A parabola that drops 375 rows, from 84 to 459, over d pixels. For offset 0 the last
            // frame has x = 370: 375 * 136900 / 142884 = 359.3, so its top is 84 + 359 = 443.
            QCOMPARE(f[i].top, top + int(RoundHalfEven(double(x) * x * 375 / (double(d) * d))));
        }
        // The last frame falls short of the landing place by less than one step, or meets it: 172
        // + 370 = 542 against 550.
        QVERIFY(f.back().left <= landingLeft && f.back().left > landingLeft - 10);
        QCOMPARE(FlightDrop(top, offset, d), 459 - top); // the curve reaches row 459 at the landing
        QCOMPARE(LandingPlace(offset), (Frame{landingLeft, 467}));
        QCOMPARE(LandingMarkPlace(offset), (Frame{markLeft, 505}));
        QCOMPARE(RangePixels(offset), 380 + 4 * offset);
    }

    void flightCurve()
    {
        // The coefficient is (459 - top) / d², so it is zero for a chute at row 459 and negative
        // below that.
        QCOMPARE(FlightCurve(84, 0), 375.0 / (378.0 * 378.0));
        QCOMPARE(FlightCurve(84, 19), 375.0 / (454.0 * 454.0));
        QCOMPARE(FlightCurve(459, 7), 0.0);
        QVERIFY(FlightCurve(460, 0) < 0);
        QVERIFY(FlightCurve(476, 0) < 0);
        // From low down the ball rises to row 459 before it lands at 467.
        const std::vector<Frame> low = FlightFrames(476, 0);
        // Rows count downwards, so a rising ball has falling tops. is_sorted accepts equal
        // neighbours, which the slow start needs: at x = 10 the change rounds to 0.
        QVERIFY(std::is_sorted(low.begin(), low.end(), [](const Frame &a, const Frame &b) { return a.top > b.top; }));
        QCOMPARE(FlightDrop(476, 0, 378), -17);
        const std::vector<Frame> level = FlightFrames(459, 10);
        QVERIFY(std::all_of(level.begin(), level.end(), [](const Frame &f) { return f.top == 459; }));
    }

    void bounce()
    {
        QList<int> lifts;
        // x runs from -55 to 60 around the peak at 0, giving 24 values, one for each bounce frame.
        for (int x = -55; x <= 60; x += 5)
            lifts << BounceLift(x);
        QCOMPARE(lifts, (QList<int>{9,  18, 26, 33, 39, 45, 49, 53, 56, 58, 60, 60,
                                    60, 58, 56, 53, 49, 45, 39, 33, 26, 18, 9,  -1}));
        const std::vector<Frame> f = BounceFrames(19);
        QCOMPARE(int(f.size()), 24);
        // A bounce frame sits at landing left + 60 + x and at 467 minus the lift. At x = -55 that
        // is 5 pixels on and 9 up; at x = 60 the lift of -1 puts the ball on row 468.
        QCOMPARE(f.front(), (Frame{626 + 5, 467 - 9}));
        QCOMPARE(f[11], (Frame{626 + 60, 407}));        // the top of the bounce
        QCOMPARE(f.back(), (Frame{670 + 4 * 19, 468})); // in the box
        QCOMPARE(BounceFrames(0).back(), (Frame{670, 468}));
    }

    // The mean is 190 + sum / 5 millimetres, from 380 + 4a pixels at two per millimetre. A sum of
    // 46 gives 3984 / 20 = 199.2, so 199. Fifths never produce a tie, and the descending row shows
    // that order doesn't matter.
    void meanRange_data()
    {
        QTest::addColumn<Offsets>("offsets");
        QTest::addColumn<int>("millimetres");
        QTest::newRow("0 to 9") << Offsets{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 199;
        QTest::newRow("10 to 19") << Offsets{19, 18, 17, 16, 15, 14, 13, 12, 11, 10} << 219;
        QTest::newRow("sum 46: 199.2") << Offsets{0, 1, 2, 3, 4, 5, 6, 7, 8, 10} << 199;
        QTest::newRow("sum 52: 200.4") << Offsets{0, 1, 2, 3, 4, 5, 6, 7, 8, 16} << 200;
        QTest::newRow("sum 55: 201") << Offsets{0, 1, 2, 3, 4, 5, 6, 7, 8, 19} << 201;
    }
    void meanRange()
    {
        QFETCH(Offsets, offsets);
        QFETCH(int, millimetres);
        QCOMPARE(MeanRangeMillimetres(offsets), millimetres);
        QCOMPARE(MeanRangeMetres(offsets), millimetres / 1000.0);
    }
};

// The tests need no application object or event loop. The class is declared in a .cpp file, so its
// moc output has to be included after it.
QTEST_APPLESS_MAIN(TestLaunchMath)
#include "tst_launchmath.moc"
