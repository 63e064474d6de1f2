#include "common/text_file.h"
#include "programs/language_lists.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vandrel;

namespace
{

LanguageList big_list(const std::string& prefix, int n)
{
    LanguageList list;
    for (int i = 0; i < n; ++i)
        list.push_back({prefix + " اللغة رقم " + std::to_string(i), "c" + std::to_string(i)});
    return list;
}

/// Runs body in a child process; true when it exits with status 0.
template <class F> bool in_child(F body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::size_t entries(const fs::path& dir)
{
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

class SaveFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        write_language_list(file, old_list);
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    test::TempDir tmp{"save_faults"};
    fs::path dir = tmp.path / "lists";
    fs::path file = dir / "langs_t.json";
    LanguageList old_list = big_list("old", 20);
};
} // namespace

TEST_F(SaveFaults, DiskFullLeavesTheOldFileWhole)
{
    const std::string before = test::read_file(file);
    // The file size limit makes writes fail as a full disk does.
    EXPECT_TRUE(in_child(
        [&]
        {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{512, 512};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try
            {
                write_language_list(file, big_list("new", 200));
            }
            catch (const FileError&)
            {
                try
                {
                    write_file_atomic(dir / "out.txt", std::string(4096, 'x'));
                }
                catch (const FileError&)
                {
                    return true;
                }
            }
            return false;
        }));
    EXPECT_EQ(test::read_file(file), before);
    EXPECT_EQ(entries(dir), 1u); // no temporary file and no half output left behind
}

TEST_F(SaveFaults, ReadOnlyFolderLeavesTheOldFileWhole)
{
    const std::string before = test::read_file(file);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec | fs::perms::group_read |
                             fs::perms::group_exec);
    EXPECT_TRUE(in_child(
        [&]
        {
            // Permissions do not bind root: write as nobody.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return false;
            try
            {
                write_language_list(file, big_list("new", 3));
            }
            catch (const FileError&)
            {
                return true;
            }
            return false;
        }));
    EXPECT_EQ(test::read_file(file), before);
}

TEST_F(SaveFaults, KilledMidSaveLeavesOldOrNewNeverHalf)
{
    const LanguageList a = big_list("a", 300), b = big_list("b", 300);
    const std::string form_a = format_language_list(a), form_b = format_language_list(b);
    write_language_list(file, a);
    std::mt19937 random(42);
    for (int round = 0; round < 150; ++round)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            for (int i = 0;; ++i)
                try
                {
                    write_language_list(file, i % 2 ? a : b);
                }
                catch (...)
                {
                }
        }
        ::usleep(200 + random() % 3000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = test::read_file(file);
        ASSERT_TRUE(now == form_a || now == form_b)
            << "round " << round << ": " << now.size() << " bytes";
    }
}
