/*
 * Checks that each language heading is readable once the main window and its three tool windows
 * are open, and that starting them writes nothing to standard error. standard_error_of points
 * descriptor 2 at a temporary file while its action runs. drawn_faces lays the label's text out
 * through Pango to learn which font family each run is drawn in. expect_readable combines the
 * checks: the heading is wide enough for its text, lies within the page, uses the expected family,
 * is bold, and sits above its neighbour. A second test sends Ctrl+S, W, N and O and checks that
 * the windows, typed text and menu accelerators are unchanged.
 */
#include "programs/Files/Fframe.h"
#include "programs/SubTitle/Transcframe.h"
#include "programs/Text/Tframe.h"
#include "programs/add_language_dialog.h"
#include "programs/message_boxes.h"
#include "ui/ui_support.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <set>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/fontutil.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

using namespace vandrel;

namespace
{
class ArabicReader : public ui::WindowTest
{
protected:
    ArabicReader() : WindowTest("arabic") {}
};

/// What the process writes to its standard error while action runs.
template <class Action> std::string standard_error_of(Action action)
{
    // Flushing before the swap sends output buffered earlier to the real stream rather than into
    // the file.
    std::fflush(stderr);
    const test::TempDir dir("stderr");
    const std::string file = (dir / "err").string();
    // A duplicate of the original descriptor is kept so it can be put back after the action.
    const int saved = ::dup(2);
    // Once dup2 makes descriptor 2 refer to this file, fd is closed because it is no longer
    // needed.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
    action();
    // Flushed again so everything the action buffered reaches the file before descriptor 2 is
    // restored.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    return ui::read_file(file);
}

/// The families that GTK draws the label's text in, run by run.
std::set<std::string> drawn_faces(wxStaticText* label)
{
    // The layout gets the label's own widget context and font, so Pango makes the same font
    // fallback for Arabic script that the label does when drawn.
    PangoLayout* layout = gtk_widget_create_pango_layout(label->GetHandle(), nullptr);
    pango_layout_set_font_description(layout, label->GetFont().GetNativeFontInfo()->description);
    pango_layout_set_text(layout, label->GetLabel().utf8_str(), -1);
    std::set<std::string> faces;
    // Only the first line is walked, and each run there is a stretch of glyphs drawn in a single
    // font.
    for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next)
    {
        // pango_font_describe returns a new description owned by the caller; the family is copied
        // into the set before it is freed.
        PangoFontDescription* drawn =
            pango_font_describe(static_cast<PangoGlyphItem*>(run->data)->item->analysis.font);
        faces.insert(pango_font_description_get_family(drawn));
        pango_font_description_free(drawn);
    }
    g_object_unref(layout);
    return faces;
}

/// The heading is whole within the visible page and nothing stands over it.
void expect_readable(ToolWindow* window, wxStaticText* heading, wxWindow* below)
{
    const wxRect r = heading->GetRect();
    // A width at least the text extent means the label cannot clip its text.
    EXPECT_GE(r.width, heading->GetTextExtent(heading->GetLabel()).x);
    const int page = window->GetMDIParent()->GetClientWindow()->GetClientSize().x;
    EXPECT_LE(r.GetRight(), page) << to_utf8(heading->GetLabel());
    EXPECT_EQ(drawn_faces(heading).count("Noto Naskh Arabic"), 1u);
    EXPECT_EQ(heading->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_GE(heading->GetFont().GetPointSize(), 9);
    if (below)
    {
        // Strictly greater, so a control starting on the heading's last row counts as covering it.
        EXPECT_GT(below->GetRect().GetTop(), r.GetBottom()) << to_utf8(heading->GetLabel());
    }
}
} // namespace

TEST_F(ArabicReader, EveryHeadingWholeAndUncoveredAndStandardErrorClean)
{
    frame* main = nullptr;
    // Waiting for the queue to drain runs inside the redirection, so messages from handlers run
    // later are captured too.
    const std::string err = standard_error_of(
        [&]
        {
            main = start(fake::settings_for(nullptr, nullptr));
            ui::command(main, kFileTranslatorId);
            ui::command(main, kSubtitleId);
            ui::wait_until([] { return !wxTheApp->Pending(); }, 500);
        });
    EXPECT_EQ(err, "");
    // at(0) throws when the window is absent, which fails the test instead of dereferencing a
    // missing element.
    Tframe* text = ui::find_all<Tframe>(main).at(0);
    Fframe* files = ui::find_all<Fframe>(main).at(0);
    Transcframe* subtitles = ui::find_all<Transcframe>(main).at(0);
    expect_readable(text, text->Lang_st, text->LangList);
    expect_readable(files, files->Lang_st, files->LangList);
    expect_readable(subtitles, subtitles->st1, subtitles->tc1);
    // The list box keeps its bottom edge and its place across.
    EXPECT_EQ(text->LangList->GetRect().GetBottom(), 189);
    EXPECT_EQ(text->LangList->GetPosition().x, 350);
    for (wxButton* b :
         {files->Browse_bt, files->Translate_bt, subtitles->Original_bt, subtitles->Text_bt})
        EXPECT_GE(b->GetSize().x, b->GetBestSize().x) << to_utf8(b->GetLabel());
    // Right to left where the layout allows it; the tool panels keep their positions.
    EXPECT_EQ(main->GetMenuBar()->GetLayoutDirection(), wxLayout_RightToLeft);
    // tc1 stays at x 430 and tc2 at x 50, so the input stays on the right without depending on
    // mirroring.
    EXPECT_EQ(text->tc1->GetPosition(), wxPoint(430, 220));
    EXPECT_EQ(text->tc2->GetPosition(), wxPoint(50, 220));
}

TEST_F(ArabicReader, StockShortcutsDoNothing)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    Tframe* text = ui::find_all<Tframe>(main).at(0);
    text->tc1->ChangeValue("typed text");
    text->tc1->SetFocus();
    // Without this focus the keys would go elsewhere and the checks below would prove nothing.
    ASSERT_TRUE(ui::wait_until([&] { return wxWindow::FindFocus() == text->tc1; }));
    wxUIActionSimulator keys;
    for (const char key : {'s', 'w', 'n', 'o'})
    {
        keys.Char(key, wxMOD_CONTROL);
        ui::wait_until([] { return !wxTheApp->Pending(); }, 300);
    }
    // Nothing quit, nothing opened, nothing lost.
    EXPECT_TRUE(main->IsShown());
    EXPECT_EQ(ui::find_all<Tframe>(main).size(), 1u);
    EXPECT_TRUE(ui::find_all<Fframe>(main).empty());
    EXPECT_TRUE(ui::find_all<Transcframe>(main).empty());
    EXPECT_EQ(text->tc1->GetValue(), "typed text");
    // GetAccel returns null when an item has no accelerator.
    for (const int id : {kFileTranslatorId, kTextTranslatorId, kSubtitleId, kExitId})
        EXPECT_FALSE(main->GetMenuBar()->FindItem(id)->GetAccel()) << id;
}
