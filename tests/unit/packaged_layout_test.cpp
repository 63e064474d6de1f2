/*
 * Tests PathResolver::packaged on a fake install: a shipped resource folder under a prefix, and a
 * home folder where the user's copy lives in Vandrel_Datas. SetUp writes a small shipped tree with
 * version 1.1, a hidden file, an empty folder and a file with 0640 rights. It also sends each log
 * line into lines, prefixed "I " or "E ". Every resolve() builds a new resolver, so each call acts
 * like a fresh start. The first run copies the tree, the same version leaves the user copy alone,
 * and an older version is moved aside and copied again. TearDown detaches the log sink.
 */
#include "paths/get_paths.h"
#include "paths/log.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace vandrel;

namespace
{

class PackagedLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::write_file(shipped / "version.txt", "1.1\n");
        test::write_file(shipped / "languages_codes/langs_t.json", "{\"a\": \"ar\"}");
        // A hidden file, which FirstRunCopiesEveryShippedFile expects to be copied like the
        // others.
        test::write_file(shipped / "help/help_files/.hidden", "h");
        test::write_file(shipped / "help/help.htm", "<html></html>");
        // An empty folder, which the copy is expected not to recreate.
        fs::create_directories(shipped / "empty");
        ::chmod((shipped / "help/help.htm").c_str(), 0640);
        set_log_sink([this](LogLevel level, const std::string& line)
                     { lines.push_back((level == LogLevel::Info ? "I " : "E ") + line); });
    }
    // Detaches the sink, whose lambda captures this fixture, before the fixture is destroyed.
    void TearDown() override { set_log_sink({}); }

    /// One start of the program: a new resolver, as a new process would have.
    std::string resolve(const std::string& rel = "ressources/languages_codes/langs_t.json")
    {
        PathResolver r = PathResolver::packaged(shipped, home);
        return resolve_logged(r, rel);
    }

    void set_user_version(const std::string& v) { test::write_file(data / "version.txt", v); }

    test::TempDir tmp{"packaged"};
    fs::path base = tmp.path;
    fs::path shipped = base / "prefix/share/vandrel/ressources";
    fs::path home = base / "home";
    fs::path data = home / "Vandrel_Datas";
    std::vector<std::string> lines;
};
} // namespace

TEST_F(PackagedLayout, FirstRunCopiesEveryShippedFile)
{
    // The path is resolved under the user's copy, not under the shipped folder.
    EXPECT_EQ(resolve(), (data / "ressources/languages_codes/langs_t.json").string());
    for (const char* rel : {"version.txt", "languages_codes/langs_t.json", "help/help.htm",
                            "help/help_files/.hidden"})
        EXPECT_EQ(test::read_file(data / "ressources" / rel), test::read_file(shipped / rel))
            << rel;
    EXPECT_FALSE(fs::exists(data / "ressources/empty"));
    EXPECT_EQ(test::read_file(data / "version.txt"), "1.1\n");
    EXPECT_EQ(fs::status(data / "ressources/help/help.htm").permissions(),
              fs::status(shipped / "help/help.htm").permissions());
    EXPECT_EQ(fs::last_write_time(data / "ressources/help/help.htm"),
              fs::last_write_time(shipped / "help/help.htm"));
    // One header line plus one "Copié" line for each of the four shipped files gives 5.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "I Première exécution - Installation des fichiers");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "I Copié: " + (shipped / "help/help.htm").string() + " -> " +
                            (data / "ressources/help/help.htm").string()),
              lines.end());

    // Second run of the same package: nothing copied, no info line.
    lines.clear();
    // A user's edit, which a second run of the same version must leave untouched.
    test::write_file(data / "ressources/languages_codes/langs_t.json", "{\"mine\": \"fr\"}");
    resolve();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(test::read_file(data / "ressources/languages_codes/langs_t.json"),
              "{\"mine\": \"fr\"}");

    // The parent of a resolved path is created; the file itself is not examined.
    EXPECT_EQ(resolve("ressources/new/folder/file.txt"),
              (data / "ressources/new/folder/file.txt").string());
    EXPECT_TRUE(fs::is_directory(data / "ressources/new/folder"));
}

TEST_F(PackagedLayout, VersionsCompareAsStrings)
{
    // An upgrade happens only when the user version sorts before the current one as text: "1.10"
    // sorts before "1.9", and "1" sorts before "1.0". The whitespace cases expect no upgrade, even
    // " \t1.1", which would sort before "1.1" if the leading blanks counted.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"1.9", "1.10", false}, // 1.10 sorts before 1.9: the user copy is newer
        {"1.1\r\n", "1.1", false}, {" \t1.1\u00A0", "1.1", false},
        {"1.0", "1.1", true},      {"1", "1.0", true}, // a prefix sorts first
        {"", "1.1", true},
    };
    for (const auto& [user, current, upgrade] : cases)
    {
        // Each case starts from an empty home, so only the version file written below exists.
        fs::remove_all(home);
        test::write_file(shipped / "version.txt", current);
        set_user_version(user);
        lines.clear();
        resolve();
        EXPECT_EQ(!lines.empty(), upgrade) << user << " vs " << current;
    }
}

TEST_F(PackagedLayout, UpgradeMovesTheOldCopyAside)
{
    set_user_version("1.0\n");
    test::write_file(data / "ressources/languages_codes/langs_t.json", "{\"mine\": \"fr\"}");
    resolve();
    // The backup folder is named after the old version.
    const fs::path backup = home / "Vandrel_Datas_backup_1.0";
    EXPECT_EQ(test::read_file(backup / "ressources/languages_codes/langs_t.json"),
              "{\"mine\": \"fr\"}");
    EXPECT_EQ(test::read_file(backup / "version.txt"), "1.0\n");
    EXPECT_EQ(test::read_file(data / "ressources/languages_codes/langs_t.json"), "{\"a\": \"ar\"}");
    EXPECT_EQ(test::read_file(data / "version.txt"), "1.1\n");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "I Mise à jour de 1.0 vers 1.1");
    EXPECT_EQ(lines[1], "I Backup créé: " + backup.string());
    EXPECT_EQ(lines[2].rfind("I Mis à jour: " + (data / "ressources").string(), 0), 0u);

    // The same old version again: the backup name is taken, the next free one is used.
    set_user_version("1.0");
    resolve();
    // Because the "_1.0" name already exists, "_2" is appended.
    EXPECT_TRUE(fs::exists(home / "Vandrel_Datas_backup_1.0_2/version.txt"));

    // An empty version names "Vandrel_Datas_backup_"; separators become "_".
    set_user_version("");
    resolve();
    EXPECT_TRUE(fs::exists(home / "Vandrel_Datas_backup_/version.txt"));
    set_user_version("../../x/1");
    resolve();
    // Every "/" in the version becomes "_", so the backup stays directly under home.
    EXPECT_TRUE(fs::exists(home / "Vandrel_Datas_backup_.._.._x_1/version.txt"));
}

TEST_F(PackagedLayout, CopyBrokenOffIsRedoneAndFailuresAreLogged)
{
    // A run that stopped during the copy left files but no version file.
    test::write_file(data / "ressources/help/help.htm", "half");
    // Without a version file the copy is done again, and the half-written file is overwritten.
    resolve();
    EXPECT_EQ(test::read_file(data / "ressources/help/help.htm"), "<html></html>");

    // A destination that cannot be written fails the resolution, logged and passed up.
    fs::remove_all(home);
    // Copying help.htm onto a folder must fail.
    fs::create_directories(data / "ressources/help/help.htm"); // a folder where a file goes
    lines.clear();
    EXPECT_THROW(resolve(), std::exception);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("E Erreur dans path_manager: ", 0), 0u) << lines.back();
    // The version file is written only after a successful copy, so the next start tries the copy
    // again.
    EXPECT_FALSE(fs::exists(data / "version.txt"));
}
