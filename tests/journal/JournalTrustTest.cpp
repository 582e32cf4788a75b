// Trust in the journal's folders: the descriptor they are made with, the check of a folder's
// descriptor, and what the journal does with folders that fail it or claim a future start. Wine
// keeps no folder descriptors, so planted folders are given their descriptors through the seam.
#include "journal/FolderTrust.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <cstring>
#include <set>
#include <string>

#include "host/UniqueHandle.h"
#include "journal/JournalFolder.h"
#include "journal/SddlBytes.h"
#include "journal/RunJournal.h"
#include "registry/cRegistry.h"
#include "repairs/StepExecutor.h"
#include "support/RecordingMessageBoxes.h"
#include "support/RecordingRunHost.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"

namespace tarvo::journal {
namespace {

host::ByteArray SidBytes(const wchar_t* text) {
    PSID sid = nullptr;
    EXPECT_TRUE(ConvertStringSidToSidW(text, &sid));
    const host::UniqueLocalMemory owned(sid);
    const auto* first = static_cast<const BYTE*>(sid);
    return host::ByteArray(first, first + GetLengthSid(sid));
}

TEST(FolderTrust, ADescriptorIsTrustedOnlyWhenNobodyElseCanChangeTheFolder) {
    const struct {
        const wchar_t* sddl;
        const wchar_t* distrust;  // the start of the reason; "" trusted
    } cases[] = {
        {L"O:BAG:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", L""},
        {L"O:SYD:(A;;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;OICI;0x1200a9;;;WD)", L""},  // read only
        {L"O:S-1-5-21-1-2-3-1000D:(A;;FA;;;S-1-5-21-1-2-3-1000)", L""},            // the elevated account running
        {L"O:BAD:(A;OICIIO;FA;;;CO)(D;;FA;;;WD)", L""},  // creator owner of what admins make; a denial
        {L"O:BAG:SYD:", L""},                            // an empty access list: nobody but its owner
        {L"O:BUD:(A;;FA;;;BA)", L"it is owned by S-1-5-32-545"},
        {L"O:S-1-5-21-9-9-9-1001D:(A;;FA;;;BA)", L"it is owned by S-1-5-21-9-9-9-1001"},
        {L"O:BAG:SY", L"it has no access list"},
        // ProgramData's own entry for users: create files and folders.
        {L"O:SYD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;CI;0x100116;;;BU)", L"it lets S-1-5-32-545 change it"},
        {L"O:BAD:(A;;0x4;;;BU)", L"it lets S-1-5-32-545"},        // append data
        {L"O:BAD:(A;;0x10000;;;AU)", L"it lets S-1-5-11"},        // delete
        {L"O:BAD:(A;;WD;;;WD)", L"it lets S-1-1-0"},              // change permissions
        {L"O:BAD:(A;;WO;;;WD)", L"it lets S-1-1-0"},              // take ownership
        {L"O:BAD:(A;;GW;;;WD)", L"it lets S-1-1-0"},
        {L"O:BAD:(A;OICIIO;FA;;;BU)", L"it lets S-1-5-32-545"},  // passed on to the run's files
    };
    for (const auto& c : cases) {
        const std::wstring distrust = DescriptorDistrust(Sddl(c.sddl), SidBytes(L"S-1-5-21-1-2-3-1000"));
        EXPECT_TRUE(std::wstring(c.distrust).empty() ? distrust.empty() : distrust.starts_with(c.distrust))
            << distrust << L" for " << c.sddl;
    }
}

TEST(FolderTrust, AnAllowEntryOfAnotherKindOrATruncatedDescriptorIsNotTrusted) {
    host::ByteArray descriptor = Sddl(L"O:BAD:(A;;FA;;;WD)");
    SECURITY_DESCRIPTOR_RELATIVE header{};
    std::memcpy(&header, descriptor.data(), sizeof header);
    descriptor[header.Dacl + sizeof(ACL)] = ACCESS_ALLOWED_CALLBACK_ACE_TYPE;  // the same layout, a condition added
    EXPECT_NE(DescriptorDistrust(descriptor, {}), L"");

    descriptor = Sddl(L"O:BAG:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)");
    for (const std::size_t keep : {std::size_t{0}, std::size_t{8}, std::size_t{20}, descriptor.size() - 1}) {
        const host::ByteArray cut(descriptor.begin(), descriptor.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_FALSE(WellFormedDescriptor(cut)) << keep;
        EXPECT_EQ(DescriptorDistrust(cut, {}), L"its security descriptor cannot be read");
    }
}

TEST(FolderTrust, TheJournalsFoldersAreProtectedAndReadBackTrusted) {
    const host::ByteArray& made = ProtectedFolderDescriptor();
    EXPECT_EQ(DescriptorDistrust(made, {}), L"");  // trusted without the running account
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(const_cast<BYTE*>(made.data()), &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED);  // nothing inherited from ProgramData

    testing::TempFolder temp;
    const std::wstring folder = temp.Path() + L"\\Journal";
    ASSERT_TRUE(SystemFolderTrust().MakeProtected(folder));
    EXPECT_EQ(SystemFolderTrust().Distrust(folder), L"");  // read back with GetNamedSecurityInfoW
    EXPECT_FALSE(SystemFolderTrust().MakeProtected(folder));  // a folder found is never taken as made
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(SystemFolderTrust().Distrust(temp.MakeFile(L"file", 1)), L"it is not a folder");
}

// A journal root whose listed folders the seam calls planted: owned by Users.
class PlantedFolders : public ::testing::Test {
protected:
    FolderTrust trust_{[this](const std::wstring& folder, host::ByteArray& descriptor) {
        descriptor = planted_.contains(folder) ? Sddl(L"O:BUD:(A;OICI;FA;;;BU)") : ProtectedFolderDescriptor();
        return DWORD{ERROR_SUCCESS};
    }};
    testing::TempFolder temp_;
    std::wstring root_ = temp_.MakeFolder(L"Journal");
    std::set<std::wstring> planted_;

    // A run folder with a manifest started at `id`'s time; `reversible` adds a value change undo could put back.
    std::wstring WriteRun(const std::wstring& id, bool reversible) {
        const std::wstring folder = temp_.MakeFolder(L"Journal\\" + id);
        std::wstring started = id.substr(0, 4) + L"-" + id.substr(4, 2) + L"-" + id.substr(6, 2) + L" " + id.substr(9, 2) + L":" +
                               id.substr(11, 2) + L":" + id.substr(13, 2) + L" UTC";
        std::string text = R"({"journal":2,"run":")" + std::string(id.begin(), id.end()) + R"(","started":")" +
                           std::string(started.begin(), started.end()) + "\"}\r\n";
        if (reversible) {
            text += R"({"change":1,"kind":"value","root":"HKLM","key":"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System","name":"DisableTaskMgr","before":"absent"})"
                    "\r\n";
        }
        EXPECT_TRUE(WriteWholeFile(folder + L"\\" + kManifestName, host::ByteArray(text.begin(), text.end())));
        return folder;
    }
    static std::wstring Minute(int minute) { return L"20261207T00" + std::wstring(minute < 10 ? L"0" : L"") + std::to_wstring(minute) + L"00Z"; }
    bool Exists(const std::wstring& folder) const { return GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(PlantedFolders, NeitherAnUntrustedARefusedNorAFutureRunIsChosenDeletedOrCounted) {
    for (int minute = 0; minute <= 20; ++minute) WriteRun(Minute(minute), true);
    const std::wstring untrusted = WriteRun(L"20261207T003000Z", true);
    planted_.insert(untrusted);
    const std::wstring refused = WriteRun(Minute(25), true);
    ASSERT_TRUE(WriteWholeFile(refused + L"\\" + kManifestName, {'{', 'x', '\r', '\n'}));
    std::vector<std::wstring> future;
    for (int year = 2090; year < 2110; ++year) future.push_back(WriteRun(std::to_wstring(year) + L"0101T000000Z", true));

    const std::optional<JournaledRun> last = LastRun(root_, nullptr, trust_);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->id, Minute(20));

    PruneRuns(root_, kRunsKept, L"", trust_);
    EXPECT_FALSE(Exists(root_ + L"\\" + Minute(0)));  // the one real run beyond twenty
    for (int minute = 1; minute <= 20; ++minute) EXPECT_TRUE(Exists(root_ + L"\\" + Minute(minute))) << minute;
    EXPECT_TRUE(Exists(untrusted) && Exists(refused));
    for (const std::wstring& folder : future) EXPECT_TRUE(Exists(folder));

    const std::vector<JournaledRun> runs = ListRuns(root_, nullptr, trust_);
    const auto listed = [&](const std::wstring& id) {
        return *std::find_if(runs.begin(), runs.end(), [&](const JournaledRun& run) { return run.id == id; });
    };
    EXPECT_EQ(listed(L"20261207T003000Z").distrust, L"it is owned by S-1-5-32-545");
    EXPECT_EQ(listed(L"20261207T003000Z").started, L"");  // nothing of it was read
    EXPECT_TRUE(listed(L"20900101T000000Z").distrust.starts_with(L"it claims to start in the future"));
    // Oldest first; a run of which nothing was read takes its start from its folder's name.
    std::vector<std::wstring> ids;
    for (const JournaledRun& run : runs) ids.push_back(run.id);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST_F(PlantedFolders, RunsThatChangedNothingNeitherStayNorPushOutOneThatDid) {
    const std::wstring real = WriteRun(Minute(0), true);
    const std::wstring commandsOnly = WriteRun(Minute(1), false);
    SYSTEMTIME time{};
    GetSystemTime(&time);
    for (int run = 0; run < kRunsKept + 5; ++run) {
        RunJournal journal(root_, time, trust_);
        ASSERT_FALSE(journal.Failed()) << journal.Failure();
        journal.NoteOption(6);
    }
    EXPECT_TRUE(Exists(real));
    EXPECT_FALSE(Exists(commandsOnly));
    EXPECT_EQ(ListRuns(root_, nullptr, trust_).size(), 1u);
}

TEST_F(PlantedFolders, AnUntrustedRootIsSetAsideWithWhatItHoldsAndANewOneMade) {
    const std::wstring plantedRun = WriteRun(Minute(3), true);
    planted_.insert(root_);
    EXPECT_EQ(RootDistrust(root_, trust_), L"it is owned by S-1-5-32-545");
    EXPECT_TRUE(ListRuns(root_, nullptr, trust_).empty());
    EXPECT_FALSE(LastRun(root_, nullptr, trust_));

    SYSTEMTIME time{};
    GetSystemTime(&time);
    planted_.clear();  // the new root the journal makes is its own
    const FolderTrust plantedRoot([this, root = root_](const std::wstring& folder, host::ByteArray& descriptor) {
        const bool isOld = folder == root && Exists(root + L"\\" + Minute(3));
        descriptor = isOld ? Sddl(L"O:BUD:(A;OICI;FA;;;BU)") : ProtectedFolderDescriptor();
        return DWORD{ERROR_SUCCESS};
    });
    RunJournal journal(root_, time, plantedRoot);
    ASSERT_FALSE(journal.Failed()) << journal.Failure();
    EXPECT_TRUE(journal.SetAside().starts_with(root_ + L".untrusted-"));
    EXPECT_TRUE(Exists(journal.SetAside() + L"\\" + Minute(3) + L"\\" + kManifestName));  // never deleted
    EXPECT_FALSE(Exists(plantedRun));
    EXPECT_TRUE(journal.Folder().starts_with(root_ + L"\\"));

    // The run says so once, with its first change.
    const testing::RegistrySandbox sandbox;
    testing::RecordingRunHost host;
    testing::RecordingMessageBoxes boxes;
    registry::cRegistry registry(boxes);
    repairs::RunContext context{host, registry, temp_.Path(), nullptr, &journal};
    constexpr auto user = registry::RegistryRoot::CurrentUser;
    constexpr repairs::RepairStep steps[] = {repairs::SetNumber(user, L"Software\\T", L"A", 1),
                                             repairs::SetNumber(user, L"Software\\T", L"B", 2)};
    repairs::StepExecutor(context).RunGroup(repairs::RepairGroup{L"Two changes", steps});
    EXPECT_EQ(host.trace, std::vector<std::wstring>{L"log The journal folder was not trusted: it was set aside as " +
                                                    journal.SetAside() + L" and a new one made."});
}

TEST_F(PlantedFolders, ARunIsFoundOnlyByAFolderNameOfTheJournals) {
    WriteRun(Minute(4), true);
    temp_.MakeFolder(L"Journal\\other");
    temp_.MakeFile(L"Journal\\20261207T000800Z", 1);  // a file with a run's name is no run
    EXPECT_FALSE(FindRun(root_, L"20261207T000800Z", nullptr, trust_));
    EXPECT_TRUE(FindRun(root_, Minute(4), nullptr, trust_));
    for (const wchar_t* id : {L"", L"other", L"..\\Journal\\20261207T000400Z", L"20261207T000400Z\\..", L"C:\\20261207T000400Z"}) {
        EXPECT_FALSE(FindRun(root_, id, nullptr, trust_)) << std::wstring(id).size();
    }
}

// Links inside an old run folder, made by tests/journal/prune-links.sh on the Unix side of Wine (Wine
// makes no links itself). TARVO_LINK_FIXTURE names the journal root; the script checks afterwards
// that the targets outside it are untouched.
TEST(PruneWithLinks, RemovesNothingALinkPointsTo) {
    wchar_t root[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"TARVO_LINK_FIXTURE", root, MAX_PATH)) GTEST_SKIP() << "run through prune-links.sh";
    const std::wstring target = std::wstring(root) + L"\\..\\target";
    EXPECT_EQ(ReadRun(std::wstring(root) + L"\\20200101T000100Z").refusal, L"the manifest cannot be read as a plain file");
    PruneRuns(root, kRunsKept, L"");
    EXPECT_NE(GetFileAttributesW((target + L"\\keep.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW((target + L"\\inner\\keep.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW((target + L"\\secret.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace tarvo::journal
