// SPDX-License-Identifier: GPL-3.0-or-later
// The work plan: five stages taken strictly in order, each once per run; the reset of the whole run and
// the preparation of the launches.
#pragma once

#include "core/stagerules.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <vector>

class RunResettable;

// Where the plan's texts, links and frames stand, in client pixels; the screen and its tests share it.
namespace plan_layout {
inline constexpr QPoint kBack{688, 24};       // Image1, "назад"
inline constexpr QPoint kDalee{688, 536};     // Image2, "далее"
inline constexpr QPoint kHeadingAt{100, 100}; // painted
inline constexpr QPoint kWarningAt{100, 165}; // painted
inline constexpr int kRowLeft = 96;           // Label1 .. Label6, one row every kRowStep from kRowTop
inline constexpr int kRowTop = 216;
inline constexpr int kRowStep = 32;
inline constexpr int kLinkLeft = 632; // etap1 .. etap5
inline constexpr std::array<int, kStages> kLinkTops{228, 292, 324, 356, 388};
// The painted frame of row `row` (0 .. 5; row 1, the first line of stage 2, has none).
constexpr QRect LinkFrame(int row)
{
    return QRect(624, 224 + kRowStep * row, 100, 26);
}
inline constexpr QPoint kStartLink{324, 494}; // startLabel, "начать сначала"
inline constexpr QRect kStartFrame{315, 490, 150, 30};
inline constexpr QPoint kNote{56, 464}; // Label7
} // namespace plan_layout

class TForm4 : public ScreenForm
{
    Q_OBJECT
public:
    TForm4();

    static constexpr int kStages = ::kStages;

    bool etapDone(int stage) const { return etapState_.at(size_t(stage - 1)); } // stage 1..5

    void etapClick(int stage); // etap1Click .. etap5Click
    void Image1Click();
    void Image2Click();
    void startLabelClick();

    // Wired by the screen set: the screen each stage opens, the screen "назад" returns to (each created
    // when first asked for), and the screens that hold a share of the run, in the order the reset
    // reaches them. A share not created yet gives null: a fresh screen is already in its reset state.
    std::array<std::function<ScreenForm *()>, kStages> stageScreens{};
    std::function<ScreenForm *()> backScreen;
    std::vector<std::function<RunResettable *()>> runShares;
    // Wired by the reports, when they ask for the pupil's name: asked when stage 1 is about to be
    // entered; false leaves the plan as it was. Unset, stage 1 opens as always.
    std::function<bool()> beforeFirstStage;

    // The full reset of the run.
    void start_lb();
    // Prepares stage 2, the launches.
    void start_bros();
    // A stage screen's "далее", as the core judged it: the refusal's message, nothing for an ignored
    // click, or back here from the stage screen.
    void StageEnded(ScreenForm *stageScreen, const StageResult &result);

protected:
    void FormShow() override;
    void FormPaint(Canvas &canvas) override;

private:
    void showDone(int stage);

    // Each control's object name is its member's name; the links are "etap1" .. "etap5".
    PictureControl *Image1; // "назад"
    TextLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    std::array<TextLabel *, kStages> etap{}; // etap1 .. etap5
    TextLabel *startLabel;                   // "начать сначала"
    TextLabel *Label7;
    PictureControl *Image2; // "далее"

    StageStates etapState_{};
};

extern ScreenSlot<TForm4> Form4;
