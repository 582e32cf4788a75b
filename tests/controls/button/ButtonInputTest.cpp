// The Command button's input rules without a window: sequences of events and what they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/button/ButtonInput.h"

using namespace tarvo::controls;
using Kind = InputStep::Kind;

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 30;

// Carries out the steps as the window would and writes down what was raised or requested.
struct Machine {
    ButtonInput input;
    ButtonSnapshot snapshot;
    std::vector<std::string> log;

    void Apply(const InputSteps& steps) {
        for (const InputStep& step : steps) {
            switch (step.kind) {
            case Kind::SetState: snapshot.state = step.state; break;
            case Kind::SetValue: snapshot.value = step.value; break;
            case Kind::SelectOption: snapshot.value = true; break;
            case Kind::RaiseClick: log.push_back("Click"); break;
            case Kind::RaiseMouseUp: log.push_back("MouseUp"); break;
            case Kind::RaiseKeyDown: log.push_back("KeyDown " + std::to_string(step.code)); break;
            case Kind::RaiseKeyUp: log.push_back("KeyUp " + std::to_string(step.code)); break;
            case Kind::CreateTooltip: log.push_back("Tooltip"); break;
            default: break;
            }
        }
    }
    void Move(bool over) { Apply(input.MouseMove(snapshot, over)); }
    void Down(float x = 10, float y = 10) { Apply(input.MouseDown(snapshot, kLeftButton, 0, x, y)); }
    void Up(float x = 10, float y = 10) { Apply(input.MouseUp(snapshot, kLeftButton, 0, x, y, kWidth, kHeight)); }
    void Key(std::int16_t key, std::int16_t shift = 0) { Apply(input.KeyDown(snapshot, key, shift)); }
    void KeyRelease(std::int16_t key) { Apply(input.KeyUp(snapshot, key, 0)); }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

}  // namespace

TEST(ButtonInput, OnlyAPressOnTheButtonAndAReleaseStrictlyInsideClick) {
    struct Case {
        float x, y;
        bool pressed;
        int clicks;
    };
    const Case cases[] = {{1, 1, true, 1},       {0, 10, true, 0},      {10, 0, true, 0},  {kWidth - 1, kHeight - 1, true, 1},
                          {kWidth, 10, true, 0}, {10, kHeight, true, 0}, {10, 10, false, 0}};  // the last: no press
    for (const Case& c : cases) {
        Machine m;
        m.Move(true);
        if (c.pressed) m.Down();
        m.Up(c.x, c.y);
        EXPECT_EQ(m.Count("Click"), c.clicks) << c.x << "," << c.y;
        // Pressed no longer, click or not.
        EXPECT_NE(m.snapshot.state, ButtonState::Down) << c.x << "," << c.y;
    }
}

TEST(ButtonInput, AltSpaceIsLeftToTheSystemAndOnlySpaceRaisesKeyUp) {
    Machine m;
    m.Key(kKeySpace, kAltMask);
    EXPECT_TRUE(m.log.empty());
    EXPECT_FALSE(m.input.SpaceDown());
    m.KeyRelease(kKeyEnter);
    m.KeyRelease('A');
    EXPECT_TRUE(m.log.empty());
}

TEST(ButtonInput, ADisabledButtonMakesNoTooltipAndTheKeyboardsRepeatTogglesOnce) {
    Machine m;
    m.snapshot.enabled = false;
    m.Move(true);
    EXPECT_EQ(m.Count("Tooltip"), 0);
    m.snapshot.mode = 1;
    m.Key(kKeySpace);
    m.Key(kKeySpace);
    EXPECT_TRUE(m.snapshot.value);
}

TEST(ButtonInput, OptionAndToggleModesByMouseAndAccessKey) {
    Machine toggle;
    toggle.snapshot.mode = 1;
    toggle.Move(true);
    toggle.Down();
    toggle.Up();
    EXPECT_TRUE(toggle.snapshot.value);
    toggle.Apply(toggle.input.AccessKey(toggle.snapshot, 'f'));
    EXPECT_FALSE(toggle.snapshot.value);
    toggle.Apply(toggle.input.AccessKey(toggle.snapshot, kKeyEnter));
    EXPECT_FALSE(toggle.snapshot.value);  // a default button's Enter clicks without toggling
    EXPECT_EQ(toggle.Count("Click"), 3);

    Machine disabled;
    disabled.snapshot.enabled = false;
    disabled.Apply(disabled.input.AccessKey(disabled.snapshot, 'f'));
    EXPECT_EQ(disabled.Count("Click"), 0);
}

TEST(ButtonInput, LosingFocusOrActivationEndsAPressWithoutAClick) {
    Machine m;
    m.input.ParentActive(true);
    m.Move(true);
    m.Key(kKeySpace);
    m.Apply(m.input.FocusLost(m.snapshot));
    EXPECT_EQ(m.snapshot.state, ButtonState::Hot);
    m.KeyRelease(kKeySpace);
    EXPECT_EQ(m.Count("Click"), 0);

    m.Down();
    m.Apply(m.input.ParentActivation(m.snapshot, false));
    EXPECT_EQ(m.snapshot.state, ButtonState::Normal);
    EXPECT_FALSE(m.input.LeftButtonDown());
    m.Up();
    EXPECT_EQ(m.Count("Click"), 0);
}

TEST(ButtonInput, EveryFlagIsSetBeforeTheClickIsRaised) {
    // A Click handler that lets messages run sees the machine as the click left it.
    ButtonInput input;
    ButtonSnapshot snapshot;
    input.KeyDown(snapshot, kKeySpace, 0);
    snapshot.state = ButtonState::Down;
    const InputSteps steps = input.KeyUp(snapshot, kKeySpace, 0);
    EXPECT_FALSE(input.SpaceDown());
    EXPECT_FALSE(input.LeftButtonDown());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().kind, Kind::RaiseKeyUp);
    EXPECT_EQ(steps[steps.size() - 2].kind, Kind::RaiseClick);
}
