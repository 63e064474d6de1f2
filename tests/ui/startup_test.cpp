/*
 * Tests how the main window starts up: its fixed size and style, its menus, and the one text
 * translator window it opens. Other tests cover how help is routed: first to the browser launcher,
 * then to the viewer starter, and also through small shell scripts placed first on PATH under the
 * C locale. They also cover the help viewer window and its rewriting of image paths. The last
 * tests cover the warnings shown before the main window appears when the language list is
 * malformed or empty, or the services file is bad. Dialogs are answered through ui::expect and
 * recorded through ui::shown.
 */
#include "help_viewer/help_viewer.h"
#include "main/help.h"
#include "programs/Text/Tframe.h"
#include "programs/message_boxes.h"
#include "services/service_settings_file.h"
#include "ui/ui_support.h"

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/html/htmlwin.h>
#include <wx/msgdlg.h>

using namespace vandrel;

namespace
{
class Startup : public ui::WindowTest
{
protected:
    Startup() : WindowTest("startup") {}
    void close_all() { ui::close_all_windows(); }
};

// Returns the first top-level window that is a frame, or nullptr, without looking at any title.
frame* main_window_titled()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* f = dynamic_cast<frame*>(w))
            return f;
    return nullptr;
}
} // namespace

TEST_F(Startup, BuildsTheFixedMainWindowWithOneTextTranslator)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    // The expected title includes a trailing space.
    EXPECT_EQ(main->GetTitle(), "Vandrel V1.0 ");
    // Only caption and system menu, with no resize border; equal size, minimum and maximum keep
    // the window fixed.
    EXPECT_EQ(main->GetWindowStyleFlag(), wxCAPTION | wxSYSTEM_MENU);
    EXPECT_EQ(main->GetSize(), wxSize(800, 600));
    EXPECT_EQ(main->GetMinSize(), wxSize(800, 600));
    EXPECT_EQ(main->GetMaxSize(), wxSize(800, 600));
    EXPECT_TRUE(main->IsShown());

    wxMenuBar* bar = main->GetMenuBar();
    // ASSERT stops the test so the label checks never index a shorter menu bar.
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(to_utf8(bar->GetMenuLabel(0)), "&البرامج");
    EXPECT_EQ(to_utf8(bar->GetMenuLabel(1)), "&المساعدة ");
    // Each tuple holds a command id, the expected label with its & mnemonic, and the help string.
    const std::tuple<int, const char*, const char*> items[] = {
        {5000, "&مترجم الملفات", "Program 1"},
        {5001, "&مترجم النصوص", "Program 2"},
        {5002, "&ترجمة الشاشة SubTitle", "Program 3"},
        {5003, "&خروج", "Exit"},
        {6000, "&طريقة الإستخدام", "Help"}};
    for (const auto& [id, label, help] : items)
    {
        wxMenuItem* item = bar->FindItem(id);
        // ASSERT stops this test before a null item would be dereferenced.
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(to_utf8(item->GetItemLabel()), label);
        EXPECT_EQ(to_utf8(item->GetHelp()), help);
    }

    const auto translators = ui::find_all<Tframe>(main);
    ASSERT_EQ(translators.size(), 1u);
    EXPECT_EQ(to_utf8(translators[0]->GetTitle()), "مترجم النصوص");
    EXPECT_GT(translators[0]->LangList->GetCount(), 5u);
    EXPECT_EQ(translators[0]->LangList->GetSelection(), 0);

    // A second choice of the command opens a second, independent window.
    ui::command(main, 5001);
    EXPECT_EQ(ui::find_all<Tframe>(main).size(), 2u);
}

TEST_F(Startup, HelpOpensInTheBrowserElseInTheProgramsOwnViewer)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    const std::string help =
        (std::filesystem::path(VANDREL_SOURCE_ROOT) / "ressources/help/help.htm").string();
    // The config is built over the fixture's directory, so its help_file differs from help above;
    // the menu command uses the config's path.
    AppConfig config = ui::make_config(dir.path, fake::settings_for(nullptr, nullptr));
    std::vector<std::string> launched, viewed;
    bool browser_starts = true;
    // The lambda captures browser_starts by reference, so setting it to false later changes the
    // launcher's answer.
    set_browser_launcher(
        [&](const std::string& path)
        {
            launched.push_back(path);
            return browser_starts;
        });
    set_viewer_starter([&](const std::string& path) { viewed.push_back(path); });
    ui::command(main, 6000);
    // The launcher returned true here, so the viewer starter was never called.
    EXPECT_EQ(launched, std::vector<std::string>{config.paths.help_file});
    EXPECT_TRUE(viewed.empty());

    // No browser: the page goes to the viewer.
    browser_starts = false;
    // With the launcher returning false, open_help passes the page on to the viewer starter.
    open_help(help);
    EXPECT_EQ(viewed, std::vector<std::string>{help});

    // The desktop's own opener, started but with no browser behind it: the viewer too. Both
    // get the page's path as its own bytes, Arabic letters included, even in a "C" locale.
    const test::TempDir bin("no_browser");
    // The Arabic file name puts non-ASCII bytes into the path, which must survive the "C" locale
    // set below.
    const std::string page = (bin / "مساعدة.htm").string();
    // Each stand-in keeps its argument in <itself>.got, renamed into place once written.
    const std::string keep =
        "#!/bin/sh\nprintf %s \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.got\"\n";
    // This script exits with 3 after recording its argument, so the opener counts as having no
    // browser behind it.
    test::write_file(bin / "xdg-open", keep + "exit 3\n");
    test::write_file(bin / "viewer", keep);
    for (const char* program : {"xdg-open", "viewer"})
        std::filesystem::permissions(bin / program, std::filesystem::perms::owner_all);
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    // getenv returns null when PATH is unset, so an empty string is kept instead.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.path.string() + ":" + path).c_str(), 1);
    // With no launcher set, open_help has to go through the opener found on PATH, which is now the
    // script above.
    set_browser_launcher(nullptr);
    open_help(page);
    // The count reaches 2 because the first page was viewed at the earlier open_help call.
    EXPECT_TRUE(ui::wait_until([&] { return viewed.size() == 2; }, 3000));
    EXPECT_EQ(viewed.back(), page);
    EXPECT_EQ(ui::read_file((bin / "xdg-open.got").string()), page);
    EXPECT_GT(start_help_viewer((bin / "viewer").string(), page), 0);
    EXPECT_TRUE(ui::wait_until([&] { return std::filesystem::exists(bin / "viewer.got"); }, 3000));
    EXPECT_EQ(ui::read_file((bin / "viewer.got").string()), page);
    // Every check above is an EXPECT, so these restoring lines always run; the launcher goes back
    // to one that always returns true.
    std::setlocale(LC_ALL, locale.c_str());
    ::setenv("PATH", path.c_str(), 1);
    set_browser_launcher([](const std::string&) { return true; });
    set_viewer_starter(nullptr);
}

TEST_F(Startup, HelpViewerShowsThePageRightToLeftWithItsPictures)
{
    const std::string help =
        (std::filesystem::path(VANDREL_SOURCE_ROOT) / "ressources/help/help.htm").string();
    // Allocated with new because a wx window frees itself through Destroy, not delete.
    auto* viewer = new HelpViewer(help);
    viewer->Show();
    EXPECT_EQ(viewer->GetLayoutDirection(), wxLayout_RightToLeft);
    EXPECT_NE(to_utf8(viewer->page->ToText()).find("طريقة استخدام برنامج Vandrel"),
              std::string::npos);
    // A relative src gets the base directory prefixed; an http address and an absolute path are
    // left unchanged.
    EXPECT_EQ(help_page_for_viewer("<img src=\"help_files/a.png\"> <img src=\"http://e/b\">", "/x"),
              "<img src=\"/x/help_files/a.png\"> <img src=\"http://e/b\">");
    EXPECT_EQ(help_page_for_viewer("<img src=\"/abs/a.png\">", "/x"), "<img src=\"/abs/a.png\">");
    viewer->Destroy();

    // The viewer's own program: its window maps, apart from this process.
    const long pid = start_help_viewer(VANDREL_HELP_VIEWER, help);
    ASSERT_GT(pid, 0);
    const auto mapped = []
    {
        // system returns 0 when the search finds a visible window of that class.
        return std::system("xdotool search --onlyvisible --class vandrel-help-viewer "
                           ">/dev/null 2>&1") == 0;
    };
    EXPECT_TRUE(ui::wait_until(mapped, 5000));
    ::kill(static_cast<pid_t>(pid), SIGTERM);
}

// An empty file, truncated JSON, and a byte-order mark before {} all give the "missing" message,
// while a plain {} gives the "empty" message in the next test.
TEST_F(Startup, MalformedListWarnsBeforeTheMainWindowShows)
{
    for (const char* bytes : {"", "{\"a\": ", "\xEF\xBB\xBF{}"})
    {
        ui::write_file(dir / "ressources/languages_codes/langs_t.json", bytes);
        bool main_hidden = false;
        ui::expect(
            [&](wxDialog*)
            {
                const frame* main = main_window_titled();
                main_hidden = main && !main->IsShown();
                return wxID_OK;
            });
        frame* main = start(fake::settings_for(nullptr, nullptr));
        // Exactly one dialog per pass, since finish_dialogs clears the record at the end of each
        // pass.
        ASSERT_EQ(ui::shown().size(), 1u) << bytes;
        EXPECT_EQ(ui::shown()[0].caption, "تنبيه");
        EXPECT_EQ(ui::shown()[0].message, "ملف أكواد اللغات غير موجود!");
        EXPECT_TRUE(main_hidden);
        EXPECT_EQ(ui::find_all<Tframe>(main).at(0)->LangList->GetCount(), 0u);
        // Windows are closed and the dialog script is reset before the next pass writes the next
        // file.
        close_all();
        ui::finish_dialogs();
    }
}

TEST_F(Startup, EmptyListWarnsAndStaysEmpty)
{
    ui::write_file(dir / "ressources/languages_codes/langs_t.json", "{}");
    ui::expect(ui::press(wxID_OK));
    frame* main = start(fake::settings_for(nullptr, nullptr));
    ASSERT_EQ(ui::shown().size(), 1u);
    EXPECT_EQ(ui::shown()[0].message, "ملف أكواد اللغات فارغ و لا يحتوي على أي بيانات");
    Tframe* t = ui::find_all<Tframe>(main).at(0);
    EXPECT_EQ(t->LangList->GetCount(), 0u);
    // With no entries, nothing can be selected, so the selection is wxNOT_FOUND rather than 0.
    EXPECT_EQ(t->LangList->GetSelection(), wxNOT_FOUND);
}

TEST_F(Startup, BadSettingsFileWarnsOnceAndStartsOnTheDefaults)
{
    // The second client gives version as the number 2, so the error names clients[1].
    ui::write_file(dir / "ressources/services.json",
                   R"({"transcript": {"clients": [{}, {"version": 2}]}})");
    // Loaded here so its error can go to start_program and its settings can be compared with the
    // defaults.
    const SettingsLoad load = load_service_settings(dir / "ressources/services.json");
    AppConfig config = ui::make_config(dir.path, fake::settings_for(nullptr, nullptr));
    config.services_file = (dir / "ressources/services.json").string();
    ui::expect(ui::press(wxID_OK));
    frame* main = start_program(config, load.error);
    ASSERT_EQ(ui::shown().size(), 1u);
    EXPECT_EQ(ui::shown()[0].caption, "تنبيه");
    const std::string& message = ui::shown()[0].message;
    // rfind with position 0 only matches at the start, so this checks that the message begins with
    // the text.
    EXPECT_EQ(message.rfind("تعذّر استعمال ملف إعدادات الخدمات", 0), 0u) << message;
    EXPECT_NE(message.find(config.services_file), std::string::npos);
    EXPECT_NE(message.find("transcript.clients[1].version` must be a string"), std::string::npos);
    EXPECT_EQ(service_settings_to_json(load.settings), service_settings_to_json({}));
    EXPECT_TRUE(main->IsShown());
}
