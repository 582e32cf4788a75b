#include "cli/ExitCode.h"

#include <gtest/gtest.h>

using namespace tarvo::cli;

// The code and name of each outcome are checked in the documents the program writes (RepairProgramTest;
// a refused journal's code in CommandLineTest); here, which outcome a fix has.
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
