#pragma once
/// The subtitle window: a video link in, the video's transcript fetched and exported.

#include "net/service_settings.h"
#include "programs/tool_window.h"

#include <wx/button.h>
#include <wx/textctrl.h>

namespace vandrel
{

class Transcframe : public ToolWindow
{
public:
    Transcframe(wxMDIParentFrame* parent, ServiceSettings settings);

    wxStaticText* st1;
    wxTextCtrl* tc1;
    wxButton* Original_bt;
    wxButton* Text_bt;

private:
    const ServiceSettings settings_;
};

} // namespace vandrel
