// A check on every test of every test program: a test that attached a host to the machine lets
// go of it before it ends (machine_stop), so that no later test runs on a host that is gone. It
// only checks; each fixture stops the machine it started.
#include <gtest/gtest.h>

#include "platform/machine.h"

namespace {

class MachineGuard : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Called after TearDown, with the test still current: the failure is the test's own.
        if (machine_host() != nullptr) {
            ADD_FAILURE() << "the test left a host attached to the machine (machine_stop() lets it go)";
        }
    }
};

[[maybe_unused]] const bool guard_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new MachineGuard);
    return true;
}();

}   // namespace
