// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers behind the computing screens, free of widgets: the true initial speed, the coordinate
// quantities of the trajectory, the example curve of the plot and the texts of its scales.
#pragma once

#include "core/decimalrule.h"

#include <QChar>
#include <QPoint>
#include <QString>
#include <QVector>

// The true mean initial speed from the true mean range and fall time. A fall time that is not positive
// cannot come out of the bench; it gives 0 rather than an infinite or undefined speed in the ledger.
double StartSpeed(double meanRange, double fallTime);

// One coordinate quantity of the trajectory: its ledger name, true value and permitted error, and the
// entry field (1 to 10) that holds the pupil's answer for it.
struct CoordinateQuantity
{
    QString name;
    double value = 0;
    double error = 0;
    int field = 0;
};

inline constexpr int kTrajectoryMoments = 5; // t = 0; 0,05; 0,1; 0,15; 0,2 s
inline constexpr double kMomentStep = 0.05;  // s
inline constexpr double kHalfG = 4.9;        // g / 2, m/s²

// The ten quantities in ledger order: x and y at t = 0, then at t = 0,05 s, ... up to y at 0,2 s.
QVector<CoordinateQuantity> CoordinateQuantities(double startSpeed);

// The example trajectory of the plot, the same in every run: its start point and its points n = 1..400.
inline constexpr int kExampleCurveSteps = 400;
QPoint ExampleCurveStart();
QPoint ExampleCurvePoint(int n);

// A scale value in the shortest general form (at most 15 significant digits, no trailing zeros) with
// the regional decimal separator: 0.005 * 30 -> "0,15".
QString ScaleText(double value, QChar separator = DecimalSeparator());
