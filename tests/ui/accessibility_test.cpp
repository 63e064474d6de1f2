// What a screen reader and a keyboard user meet: each box an alert that holds its message,
// every control named, the add dialog's buttons where its table puts them, the rename
// prompt confirmed by Enter, menus without shortcut marks.

#include "main/frame.h"
#include "programs/Files/Fframe.h"
#include "programs/SubTitle/Transcframe.h"
#include "programs/Text/Tframe.h"
#include "programs/add_language_dialog.h"
#include "programs/gtk_details.h"
#include "programs/language_list_box.h"
#include "programs/message_boxes.h"
#include "ui/ui_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

using namespace vandrel;

namespace
{
class Accessibility : public ui::WindowTest
{
protected:
    Accessibility() : WindowTest("accessibility") {}
};

/// What assistive technology reads of a control: its inner widget's accessible object.
AtkObject* accessible_of(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if (GTK_IS_SCROLLED_WINDOW(widget) && gtk_bin_get_child(GTK_BIN(widget)))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return gtk_widget_get_accessible(widget);
}

std::string name_of(AtkObject* o)
{
    const char* name = atk_object_get_name(o);
    return name ? name : "";
}

/// Every accessible under o, o included, in order.
void walk(AtkObject* o, const std::function<void(AtkObject*)>& visit)
{
    visit(o);
    for (int i = 0; i < atk_object_get_n_accessible_children(o); ++i)
        if (AtkObject* child = atk_object_ref_accessible_child(o, i))
        {
            walk(child, visit);
            g_object_unref(child);
        }
}

/// What a native box showed, read once it is on screen.
struct SeenBox
{
    AtkRole role = ATK_ROLE_INVALID;
    std::string name;
    std::vector<std::string> labels, buttons;
    bool right_to_left = false, selectable = false;
    wxPoint centre;
};

/// Answers the next native box with response once it is on screen and finished, and keeps
/// what it showed. Keep it alive until the box has returned.
class NativeBoxAnswer : public wxTimer
{
public:
    NativeBoxAnswer(int response, SeenBox& seen) : response_(response), seen_(seen) { Start(20); }
    void Notify() override
    {
        // A native box is no window of the toolkit's list: look among GTK's own.
        GList* windows = gtk_window_list_toplevels();
        GtkWidget* widget = nullptr;
        for (GList* l = windows; l; l = l->next)
            if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)) &&
                gtk_widget_get_direction(GTK_WIDGET(l->data)) == GTK_TEXT_DIR_RTL)
                widget = GTK_WIDGET(l->data);
        g_list_free(windows);
        if (widget)
        {
            Stop();
            AtkObject* box = gtk_widget_get_accessible(widget);
            seen_.role = atk_object_get_role(box);
            seen_.name = name_of(box);
            walk(box,
                 [&](AtkObject* o)
                 {
                     if (atk_object_get_role(o) == ATK_ROLE_LABEL && !name_of(o).empty())
                         seen_.labels.push_back(name_of(o));
                     if (atk_object_get_role(o) == ATK_ROLE_PUSH_BUTTON)
                         seen_.buttons.push_back(name_of(o));
                 });
            seen_.right_to_left = true;
            GList* labels = gtk_container_get_children(
                GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(widget))));
            for (GList* l = labels; l; l = l->next)
                if (GTK_IS_LABEL(l->data))
                    seen_.selectable = gtk_label_get_selectable(GTK_LABEL(l->data));
            g_list_free(labels);
            int x = 0, y = 0, width = 0, height = 0;
            gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
            gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
            seen_.centre = wxPoint(x + width / 2, y + height / 2);
            gtk_dialog_response(GTK_DIALOG(widget), response_);
            return;
        }
    }

private:
    int response_;
    SeenBox& seen_;
};
} // namespace

TEST_F(Accessibility, EachBoxIsAnAlertHoldingItsMessageWithArabicButtons)
{
    const wxPoint screen =
        wxDisplay(0u).GetClientArea().GetPosition() + wxDisplay(0u).GetClientArea().GetSize() / 2;
    struct Case
    {
        std::function<void()> show;
        int response;
        std::string message;
        std::vector<std::string> buttons;
        std::string caption; ///< what the alert is announced by
    };
    bool answered_yes = true;
    const Case cases[] = {
        {[] { show_warning(wxString::FromUTF8("نص التنبيه")); },
         GTK_RESPONSE_OK,
         "نص التنبيه",
         {"موافق"},
         "تنبيه"},
        // A caption drawn with a kashida is announced without it.
        {[] { show_box(wxString::FromUTF8("رابط"), wxString::FromUTF8("تنـبيـه")); },
         GTK_RESPONSE_OK,
         "رابط",
         {"موافق"},
         "تنبيه"},
        {[&] { answered_yes = ask_yes_no(wxString::FromUTF8("سؤال؟"), "Confirmation"); },
         GTK_RESPONSE_NO,
         "سؤال؟",
         {"لا", "نعم"},
         "Confirmation"},
    };
    for (const auto& c : cases)
    {
        SeenBox seen;
        ui::expect(ui::press(wxID_NONE)); // the hook lets the real box through
        NativeBoxAnswer answer(c.response, seen);
        c.show();
        EXPECT_EQ(seen.role, ATK_ROLE_ALERT) << c.message;
        EXPECT_EQ(seen.name, c.caption) << c.message;
        EXPECT_NE(std::find(seen.labels.begin(), seen.labels.end(), c.message), seen.labels.end())
            << c.message;
        std::sort(seen.buttons.begin(), seen.buttons.end());
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_TRUE(seen.right_to_left);
        EXPECT_TRUE(seen.selectable);
        EXPECT_LE(std::abs(seen.centre.x - screen.x), 2) << c.message;
        EXPECT_LE(std::abs(seen.centre.y - screen.y), 2) << c.message;
        ui::finish_dialogs();
    }
    EXPECT_FALSE(answered_yes);
}

TEST_F(Accessibility, EveryControlIsNamedByWhatIntroducesIt)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    ui::command(main, kFileTranslatorId);
    ui::command(main, kSubtitleId);
    auto* text = ui::find_all<Tframe>(main).at(0);
    auto* files = ui::find_all<Fframe>(main).at(0);
    auto* subtitles = ui::find_all<Transcframe>(main).at(0);
    // Named as spoken: without blanks at the ends, nor the kashida that stretches a drawn word.
    const auto stripped = [](const wxStaticText* label)
    { return to_utf8(speakable(label->GetLabel())); };
    EXPECT_EQ(name_of(accessible_of(text->LangList)), stripped(text->Lang_st));
    EXPECT_EQ(name_of(accessible_of(text->tc1)), stripped(text->st1));
    EXPECT_EQ(name_of(accessible_of(text->tc2)), stripped(text->st2));
    EXPECT_EQ(name_of(accessible_of(files->LangList)), stripped(files->Lang_st));
    EXPECT_EQ(name_of(accessible_of(subtitles->tc1)), stripped(subtitles->st1));

    const auto lists = dir / "ressources/languages_codes";
    AddLanguageDialog dialog(text,
                             TranslatorPaths{lists / "langs_codes.json", lists / "langs_t.json"});
    EXPECT_EQ(name_of(accessible_of(dialog.languages)), stripped(dialog.st1));
    EXPECT_EQ(name_of(accessible_of(dialog.languages)), "إختر لغة:");
    EXPECT_EQ(name_of(gtk_widget_get_accessible(dialog.st1->GetHandle())), "إختر لغة:");
    EXPECT_EQ(to_utf8(dialog.st1->GetLabel()), "إخـتـر لـغـة:"); // drawn as given
    // A dialog of ours is announced as one, not as a frame; the list's menu by its list.
    EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(dialog.GetHandle())), ATK_ROLE_DIALOG);
    EXPECT_EQ(name_of(gtk_widget_get_accessible(text->contextMenu->m_menu)),
              stripped(text->Lang_st));
    // And no control of any of them goes unnamed.
    for (wxWindow* root : std::initializer_list<wxWindow*>{text, files, subtitles, &dialog})
        for (auto* control : ui::find_all<wxControl>(root))
            EXPECT_FALSE(name_of(accessible_of(control)).empty())
                << control->GetClassInfo()->GetClassName() << " in " << root->GetName();
}

TEST_F(Accessibility, TheAddDialogsButtonsStandWhereItsTableSays)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    auto* text = ui::find_all<Tframe>(main).at(0);
    const auto lists = dir / "ressources/languages_codes";
    AddLanguageDialog dialog(text,
                             TranslatorPaths{lists / "langs_codes.json", lists / "langs_t.json"});
    dialog.Show();
    EXPECT_EQ(dialog.btnAdd->GetPosition(), wxPoint(150, 210));
    EXPECT_EQ(dialog.btnCancel->GetPosition(), wxPoint(50, 210));
    EXPECT_EQ(dialog.languages->GetPosition(), wxPoint(100, 40));
    EXPECT_EQ(dialog.languages->GetSize(), wxSize(100, 150));
    EXPECT_EQ(dialog.st1->GetPosition(), wxPoint(120, 20));
    // Add reads first, at the right, as in the translator windows.
    EXPECT_GT(dialog.btnAdd->GetScreenPosition().x, dialog.btnCancel->GetScreenPosition().x);
    dialog.Hide();
}

TEST_F(Accessibility, EnterConfirmsTheRenamePrompt)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    (void)main;
    bool single_line = false;
    AtkRole prompt_role = ATK_ROLE_INVALID;
    std::string field_name, selection;
    ui::expect(
        [&](wxDialog* d)
        {
            auto* prompt = dynamic_cast<wxTextEntryDialog*>(d);
            if (!prompt)
                return static_cast<int>(wxID_CANCEL);
            d->CallAfter(
                [&, d]
                {
                    auto* field = dynamic_cast<wxTextCtrl*>(d->FindWindow(3000));
                    if (!field)
                        for (auto* t : ui::find_all<wxTextCtrl>(d))
                            field = t;
                    single_line = field && !field->IsMultiLine();
                    prompt_role = atk_object_get_role(gtk_widget_get_accessible(d->GetHandle()));
                    field_name = name_of(accessible_of(field));
                    AtkObject* a = accessible_of(field);
                    if (ATK_IS_TEXT(a))
                    {
                        int start = 0, end = 0;
                        gchar* selected = atk_text_get_selection(ATK_TEXT(a), 0, &start, &end);
                        selection = selected ? selected : "";
                        g_free(selected);
                    }
                    field->SetValue("new name");
                    field->SetFocus();
                    field->SetInsertionPointEnd();
                    wxUIActionSimulator().Char(WXK_RETURN);
                });
            return static_cast<int>(wxID_NONE); // show it, and type into it
        });
    const wxString typed =
        ask_text(wxString::FromUTF8("الاسم الجديد:"), "Rename", wxString::FromUTF8("العربية"));
    EXPECT_TRUE(single_line);
    EXPECT_EQ(typed, "new name");
    EXPECT_EQ(prompt_role, ATK_ROLE_DIALOG);
    EXPECT_EQ(field_name, "الاسم الجديد:"); // a name of its own
    EXPECT_EQ(selection, "العربية");        // the old name selected whole
}

TEST_F(Accessibility, MenusShowTheirLabelsWithoutShortcutMarks)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    for (const int id : {kFileTranslatorId, kTextTranslatorId, kSubtitleId, kExitId})
    {
        GtkWidget* item = main->GetMenuBar()->FindItem(id)->GetMenuItem();
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
        ASSERT_TRUE(GTK_IS_ACCEL_LABEL(label)) << id;
        EXPECT_EQ(gtk_accel_label_get_accel_width(GTK_ACCEL_LABEL(label)), 0u) << id;
        EXPECT_EQ(name_of(gtk_widget_get_accessible(item)).find("-/-"), std::string::npos) << id;
    }
}

TEST_F(Accessibility, TheKeyboardReachesTheControlsAndTheContextMenu)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    auto* text = ui::find_all<Tframe>(main).at(0);
    main->Raise();
    text->LangList->SetFocus();
    ui::wait_until([&] { return wxWindow::FindFocus() == text->LangList; });
    // Tab walks the table's controls: the list, the input, the result, then the row of
    // window tabs, and back to the list.
    std::vector<wxWindow*> walked;
    for (int i = 0; i < 4; ++i)
    {
        wxWindow* before = wxWindow::FindFocus();
        wxUIActionSimulator().Char(WXK_TAB);
        ui::wait_until([&] { return wxWindow::FindFocus() != before; });
        walked.push_back(wxWindow::FindFocus());
    }
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked[0], text->tc1);
    EXPECT_EQ(walked[1], text->tc2);
    EXPECT_EQ(walked[3], text->LangList);

    // Shift+F10 and the menu key open the list's context menu.
    int opened = 0;
    text->Bind(wxEVT_MENU_OPEN,
               [&](wxMenuEvent& e)
               {
                   ++opened;
                   e.Skip();
               });
    for (const bool shift_f10 : {true, false})
    {
        text->LangList->SetFocus();
        ui::wait_until([&] { return wxWindow::FindFocus() == text->LangList; });
        const auto closer = ui::close_popup_soon();
        const int before = opened;
        if (shift_f10)
            wxUIActionSimulator().Char(WXK_F10, wxMOD_SHIFT);
        else
            wxUIActionSimulator().Char(WXK_MENU);
        ui::wait_until([&] { return opened > before; });
        EXPECT_EQ(opened, before + 1) << (shift_f10 ? "Shift+F10" : "menu key");
    }
}

TEST_F(Accessibility, AListHoldingTheWholeCatalogueShowsItsNames)
{
    frame* main = start(fake::settings_for(nullptr, nullptr));
    auto* text = ui::find_all<Tframe>(main).at(0);
    text->LangList->Clear();
    fill_list_box(text->LangList,
                  read_language_list(dir / "ressources/languages_codes/langs_codes.json"));
    ASSERT_GT(text->LangList->GetCount(), 200u);
    main->Raise();
    for (int i = 0; i < 20; ++i)
        wxYield();
    // Nothing is scrolled out of view to one side: the entries start at the list's right
    // edge, their reading edge, and end within it.
    GtkWidget* scrolled = text->LangList->GetHandle();
    GtkWidget* tree = gtk_bin_get_child(GTK_BIN(scrolled));
    GtkAdjustment* across = gtk_scrollable_get_hadjustment(GTK_SCROLLABLE(tree));
    EXPECT_LE(gtk_adjustment_get_upper(across), gtk_adjustment_get_page_size(across) + 1);
    GtkAllocation shown;
    gtk_widget_get_allocation(tree, &shown);
    for (int row : {0, 100, 200})
    {
        GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
        GdkRectangle cell;
        gtk_tree_view_get_cell_area(GTK_TREE_VIEW(tree), path,
                                    gtk_tree_view_get_column(GTK_TREE_VIEW(tree), 0), &cell);
        gtk_tree_path_free(path);
        EXPECT_GE(cell.x, 0) << row;
        EXPECT_LE(cell.x + cell.width, shown.width) << row;
        EXPECT_GT(cell.width, shown.width / 2) << row;
    }
}

TEST_F(Accessibility, TheResultSaysWhichEngineTranslatedIt)
{
    fake::Translator google;
    google.mode = fake::Translator::Mode::BlockedBoth;
    fake::Engines engines;
    ServiceSettings settings = fake::settings_for(&google, nullptr);
    settings.translate.engines = {EngineSettings{}, engines.deepl("good-key-0001:fx")};
    auto* text = ui::find_all<Tframe>(start(settings)).at(0);
    text->LangList->SetSelection(0); // العربية -> ar
    text->tc1->SetValue("Hello");
    ui::press_enter(text->tc1);
    // Google refused: DeepL answered, and the field says so to the eye and the ear.
    EXPECT_EQ(to_utf8(text->tc2->GetValue()), "deepl:Hello");
    ASSERT_NE(text->tc2->GetToolTip(), nullptr);
    EXPECT_EQ(to_utf8(text->tc2->GetToolTip()->GetTip()), "ترجمه محرّك DeepL");
    const char* description = atk_object_get_description(accessible_of(text->tc2));
    EXPECT_STREQ(description, "ترجمه محرّك DeepL");
    EXPECT_EQ(ui::clipboard_from_other_process(), "deepl:Hello");
}
