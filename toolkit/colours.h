// SPDX-License-Identifier: GPL-3.0-or-later
// The named colours of the screens.
#pragma once

#include <QColor>

namespace clr {
inline const QColor yellow{255, 255, 0};
inline const QColor white{255, 255, 255};
inline const QColor aqua{0, 255, 255};
inline const QColor lime{0, 255, 0};
inline const QColor fuchsia{255, 0, 255};
inline const QColor navy{0, 0, 128};
inline const QColor black{0, 0, 0};
inline const QColor red{255, 0, 0};
} // namespace clr
