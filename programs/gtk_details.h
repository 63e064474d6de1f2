#pragma once
/// What the toolkit does on GTK that the program must undo or finish: stock shortcuts on
/// stock identifiers, the direction of menus, the labels of the file chooser's buttons.

#include <initializer_list>
#include <wx/string.h>

class wxFrame;
class wxWindow;
class wxMenuBar;
class wxFileDialog;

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

/// Names control for assistive technology: the widget that holds its text or its rows,
/// inside the scroll pane that the toolkit wraps around a list or a multi-line field.
void name_for_screen_readers(wxWindow* control, const wxString& name);

/// Finishes a native message box once GTK has built it: right to left, its text selectable,
/// the focus on its default button, and moved to the centre of the screen. False while the
/// box is not built yet.
bool finish_message_box(wxWindow* box);

/// The labels of a file dialog's two buttons.
void label_file_dialog_buttons(wxFileDialog* dialog, const wxString& accept,
                               const wxString& cancel);

} // namespace vandrel
