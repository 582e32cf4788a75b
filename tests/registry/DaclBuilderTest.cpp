// The rebuilt access list: where the new entry goes, which old entries stay, the control bits.
#include <gtest/gtest.h>

#include "DaclTestSupport.h"
#include "registry/DaclBuilder.h"

using namespace tarvo;
using namespace tarvo::testing;
using registry::AccountAce;
using registry::BuildDacl;
using registry::NewSecurityDescriptor;

namespace {

// Everyone with full key access, type and flags as given; the SID is the caller's.
class Dacl : public ::testing::Test {
protected:
    AccountAce Everyone(std::uint8_t type, std::uint8_t flags = 0x13) {
        AccountAce ace;
        ace.accountName = L"everyone";
        ace.accessMask = KEY_ALL_ACCESS;
        ace.aceFlags = flags;
        ace.aceType = type;
        ace.sid = everyoneSid_.Get();
        ace.sidOwnedByCaller = true;
        return ace;
    }
    Strings Build(const std::wstring& oldSddl, AccountAce ace) {
        const host::UniqueLocalMemory old = DescriptorFromSddl(oldSddl);
        EXPECT_TRUE(BuildDacl(old.Get(), ace, built_));
        return built_.Get() ? DaclEntries(built_.Get()) : Strings{};
    }

    host::UniqueLocalMemory everyoneSid_ = SidFromText(L"S-1-1-0");
    NewSecurityDescriptor built_;
};

TEST_F(Dacl, TheNewEntryTakesItsPlaceAndReplacesOnlyTheAccountsExplicitEntries) {
    // Explicit Users, explicit Everyone, explicit deny Guests, inherited Admins, then an explicit System
    // entry after the first inherited one.
    const std::wstring mixed = L"D:(A;;0x1;;;BU)(A;;0x2;;;WD)(D;;0x4;;;BG)(A;ID;0x8;;;BA)(A;;0x10;;;SY)";
    const std::wstring users = L"A;0x0;0x1;S-1-5-32-545";
    const std::wstring guests = L"D;0x0;0x4;S-1-5-32-546";
    const std::wstring admins = L"A;0x10;0x8;S-1-5-32-544";
    const std::wstring system = L"A;0x0;0x10;S-1-5-18";
    const std::wstring& full = kEveryoneFull;
    const std::wstring inherited = L"A;0x10;0x4;S-1-1-0";
    const struct {
        std::wstring old;
        std::uint8_t type;
        std::uint8_t flags;
        Strings expected;
    } cases[] = {
        // An allow entry goes after the explicit entries and before the inherited ones; a deny goes first.
        {mixed, ACCESS_ALLOWED_ACE_TYPE, 0x13, {users, guests, full, admins, system}},
        {mixed, ACCESS_DENIED_ACE_TYPE, 0, {L"D;0x0;0xf003f;S-1-1-0", users, guests, admins, system}},
        {L"D:(A;;0x1;;;WD)(D;;0x2;;;WD)(A;;0x1;;;BU)(A;ID;0x4;;;WD)", 0, 0x13, {users, full, inherited}},
        // The unlock's entry carries the inherited flag, so granting it again leaves it among those kept.
        {L"D:(A;;0x1;;;BU)(A;OICIID;KA;;;WD)(A;ID;0x4;;;WD)(A;OICIID;0x1;;;WD)", 0, 0x13,
         {users, full, inherited, L"A;0x13;0x1;S-1-1-0"}},
        // Any other type only removes the account's explicit entries.
        {L"D:(A;;0x1;;;WD)(A;;0x1;;;BU)(D;;0x2;;;WD)(A;ID;0x4;;;WD)", 2, 0x13, {users, inherited}},
        {L"O:BA", 0, 0x13, {full}},  // a descriptor without a DACL at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old);
        EXPECT_EQ(Build(c.old, Everyone(c.type, c.flags)), c.expected);
    }
}

TEST_F(Dacl, ControlBitsCarryOver) {
    constexpr SECURITY_DESCRIPTOR_CONTROL kDaclBits =
        SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED | SE_DACL_AUTO_INHERIT_REQ;
    // Auto-inherited wins over protected and brings the request bit.
    const std::pair<const wchar_t*, SECURITY_DESCRIPTOR_CONTROL> cases[] = {
        {L"D:P(A;;0x1;;;BU)", SE_DACL_PROTECTED}, {L"D:PAI(A;;0x1;;;BU)", 0x500}, {L"D:(A;;0x1;;;BU)", 0}};
    for (const auto& [sddl, control] : cases) {
        Build(sddl, Everyone(0));
        EXPECT_EQ(DaclControl(built_.Get()) & kDaclBits, control) << sddl;
    }
}

// Without an old descriptor the new entry stands alone.
TEST_F(Dacl, TheAccountIsLookedUpAndItsSidClearedAgain) {
    AccountAce ace;
    ace.accountName = L"everyone";
    ace.accessMask = KEY_READ;
    ASSERT_TRUE(BuildDacl(nullptr, ace, built_));
    EXPECT_EQ(ace.sid, nullptr);
    EXPECT_EQ(DaclEntries(built_.Get()), (Strings{L"A;0x0;0x20019;S-1-1-0"}));

    ace.accountName = L"no such account here";
    EXPECT_FALSE(BuildDacl(nullptr, ace, built_));
    EXPECT_EQ(built_.Get(), nullptr);
    EXPECT_EQ(ace.sid, nullptr);
}

// The entry's layout shows in the lists above; here the refusal when the list is full.
TEST(AddAccountAce, AnEntryTheListHasNoRoomForIsRefused) {
    const host::UniqueLocalMemory sid = SidFromText(L"S-1-5-32-545");  // 16 bytes: an entry of 24
    alignas(4) BYTE buffer[32] = {};
    auto* acl = reinterpret_cast<PACL>(buffer);
    ASSERT_TRUE(InitializeAcl(acl, sizeof buffer, ACL_REVISION));
    ASSERT_TRUE(registry::AddAccountAce(acl, 1, 0x13, 0x12345678, sid.Get()));
    EXPECT_FALSE(registry::AddAccountAce(acl, 0, 0, 1, sid.Get()));
}

}  // namespace
