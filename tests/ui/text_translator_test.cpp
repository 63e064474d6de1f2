#include "programs/Text/Tframe.h"
#include "programs/message_boxes.h"
#include "ui/ui_support.h"

#include <gtest/gtest.h>

using namespace vandrel;
using Mode = fake::Translator::Mode;

namespace
{
class TextTranslator : public ui::WindowTest
{
protected:
    TextTranslator() : WindowTest("text") {}

    Tframe* open(const ServiceSettings& services)
    {
        return ui::find_all<Tframe>(start(services)).at(0);
    }

    static void enter(Tframe* t) { ui::send_enter(t->tc1); }

    fake::Translator service;
};

const char* kOffline = "هذا الجهاز غير متصل بالأنترنت حاليا، تأكَّد من اتصالِكَ بالإنترنِت";
} // namespace

TEST_F(TextTranslator, EnterTranslatesShowsAndCopies)
{
    Tframe* t = open(fake::settings_for(&service, nullptr));
    EXPECT_EQ(t->GetWindowStyleFlag() & (wxCAPTION | wxSYSTEM_MENU), wxCAPTION | wxSYSTEM_MENU);
    EXPECT_EQ(t->tc1->GetId(), 2);
    EXPECT_EQ(t->tc1->GetPosition(), wxPoint(430, 220));
    EXPECT_EQ(t->tc2->GetSize(), wxSize(280, 250));
    EXPECT_TRUE(t->tc2->HasFlag(wxTE_READONLY));
    // The 16-point heading is sized from its own font, so it shows whole.
    EXPECT_GE(t->Lang_st->GetSize().x, t->Lang_st->GetTextExtent(t->Lang_st->GetLabel()).x);

    t->LangList->SetSelection(0); // العربية -> ar
    t->tc1->SetValue("Hello world.\nHow are you?");
    ui::press_enter(t->tc1);

    EXPECT_EQ(to_utf8(t->tc2->GetValue()), "مرحبا بالعالم.\nكيف حالك؟");
    EXPECT_EQ(to_utf8(t->st2->GetLabel()), "النص المترجم و قد تمّ نسخه في الحافظة أيضا :");
    EXPECT_EQ(t->tc1->GetValue(), "");
    // The focus moves to the result once a screen reader has taken in the new text.
    ui::wait_until([&] { return wxWindow::FindFocus() == t->tc2; });
    EXPECT_EQ(wxWindow::FindFocus(), t->tc2);
    EXPECT_EQ(t->SelectedCode, "ar");
    EXPECT_EQ(ui::clipboard_from_other_process(), "مرحبا بالعالم.\nكيف حالك؟");

    // An empty input is still sent.
    enter(t);
    EXPECT_EQ(service.server.requests().back().param("q"), "");
}

TEST_F(TextTranslator, FailedTranslationLeavesEveryField)
{
    Tframe* t = open(fake::settings_for(&service, nullptr));
    service.mode = Mode::ServerError;
    t->tc1->SetValue("keep me");
    enter(t);
    EXPECT_EQ(t->tc1->GetValue(), "keep me");
    EXPECT_EQ(t->tc2->GetValue(), "");
    EXPECT_EQ(to_utf8(t->st2->GetLabel()), "هنا سيتمّ عرض النص المترجم :");
    // Pressing Enter again repeats the request.
    service.mode = Mode::Normal;
    enter(t);
    EXPECT_EQ(t->tc1->GetValue(), "");
    EXPECT_EQ(to_utf8(t->tc2->GetValue()), "ar:keep me");
}

TEST_F(TextTranslator, AfterARunOfBlocksTheNextTranslationWorks)
{
    Tframe* t = open(fake::settings_for(&service, nullptr));
    service.mode = Mode::BlockedBoth; // every shape, for a while
    for (int i = 0; i < 2; ++i)
    {
        t->tc1->SetValue("blocked");
        enter(t);
        EXPECT_EQ(t->tc2->GetValue(), "");
    }
    // The block is lifted: the same run, with every shape remembered as blocked, gets through.
    service.mode = Mode::Normal;
    service.set_blocked_clients({});
    enter(t);
    EXPECT_EQ(to_utf8(t->tc2->GetValue()), "ar:blocked");
}

TEST_F(TextTranslator, OfflineWarnsAndStillTries)
{
    Tframe* t = open(fake::settings_for(&service, nullptr, false));
    t->tc1->SetValue("Hello");
    ui::expect(ui::press(wxID_OK));
    enter(t);
    ASSERT_EQ(ui::shown().size(), 1u);
    EXPECT_EQ(ui::shown()[0].caption, "تنبيه");
    EXPECT_EQ(ui::shown()[0].message, kOffline);
    // The translation service itself still answers here, so the attempt goes through.
    EXPECT_EQ(to_utf8(t->tc2->GetValue()), "ar:Hello");

    // With the service unreachable too, the attempt fails and the fields stay.
    ui::finish_dialogs();
    Tframe* lone = open(fake::settings_for(nullptr, nullptr, false));
    lone->tc1->SetValue("Hello");
    ui::expect(ui::press(wxID_OK));
    enter(lone);
    EXPECT_EQ(lone->tc1->GetValue(), "Hello");
    EXPECT_EQ(lone->tc2->GetValue(), "");
}

TEST_F(TextTranslator, NothingSelectedTranslatesNothing)
{
    Tframe* t = open(fake::settings_for(&service, nullptr));
    t->LangList->SetSelection(wxNOT_FOUND);
    t->tc1->SetValue("Hello");
    service.server.clear_requests();
    enter(t);
    EXPECT_EQ(t->tc1->GetValue(), "Hello");
    for (const auto& r : service.server.requests())
        EXPECT_NE(r.path, "/translate_a/single");
}
