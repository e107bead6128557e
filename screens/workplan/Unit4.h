// SPDX-License-Identifier: GPL-3.0-or-later
// The work plan: five stages taken strictly in order, each once per run; the reset of the whole run and
// the preparation of the launches.
#pragma once

#include "core/stagerules.h"
#include "toolkit/picturecontrol.h"
#include "toolkit/screenform.h"
#include "toolkit/screenslot.h"
#include "toolkit/textlabel.h"

#include <array>
#include <functional>
#include <vector>

class RunResettable;

class TForm4 : public ScreenForm
{
    Q_OBJECT
public:
    TForm4();

    static constexpr int kStages = ::kStages;

    PictureControl *Image1; // "назад"
    TextLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    std::array<TextLabel *, kStages> etap{}; // etap1 .. etap5
    TextLabel *startLabel;                   // "начать сначала"
    TextLabel *Label7;
    PictureControl *Image2; // "далее"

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
    StageStates etapState_{};
};

extern ScreenSlot<TForm4> Form4;
