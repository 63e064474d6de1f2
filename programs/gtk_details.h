#pragma once
/// What the toolkit does on GTK that the program must undo or finish: stock shortcuts on
/// stock identifiers, the direction of menus, the labels of the file chooser's buttons.

#include <initializer_list>
#include <wx/string.h>

class wxFrame;
class wxWindow;
class wxMenuBar;
class wxFileDialog;
class wxMenu;

namespace vandrel
{

/// Takes off the shortcuts GTK gives menu items whose identifiers are stock ones (open,
/// close, new, save): the program chose none.
void remove_stock_shortcuts(wxFrame* frame, std::initializer_list<int> ids);

/// The menu bar and each of its menus read right to left.
void set_menus_right_to_left(wxMenuBar* bar);

/// The control and every part of it read right to left (a list box's entries stand at the
/// right, cut short with an ellipsis where they are wider than the list), without moving it.
void set_right_to_left(wxWindow* control);

/// Turns off the theme's animations (a fade after the window maps, a slide on each tab):
/// nothing a user needs to see, and work at every start.
void skip_theme_animations();

/// Makes the window's toolkit widget exist before it is shown.
void realize_now(wxFrame* frame);

/// Takes the shortcut marks off the menu items of ids, whose shortcuts were removed, so that
/// they show (and a screen reader reads) their labels only.
void remove_shortcut_marks(wxMenuBar* bar, std::initializer_list<int> ids);

/// Text as a speech engine should get it: without the kashida (U+0640), which stretches a
/// drawn word and is read as a letter, and without blanks at its ends.
wxString speakable(const wxString& text);

/// Names control for assistive technology (as speakable text): the widget that holds its
/// text or its rows, inside the scroll pane that the toolkit wraps around a list or a
/// multi-line field.
void name_for_screen_readers(wxWindow* control, const wxString& name);

/// Sets the accessible description of control's inner widget: what a screen reader says
/// after its name when asked; empty for none.
void describe_for_screen_readers(wxWindow* control, const wxString& description);

/// Every label and button under root whose text holds a kashida gets its speakable text as
/// its accessible name; the drawn text keeps it.
void name_labels_for_screen_readers(wxWindow* root);

/// Gives control the keyboard focus again, its window brought to the front: straight to
/// GTK, since the toolkit may still believe the control has the focus that a held window or
/// a box took away.
void give_focus_back(wxWindow* control);

/// give_focus_back after ms milliseconds, once a screen reader has taken in what came
/// before (a change of text moves the caret, which it would otherwise take for the focus
/// arriving, and it then announces nothing); nothing when the control is gone by then.
void give_focus_later(wxWindow* control, unsigned ms);

/// A top-level window of our own that screen readers announce as a dialog, not a frame.
void speak_as_dialog(wxWindow* window);

/// Names a popup menu for assistive technology.
void name_menu_for_screen_readers(wxMenu* menu, const wxString& name);

/// Finishes a native message box once GTK has built it: right to left, its text selectable,
/// the focus on its default button, and moved to the centre of the screen. False while the
/// box is not built yet.
bool finish_message_box(wxWindow* box);

/// The labels of a file dialog's two buttons.
void label_file_dialog_buttons(wxFileDialog* dialog, const wxString& accept,
                               const wxString& cancel);

} // namespace vandrel
