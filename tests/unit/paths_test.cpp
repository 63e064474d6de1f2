#include "paths/get_paths.h"
#include "paths/startup_paths.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using namespace vandrel;

TEST(DevelopmentLayout, JoinsUnderTheRootAndCreatesNothing)
{
    const test::TempDir tmp("dev_root");
    const fs::path root = tmp / "root";
    PathResolver resolver = PathResolver::development(root);
    EXPECT_EQ(resolver.resolve("ressources/help/help.htm"), root / "ressources/help/help.htm");
    EXPECT_FALSE(fs::exists(root));
}

TEST(DevelopmentLayout, RootHoldsPathsAndRessources)
{
    EXPECT_TRUE(fs::is_directory(development_root() / "paths"));
    EXPECT_TRUE(
        fs::is_regular_file(development_root() / "ressources/languages_codes/langs_t.json"));
}

TEST(LayoutDetection, ToldFromTheProgramsPlace)
{
    // Trees of their own, so that a program installed on this machine changes nothing.
    const test::TempDir tmp("layouts");
    const fs::path shipped = tmp / "prefix/share/vandrel/ressources";
    fs::create_directories(shipped);
    fs::create_directories(tmp / "bare/bin");
    EXPECT_EQ(shipped_resources_beside(tmp / "prefix/bin/vandrel"), shipped);
    EXPECT_TRUE(shipped_resources_beside(tmp / "bare/bin/vandrel").empty());
    EXPECT_TRUE(shipped_resources_beside(tmp / "prefix/libexec/vandrel").empty());
    EXPECT_TRUE(shipped_resources_beside(tmp / "build/vandrel").empty());
}

TEST(LayoutDetection, HelpViewerBesideTheProgramOrInItsLibexec)
{
    const test::TempDir tmp("viewer");
    const auto program = [](const fs::path& file, bool executable)
    {
        fs::create_directories(file.parent_path());
        test::write_file(file, "#!/bin/sh\n");
        fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read);
    };
    program(tmp / "build/vandrel-help-viewer", true);
    program(tmp / "prefix/libexec/vandrel/vandrel-help-viewer", true);
    program(tmp / "plain/libexec/vandrel/vandrel-help-viewer", false);
    fs::create_directories(tmp / "other/bin");
    EXPECT_EQ(help_viewer_beside(tmp / "build/vandrel"), tmp / "build/vandrel-help-viewer");
    EXPECT_EQ(help_viewer_beside(tmp / "prefix/bin/vandrel"),
              tmp / "prefix/libexec/vandrel/vandrel-help-viewer");
    EXPECT_TRUE(help_viewer_beside(tmp / "other/bin/vandrel").empty());
    EXPECT_TRUE(help_viewer_beside(tmp / "plain/bin/vandrel").empty()); // not executable
}

TEST(Startup, ResolvesSixPathsInOrder)
{
    std::vector<std::string> asked;
    const StartupPaths p = resolve_startup_paths(
        [&](std::string_view rel)
        {
            asked.emplace_back(rel);
            return "/root/" + std::string(rel);
        });
    const std::vector<std::string> expected = {"ressources/languages_codes/langs_codes.json",
                                               "ressources/languages_codes/langs_t.json",
                                               "ressources/languages_codes/langs_codes.json",
                                               "ressources/languages_codes/langs_f.json",
                                               "ressources/help/help.htm",
                                               "ressources/languages_codes/langs_t.json"};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(p.files.user_languages, "/root/ressources/languages_codes/langs_f.json");
    EXPECT_EQ(startup_lines(p),
              "Chemin du fichier d'aide: /root/ressources/help/help.htm\n"
              "Chemin du fichier de données: /root/ressources/languages_codes/langs_t.json\n");
}
