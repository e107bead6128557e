// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the bench, free of widgets: where the chute may stand and what height it gives,
// the random landing offsets, the ball's frames in flight and in the bounce, and the mean range.
#pragma once

#include "core/labstate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace launch {

// ---------------------------------------------------------------- the chute

inline constexpr int kChuteLeft = 60;
inline constexpr int kChuteTopMin = 10;
inline constexpr int kChuteTopMax = 476; // the table level: the rulers' zero
inline constexpr int kBallLeft = 172;    // the ball resting on the chute

// Nearest whole number, an exact half going to the even neighbour (whatever the FPU rounding mode).
long long RoundHalfEven(double value);
// Nearest whole number to numerator / denominator (denominator > 0), exact halves to even.
long long RoundHalfEven(long long numerator, long long denominator);

int ClampChuteTop(int top);
// Height of fall in whole millimetres for the chute's top edge at `top` (2 px per millimetre).
int HeightMillimetres(int top);
double FallHeightMetres(int top);
// t = sqrt(2h / g), g = 9.8 m/s^2.
double FallTimeSeconds(double heightMetres);

// ---------------------------------------------------------------- random landing offsets

inline constexpr int kOffsets = 20; // landing slots 0 .. 19
inline constexpr int kLaunches = LabState::kLaunches;
inline constexpr int kFreeSlot = LabState::kFreeSlot;

// Milliseconds since midnight of the current UTC time.
std::uint32_t UtcMillisecondsSinceMidnight();

// The 32-bit linear congruential generator the scatter is drawn with.
class LaunchRandom
{
public:
    using SeedSource = std::function<std::uint32_t()>;

    explicit LaunchRandom(std::uint32_t seed = 0) : seed_(seed) {}

    void setSeed(std::uint32_t seed) { seed_ = seed; }
    std::uint32_t seed() const { return seed_; }
    // Sets the seed from the seed source: the UTC clock unless a test has put another in its place.
    void reseed();
    void setSeedSource(SeedSource source) { source_ = std::move(source); }

    // A value 0 .. n-1: seed := seed * 134775813 + 1, value := high 32 bits of seed * n.
    int below(int n);

private:
    std::uint32_t seed_;
    SeedSource source_;
};

// Draws the next launch's offset: values already held by a slot are drawn again; the new one goes into
// the first free slot. Returns the offset, or -1 (nothing changed) when no slot is free.
int DrawLandingOffset(LaunchRandom &random, std::array<int, kLaunches> &slots);

// ---------------------------------------------------------------- frames of a launch

struct Frame
{
    int left;
    int top;
    friend bool operator==(const Frame &, const Frame &) = default;
};

// The rod's places, one per frame: it draws back, strikes the ball and settles.
std::vector<int> PusherFrames();
inline constexpr int kPusherRestLeft = 135; // where the painting keeps it, hidden under the tube

int FlightLength(int offset);                 // D = 378 + 4a
double FlightCurve(int chuteTop, int offset); // k = (459 - T) / D^2
// The drop below the chute top after `flightX` pixels: flightX^2 * k, rounded halves to even (exactly).
int FlightDrop(int chuteTop, int offset, int flightX);
// Ball places during the flight, one per frame, from the chute to the last step not past the landing.
std::vector<Frame> FlightFrames(int chuteTop, int offset);
Frame LandingPlace(int offset);     // the ball on the sheet
Frame LandingMarkPlace(int offset); // top-left of the mark picture
inline constexpr int kLandingMarkWidth = 4;
// The horizontal ruler's 0 mm mark, in screen columns: the ruler lies from x 200, its mark of d mm on
// its picture's column 3 + 2d.
inline constexpr int kRulerZeroX = 203;
// What a pupil reads on the horizontal ruler for a landing mark: the millimetre division nearest to the
// mark's middle. It is no true range, which counts from the ball's start on the chute.
int MarkReadingMillimetres(int offset);

// The bounce's lift for an offset flightX from the landing-centred parabola: 60 - 0.017 x^2, halves to even.
int BounceLift(int flightX);
// Ball places during the bounce into the box, 24 frames.
std::vector<Frame> BounceFrames(int offset);

// ---------------------------------------------------------------- the mean range

// True range of one launch in pixels (380 + 4a); 2 px per millimetre.
int RangePixels(int offset);
// Mean of the ten ranges in whole millimetres, an exact half going to the even neighbour.
int MeanRangeMillimetres(const std::array<int, kLaunches> &offsets);
double MeanRangeMetres(const std::array<int, kLaunches> &offsets);

} // namespace launch
