#include "cli/ExitCode.h"

#include <gtest/gtest.h>

using namespace tarvo::cli;

TEST(ExitCode, EachOutcomeHasItsCodeAndMachineName) {
    const struct {
        Outcome outcome;
        int code;
        const wchar_t* name;
    } cases[] = {
        {Outcome::Healthy, 0, L"healthy"},
        {Outcome::NeedsRepair, 1, L"needs-repair"},
        {Outcome::Done, 0, L"done"},
        {Outcome::NothingToChange, 0, L"nothing-to-change"},
        {Outcome::RestartNeeded, 3010, L"restart-needed"},
        {Outcome::Failed, 1, L"failed"},
        {Outcome::BadArguments, 87, L"bad-arguments"},
        {Outcome::NotElevated, 740, L"not-elevated"},
        {Outcome::Cancelled, 1602, L"cancelled"},
        {Outcome::InternalError, 1603, L"internal-error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExitCodeOf(c.outcome), c.code) << static_cast<int>(c.outcome);
        EXPECT_EQ(OutcomeName(c.outcome), c.name);
    }
}

TEST(ExitCode, AFixIsCancelledBeforeItFailsAndFailsBeforeItAsksForARestart) {
    const struct {
        FixFacts facts;  // cancelled, failed, still needs repair, restart, changes
        Outcome outcome;
    } cases[] = {
        {{false, false, false, false, 0}, Outcome::NothingToChange},
        {{false, false, false, false, 3}, Outcome::Done},
        {{false, false, false, true, 1}, Outcome::RestartNeeded},
        {{false, false, true, true, 1}, Outcome::Failed},
        {{false, false, true, false, 0}, Outcome::Failed},
        {{false, true, false, true, 2}, Outcome::Failed},
        {{true, true, true, true, 2}, Outcome::Cancelled},
        {{true, false, false, false, 0}, Outcome::Cancelled},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(FixOutcome(cases[i].facts), cases[i].outcome) << "row " << i;
}
