// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/launchmath.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace launch {

long long RoundHalfEven(double value)
{
    const double down = std::floor(value);
    const double rest = value - down;
    auto whole = static_cast<long long>(down);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

long long RoundHalfEven(long long numerator, long long denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (denominator == 0)
        return 0;
    // Floor division, so the remainder lies in 0 .. denominator-1 for negative numerators too.
    long long q = numerator / denominator;
    long long r = numerator % denominator;
    if (r < 0) {
        --q;
        r += denominator;
    }
    if (2 * r > denominator || (2 * r == denominator && q % 2 != 0))
        ++q;
    return q;
}

int ClampChuteTop(int top)
{
    return std::clamp(top, kChuteTopMin, kChuteTopMax);
}

int HeightMillimetres(int top)
{
    return int(RoundHalfEven(kChuteTopMax - ClampChuteTop(top), 2));
}

double FallHeightMetres(int top)
{
    return HeightMillimetres(top) / 1000.0;
}

double FallTimeSeconds(double heightMetres)
{
    return std::sqrt(2 * heightMetres / 9.8);
}

// ---------------------------------------------------------------- random

std::uint32_t UtcMillisecondsSinceMidnight()
{
    using namespace std::chrono;
    // The system clock counts UTC days of exactly 86 400 s.
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    constexpr long long day = 24LL * 60 * 60 * 1000;
    return std::uint32_t(((ms % day) + day) % day);
}

void LaunchRandom::reseed()
{
    seed_ = source_ ? source_() : UtcMillisecondsSinceMidnight();
}

int LaunchRandom::below(int n)
{
    seed_ = seed_ * 134775813u + 1u; // modulo 2^32 by the unsigned type
    if (n <= 0)
        return 0;
    return int((std::uint64_t(seed_) * std::uint64_t(n)) >> 32);
}

int DrawLandingOffset(LaunchRandom &random, std::array<int, kLaunches> &slots)
{
    const auto freeSlot = std::find(slots.begin(), slots.end(), kFreeSlot);
    if (freeSlot == slots.end())
        return -1;
    // The generator runs through all 2^32 states, so every value below 20 turns up: with at most nine
    // values taken this ends, and after a couple of draws on average.
    int a = 0;
    do
        a = random.below(kOffsets);
    while (std::find(slots.begin(), slots.end(), a) != slots.end());
    *freeSlot = a;
    return a;
}

// ---------------------------------------------------------------- frames

std::vector<int> PusherFrames()
{
    std::vector<int> xs;
    xs.reserve(36);
    int x = 155;
    for (int i = 0; i < 36; ++i) {
        x += (i < 12 || i >= 30) ? -2 : 2;
        xs.push_back(x);
    }
    return xs;
}

int FlightLength(int offset)
{
    return 378 + 4 * offset;
}

double FlightCurve(int chuteTop, int offset)
{
    const double d = FlightLength(offset);
    return (459 - chuteTop) / (d * d);
}

int FlightDrop(int chuteTop, int offset, int flightX)
{
    // x^2 * (459 - T) / D^2 computed exactly, so an exact half is recognised as one.
    const long long d = FlightLength(offset);
    const long long x = flightX;
    return int(RoundHalfEven(x * x * (459 - chuteTop), d * d));
}

std::vector<Frame> FlightFrames(int chuteTop, int offset)
{
    const int d = FlightLength(offset);
    std::vector<Frame> frames;
    frames.reserve(size_t(d / 10 + 1));
    for (int x = 0; x <= d; x += 10)
        frames.push_back({kBallLeft + x, chuteTop + FlightDrop(chuteTop, offset, x)});
    return frames;
}

Frame LandingPlace(int offset)
{
    return {kBallLeft + FlightLength(offset), 467};
}

Frame LandingMarkPlace(int offset)
{
    return {162 + FlightLength(offset), 505};
}

int MarkReadingMillimetres(int offset)
{
    // In half pixels: the mark's middle, less the ruler's zero, at 2 px (4 half pixels) a millimetre.
    const int middle2 = 2 * LandingMarkPlace(offset).left + kLandingMarkWidth - 1;
    return int(RoundHalfEven(middle2 - 2 * kRulerZeroX, 4));
}

int BounceLift(int flightX)
{
    // 60 - 0.017 x^2 in thousandths, so 17.5 is an exact half (and goes to 18).
    const long long x = flightX;
    return int(RoundHalfEven(60000 - 17 * x * x, 1000));
}

std::vector<Frame> BounceFrames(int offset)
{
    const int d = FlightLength(offset);
    std::vector<Frame> frames;
    frames.reserve(24);
    for (int x = -55; x <= 60; x += 5)
        frames.push_back({kBallLeft + d + x + 60, 467 - BounceLift(x)});
    return frames;
}

// ---------------------------------------------------------------- mean range

int RangePixels(int offset)
{
    return 380 + 4 * offset;
}

int MeanRangeMillimetres(const std::array<int, kLaunches> &offsets)
{
    long long sum = 0;
    for (int a : offsets)
        sum += RangePixels(a);
    return int(RoundHalfEven(sum, 20));
}

double MeanRangeMetres(const std::array<int, kLaunches> &offsets)
{
    return MeanRangeMillimetres(offsets) / 1000.0;
}

} // namespace launch
