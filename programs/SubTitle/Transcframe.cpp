#include "programs/SubTitle/Transcframe.h"

namespace vandrel
{

Transcframe::Transcframe(wxMDIParentFrame* parent, ServiceSettings settings)
    : ToolWindow(parent, wxString::FromUTF8("ترجمة الشاشة SubTitle")),
      settings_(std::move(settings))
{
    st1 = add_heading(
        wxString::FromUTF8(
            "مرحبا بكم في برنامج 'ترجمة الشاشة'،ضـع رابـط الفـيديـو هـنا ثم إضغط أنتر :"),
        wxPoint(100, 100), 20);
    tc1 = new wxTextCtrl(panel, 2, wxEmptyString, wxPoint(200, 140), wxSize(350, 30),
                         wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    Original_bt =
        new wxButton(panel, wxID_ANY, wxString::FromUTF8("حفظ الترجمة بكل التفاصيل في ملف"),
                     wxPoint(450, 220), wxSize(200, 30));
    Text_bt = new wxButton(panel, wxID_ANY, wxString::FromUTF8("حفظ النص فقط في ملف "),
                           wxPoint(100, 220), wxSize(150, 30));
}

} // namespace vandrel
