// tools/ensure-packages against stand-ins for dpkg-query, apt-get and sudo put first on the path.

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

const fs::path c_ensurePackages = fs::absolute(fs::path(ORV_SOURCE_DIR) / "tools" / "ensure-packages");

// Lines apt-get writes when another install holds a lock.
const char* const c_listsLock = "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)";
const char* const c_dpkgLock = "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)";

struct LockCase
{
    const char* name;
    const char* installed;   // what the stand-in dpkg-query reports
    // With 2, calls 1 and 2 fail with status 100 and call 3 is the first to get past the lock.
    int heldCalls;           // apt-get calls that report the lock before it is free
    const char* lockLine;    // what those calls write
    const char* otherError;  // written by every call once the lock is free, with status 100; null: success
    const char* waitSeconds; // ORV_APT_LOCK_WAIT_S
    int status;              // of the script
    // A free lock takes two calls, so two held ones make four. LockStays uses -1 because the
    // number of tries that fit into its wait depends on timing.
    int calls;               // apt-get calls in all; -1: more than one
    const char* says;        // on standard error, null: nothing checked
    // The lower bound shows that the script paused between tries, the upper one that it did not
    // sit out the whole wait.
    double minSeconds;
    double maxSeconds;
};

const LockCase c_lockCases[] = {
    {"AllInstalled", "install ok installed", 0, c_listsLock, nullptr, "30", 0, 0, nullptr, 0, 5},
    {"FreeLock", "not-installed", 0, c_listsLock, nullptr, "30", 0, 2, nullptr, 0, 5},
    {"ListsLockFreedInTime", "not-installed", 2, c_listsLock, nullptr, "30", 0, 4,
     "ensure-packages: waiting up to 30 s for the package lock (E: Could not get lock /var/lib/apt/lists/lock. "
     "It is held by process 4242 (apt-get))",
     1.9, 20},
    {"DpkgLockFreedInTime", "not-installed", 1, c_dpkgLock, nullptr, "30", 0, 3, "waiting up to 30 s", 0.9, 20},
    {"LockStays", "not-installed", 1000, c_listsLock, nullptr, "2", 100, -1,
     "ensure-packages: the package lock was still held after 2 s (apt-get update: E: Could not get lock "
     "/var/lib/apt/lists/lock. It is held by process 4242 (apt-get)); run again once that install has finished",
     1.0, 20},
    {"OtherFailureIsNotWaitedFor", "not-installed", 0, c_listsLock, "E: Unable to locate package nothing-like-it",
     "30", 100, 1, "E: Unable to locate package nothing-like-it", 0, 5},
};

class EnsurePackagesTest : public hrTest::Folder, public testing::WithParamInterface<LockCase>
{
protected:
    void Executable(const std::string& name, const std::string& text)
    {
        Write("bin/" + name, "#!/bin/sh\n" + text);
        fs::permissions(m_top / "bin" / name, fs::perms::owner_all);
    }

    // A file that is not there reads as empty text. AllInstalled relies on this: apt-get is never
    // called, so "calls" is never created and counts as zero lines.
    std::string Read(const std::string& name) const
    {
        std::ifstream file(m_top / name);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_P(EnsurePackagesTest, WaitsForAHeldLockThenInstallsOrNamesTheHolder)
{
    const LockCase& c = GetParam();
    const std::string top = m_top.string();
    Executable("dpkg-query", std::string("printf '%s' '") + c.installed + "'\n");
    Executable("sudo", "exec \"$@\"\n");
    // The line is added before the count is taken, so a call counts itself; with no held calls the
    // comparison below is 1 <= 0 and fails at once.
    std::string apt = "echo \"$*\" >>'" + top + "/calls'\n";
    apt += "calls=$(wc -l <'" + top + "/calls')\n";
    apt += "if [ \"$calls\" -le " + std::to_string(c.heldCalls) + " ]; then echo '" + c.lockLine + "' >&2; exit 100; fi\n";
    if (c.otherError != nullptr)
    {
        apt += std::string("echo '") + c.otherError + "' >&2; exit 100\n";
    }
    Executable("apt-get", apt);

    std::string command = "PATH='" + top + "/bin':\"$PATH\" ORV_APT_LOCK_WAIT_S=" + c.waitSeconds + " '" +
                          c_ensurePackages.string() + "' zlib1g-dev cmake >'" + top + "/out' 2>'" + top + "/err'";
    const auto started = std::chrono::steady_clock::now();
    const int result = std::system(command.c_str());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // std::system returns a wait status, whose exit code has a meaning only if the shell ended
    // normally.
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), c.status) << Read("err");
    EXPECT_GE(took, c.minSeconds);
    EXPECT_LE(took, c.maxSeconds);

    const std::string calls = Read("calls");
    const long made = std::count(calls.begin(), calls.end(), '\n');
    if (c.calls >= 0)
    {
        EXPECT_EQ(made, c.calls) << calls;
    }
    else
    {
        EXPECT_GT(made, 1) << calls;
    }
    // The calls > 0 test also keeps size() - 2 from wrapping on empty text. The search starts
    // before the final newline: in "a\nb\n" it finds index 1, which leaves "b\n".
    if (c.status == 0 && c.calls > 0)
    {
        // The last call installs both packages, letting apt wait for dpkg's lock as long as time is left.
        const std::string last = calls.substr(calls.rfind('\n', calls.size() - 2) + 1);
        EXPECT_NE(last.find("-o DPkg::Lock::Timeout="), std::string::npos) << last;
        EXPECT_NE(last.find("install -y -qq zlib1g-dev cmake"), std::string::npos) << last;
        EXPECT_NE(Read("out").find("installing: zlib1g-dev cmake"), std::string::npos);
    }
    if (c.says != nullptr)
    {
        EXPECT_NE(Read("err").find(c.says), std::string::npos) << Read("err");
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, EnsurePackagesTest, testing::ValuesIn(c_lockCases),
                         [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

} // namespace
