#include "common/text_file.h"
#include "formats/language_lists.h"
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
#include <thread>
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

TEST(SpecialTargets, LinksAreFollowedAndFifosAndDevicesWrittenInto)
{
    test::TempDir tmp{"special_targets"};
    const fs::path real = tmp.path / "real.txt";
    test::write_file(real, "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link, absolute or relative, and a chain of two: the file at its end is replaced with
    // its permissions kept, and every link stays a link.
    fs::create_symlink(real, tmp.path / "abs");
    fs::create_symlink("real.txt", tmp.path / "rel");
    fs::create_symlink("rel", tmp.path / "chain");
    for (const char* name : {"abs", "rel", "chain"})
    {
        write_file_atomic(tmp.path / name, name);
        EXPECT_TRUE(fs::is_symlink(tmp.path / name)) << name;
        EXPECT_EQ(test::read_file(real), name);
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    // A dangling link makes its target.
    fs::create_symlink("new.txt", tmp.path / "dangling");
    write_file_atomic(tmp.path / "dangling", "made");
    EXPECT_EQ(test::read_file(tmp.path / "new.txt"), "made");
    EXPECT_TRUE(fs::is_symlink(tmp.path / "dangling"));
    // No temporary file is left behind by any of them.
    EXPECT_EQ(entries(tmp.path), 6u);

    // A FIFO's reader gets the bytes, and the FIFO stays.
    const fs::path fifo = tmp.path / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read_back;
    std::thread reader([&] { read_back = test::read_file(fifo); });
    write_file_atomic(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(read_back, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));

    // /dev/null stays the system's device.
    write_file_atomic("/dev/null", "nothing");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // A folder is refused with a clear reason, and stays a folder.
    try
    {
        write_file_atomic(tmp.path, "x");
        ADD_FAILURE();
    }
    catch (const FileError& e)
    {
        EXPECT_NE(std::string(e.what()).find("it is a folder"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(tmp.path));
}
