// The Command button's input rules without a window: sequences of events, what they ask of the window
// and what they raise. Each row runs events on a fresh machine and gives the requests (sorted), the
// events raised (in order), the state drawn last (+ when Value is True) and the flags left set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "controls/button/ButtonInput.h"

using namespace tarvo::controls;
using Kind = InputStep::Kind;

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 30;

// Carries out the steps as the window would and writes down what was asked and raised.
struct Machine {
    ButtonInput input;
    ButtonSnapshot snapshot;
    ButtonState drawn = ButtonState::Normal;
    bool drawnFocus = false;
    std::vector<std::string> requests;
    std::vector<std::string> events;

    void Apply(const InputSteps& steps) {
        static const char* const names[] = {"", "", "", "Select", "Capture", "Release", "Track", "Tip", "Menu", "Prev", "Next",
                                            "Pump", "Click", "Dbl", "MDown", "MUp", "Enter", "Leave", "KDown", "KUp", "Press"};
        for (const InputStep& step : steps) {
            const std::string name = names[static_cast<int>(step.kind)];
            if (step.kind == Kind::SetState) {
                snapshot.state = step.state;
            } else if (step.kind == Kind::Redraw) {
                drawn = snapshot.state, drawnFocus = input.HasFocus();
            } else if (step.kind < Kind::RaiseClick) {
                if (step.kind == Kind::SetValue) snapshot.value = step.value;
                if (step.kind == Kind::SelectOption) snapshot.value = true;
                requests.push_back(step.kind == Kind::SetValue ? (step.value ? "Value+" : "Value-") : name);
            } else {
                if (drawn != snapshot.state) events.push_back("stale");  // an event finds the picture up to date with the state
                events.push_back(name + (step.kind >= Kind::RaiseKeyDown ? std::to_string(step.code) : ""));
            }
        }
    }

    // One event: over/out (mouse moves), down/rdown, up[@x,y]/rup, dbl, leave, space/spaceup/altspace,
    // enter, key/keyup (A), left/uparrow/right/downarrow, press, access/accessEnter/accessEsc,
    // focus/blur, activate/deactivate, menuon/menuoff (the menu closed with the cursor over the
    // button or elsewhere), lost (capture), disable.
    void Run(const std::string& event) {
        ButtonInput& in = input;
        const ButtonSnapshot& s = snapshot;
        if (event == "over" || event == "out") return Apply(in.MouseMove(s, event == "over"));
        if (event == "down" || event == "rdown") return Apply(in.MouseDown(s, event == "down" ? kLeftButton : 2, 0, 10, 10));
        float x = 10, y = 10;
        if (event.starts_with("up@")) std::sscanf(event.c_str(), "up@%f,%f", &x, &y);
        if (event == "up" || event == "rup" || event.starts_with("up@")) {
            return Apply(in.MouseUp(s, event == "rup" ? 2 : kLeftButton, 0, x, y, kWidth, kHeight));
        }
        if (event == "dbl") return Apply(in.DoubleClick(s));
        if (event == "leave") return Apply(in.MouseLeave(s));
        if (event == "space" || event == "altspace") return Apply(in.KeyDown(s, kKeySpace, event == "space" ? 0 : kAltMask));
        if (event == "spaceup") return Apply(in.KeyUp(s, kKeySpace, 0));
        const std::pair<const char*, std::int16_t> keys[] = {{"enter", kKeyEnter}, {"key", 'A'},        {"left", kKeyLeft},
                                                             {"uparrow", kKeyUp},  {"right", kKeyRight}, {"downarrow", kKeyDown}};
        for (const auto& [name, code] : keys) if (event == name) return Apply(in.KeyDown(s, code, 0));
        if (event == "keyup") return Apply(in.KeyUp(s, 'A', 0));
        if (event == "press") return Apply(in.KeyPress('a'));
        if (event == "access") return Apply(in.AccessKey(s, 'f'));
        if (event == "accessEnter" || event == "accessEsc") return Apply(in.AccessKey(s, event == "accessEnter" ? kKeyEnter : kKeyEscape));
        if (event == "focus" || event == "blur") {
            Apply(event == "focus" ? in.FocusGained(s) : in.FocusLost(s));
            if (drawnFocus != in.HasFocus()) events.push_back("stale focus");
            return;
        }
        if (event == "activate" || event == "deactivate") return Apply(in.ParentActivation(s, event == "activate"));
        if (event == "menuon" || event == "menuoff") return Apply(in.MenuClosed(s, event == "menuon"));
        if (event == "lost") return Apply(in.CaptureLost(s));
        if (event == "disable") return Apply(in.Disabled(s));
        ADD_FAILURE() << "no event " << event;
    }

    std::string Outcome() {
        std::sort(requests.begin(), requests.end());
        std::string text;
        for (const std::string& r : requests) text += r + " ";
        text += "/";
        for (const std::string& e : events) text += " " + e;
        text += std::string(" | ") + "NHD"[static_cast<int>(drawn)] + (snapshot.value ? "+" : "");
        if (drawn != snapshot.state) text += " stale";
        const std::pair<bool, const char*> flags[] = {{input.HasFocus(), " f"},   {input.LeftButtonDown(), " l"},
                                                      {input.SpaceDown(), " s"}, {input.CursorInside(), " i"},
                                                      {input.ParentActive(), " a"}, {input.MenuClosedOnButton(), " m"}};
        for (const auto& [set, letter] : flags) text += set ? letter : "";
        return text;
    }
};

struct Row {
    const char* setup;  // toggle, option, menu, disabled, active (the parent window)
    const char* events;
    const char* outcome;
};

const Row kRows[] = {
    // The mouse: hover, press, release strictly inside, edges, right button, leaving while held.
    {"", "over", "Tip Track / Enter | H i"},
    {"", "over over", "Tip Track Track / Enter Enter | H i"},
    {"", "over down up", "Tip Track / Enter MDown Click MUp | N f i"},
    {"", "down up", "/ MDown Click MUp | N f"},
    {"", "up", "/ MUp | N"},
    {"", "over down up@0,10", "Tip Track / Enter MDown MUp | H f i"},
    {"", "over down up@10,0", "Tip Track / Enter MDown MUp | H f i"},
    {"", "over down up@100,10", "Tip Track / Enter MDown MUp | H f i"},
    {"", "over down up@10,30", "Tip Track / Enter MDown MUp | H f i"},
    {"", "down up@1,1", "/ MDown Click MUp | N f"},
    {"", "down up@99,29", "/ MDown Click MUp | N f"},
    {"", "over down out over", "Tip Track Track / Enter MDown Enter | D f l i"},
    {"", "over down out up@-5,10", "Tip Track / Enter MDown MUp | N f"},
    {"", "rdown rup", "/ MUp | N"},
    {"", "rdown dbl", "/ | N"},
    {"", "over down up dbl up", "Capture Tip Track / Enter MDown Click MUp MDown Dbl Click MUp | N f i"},
    {"disabled", "over", "Track / Enter | H i"},
    {"toggle", "over down up", "Tip Track Value+ / Enter MDown Click MUp | N+ f i"},
    {"option", "down up", "Select / MDown Click MUp | N+ f"},
    // The drop-down menu: no mouse events; the click that closes it does not reopen it.
    {"menu", "over down menuon down up down", "Menu Menu Tip Track / Enter | D f l i"},
    {"menu", "over down menuon up", "Menu Tip Track / Enter | N f i"},
    {"menu", "over down menuon leave down", "Menu Menu Tip Track / Enter Leave | D f l"},
    {"menu", "over down leave", "Menu Tip Track / Enter | D f l m"},
    {"menu", "over leave", "Tip Track / Enter Leave | N"},
    {"menu", "over down menuoff", "Menu Tip Track / Enter | N f"},
    {"menu", "over down menuon up dbl", "Capture Menu Menu Tip Track / Enter | D f l i"},
    {"menu", "over down menuoff dbl leave", "Capture Menu Menu Tip Track / Enter | D f l m"},
    {"menu", "down menuon lost over", "Menu Track / Enter | H f i m"},
    {"menu", "over down lost", "Menu Tip Track / Enter | D f l i"},
    // The keyboard: Enter clicks, the space bar presses and releases, another key cancels it, arrows move the focus.
    {"", "enter", "/ Click KDown13 | N"},
    {"toggle", "enter", "/ Click KDown13 | N"},
    {"", "space spaceup", "Capture Release / KDown32 Click KUp32 | N"},
    {"", "over space spaceup", "Capture Release Tip Track / Enter KDown32 Click KUp32 | H i"},
    {"toggle", "space space spaceup", "Capture Capture Release Value+ / KDown32 KDown32 Click KUp32 | N+"},
    {"option", "space", "Capture Select / KDown32 | D+ s"},
    {"", "altspace", "/ | N"},
    {"", "space key spaceup", "Capture Release / KDown32 KDown65 KUp32 | N"},
    {"", "over space leave", "Capture Tip Track / Enter KDown32 | D s"},
    {"", "space over", "Capture Track / KDown32 Enter | D s i"},
    {"", "over down space spaceup", "Capture Release Tip Track / Enter MDown KDown32 KUp32 | D f i"},
    {"", "left uparrow right downarrow", "Next Next Prev Prev / KDown37 KDown38 KDown39 KDown40 | N"},
    {"", "key keyup press", "/ KDown65 Press97 | N"},
    // Access keys, and Enter and Esc of a default or cancel button.
    {"", "access", "Pump / Click | N"},
    {"toggle", "over access access", "Pump Pump Tip Track Value+ Value- / Enter Click Click | N i"},
    {"toggle", "accessEnter accessEsc", "Pump Pump / Click Click | N"},
    {"option", "access accessEnter", "Pump Pump Select / Click Click | N+"},
    {"disabled", "access", "/ | N"},
    {"", "space access spaceup", "Capture Pump Release / KDown32 Click KUp32 | N"},
    // Focus, the parent's activation, a lost capture and disabling end a press without a click.
    {"", "focus", "/ | N f"},
    {"active", "over focus blur", "Tip Track / Enter | H i a"},
    {"", "over focus blur", "Tip Track / Enter | N i"},
    {"", "over space blur", "Capture Release Tip Track / Enter KDown32 | N i"},
    {"", "over down blur up", "Release Tip Track / Enter MDown MUp | H i"},
    {"active", "over down deactivate up", "Tip Track / Enter MDown MUp | H i"},
    {"", "over down activate up", "Tip Track / Enter MDown Click MUp | N f i a"},
    {"", "over down lost up", "Tip Track / Enter MDown MUp | H f i"},
    {"", "over down disable up", "Release Tip Track / Enter MDown MUp | H f i"},
    {"", "space disable spaceup", "Capture Release Release / KDown32 KUp32 | N"},
};

}  // namespace

TEST(ButtonInput, EventSequences) {
    for (const Row& row : kRows) {
        Machine m;
        const std::string setup = row.setup;
        m.snapshot.mode = setup == "toggle" ? 1 : setup == "option" ? 2 : 0;
        m.snapshot.menuAttached = setup == "menu";
        m.snapshot.enabled = setup != "disabled";
        m.input.ParentActive(setup == "active");
        std::istringstream events(row.events);
        for (std::string event; events >> event;) m.Run(event);
        EXPECT_EQ(m.Outcome(), row.outcome) << row.setup << ": " << row.events;
    }
}
