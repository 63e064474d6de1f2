/*
 * Works beneath wxWidgets on the GTK widgets it builds, to finish what the program needs: stock
 * accelerators taken off, right-to-left layout for menus, lists and message boxes, focus handed
 * back, and accessible names, roles and descriptions for screen readers. Every text given to ATK
 * passes through speakable first. inner_widget finds the widget that holds a list's rows or a
 * field's text, since a control's handle can be the scroll pane around it. Most functions return
 * without effect when a handle, accessible object or monitor is null.
 */
#include "programs/gtk_details.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace vandrel
{

void remove_stock_shortcuts(wxFrame* frame, std::initializer_list<int> ids)
{
    GtkWidget* window = frame->GetHandle();
    if (!window)
        return;
    // GTK's own stock shortcuts, which are not all the toolkit's (Ctrl+W for close).
    const std::pair<int, guint> stock[] = {{wxID_OPEN, GDK_KEY_o}, {wxID_CLOSE, GDK_KEY_w},
                                           {wxID_NEW, GDK_KEY_n},  {wxID_SAVE, GDK_KEY_s},
                                           {wxID_EXIT, GDK_KEY_q}, {wxID_PRINT, GDK_KEY_p}};
    // For each requested identifier that has a stock key, the Ctrl+key binding is disconnected
    // from every accel group attached to the window; identifiers not in the table are passed over.
    for (const int id : ids)
        for (const auto& [stock_id, key] : stock)
            if (stock_id == id)
                for (GSList* g = gtk_accel_groups_from_object(G_OBJECT(window)); g; g = g->next)
                    gtk_accel_group_disconnect_key(GTK_ACCEL_GROUP(g->data), key, GDK_CONTROL_MASK);
}

void set_menus_right_to_left(wxMenuBar* bar)
{
    // The bar's own direction goes through wxWidgets, while each menu's GTK widget is set
    // directly; a menu without one is skipped.
    bar->SetLayoutDirection(wxLayout_RightToLeft);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (GtkWidget* menu = bar->GetMenu(i)->m_menu)
            gtk_widget_set_direction(menu, GTK_TEXT_DIR_RTL);
}

namespace
{
/// A list's entries fit its width: cut short at their end with an ellipsis rather than
/// scrolled sideways, where a right-to-left list would show the blank left part of a wide
/// column and no names.
void fit_entries_to_width(GtkWidget* tree)
{
    // With horizontal scrolling NEVER, the tree view's width follows the scroll pane, so
    // ellipsizing can cut the entries; vertical scrolling stays automatic.
    if (GtkWidget* scrolled = gtk_widget_get_parent(tree);
        scrolled && GTK_IS_SCROLLED_WINDOW(scrolled))
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                       GTK_POLICY_AUTOMATIC);
    for (guint c = 0; c < gtk_tree_view_get_n_columns(GTK_TREE_VIEW(tree)); ++c)
    {
        GtkTreeViewColumn* column =
            gtk_tree_view_get_column(GTK_TREE_VIEW(tree), static_cast<int>(c));
        // Expanded columns share out the spare width, so the text cells fill the list before they
        // are cut short.
        gtk_tree_view_column_set_expand(column, TRUE);
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
        for (GList* l = cells; l; l = l->next)
            if (GTK_IS_CELL_RENDERER_TEXT(l->data))
                g_object_set(l->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
        // The list returned by gtk_cell_layout_get_cells belongs to the caller; only the list is
        // freed, not the renderers in it.
        g_list_free(cells);
    }
}

/// Sets the direction of the views that hold text (a list box's tree view), leaving the
/// scrolled window and its scroll bars as they are.
void right_to_left_tree(GtkWidget* widget, gpointer)
{
    if (GTK_IS_TREE_VIEW(widget))
        fit_entries_to_width(widget);
    // Only tree views and labels change direction; the containers between them are walked through
    // but keep theirs, so the scroll bars stay on their side.
    if (GTK_IS_TREE_VIEW(widget) || GTK_IS_LABEL(widget))
        gtk_widget_set_direction(widget, GTK_TEXT_DIR_RTL);
    // gtk_container_forall also visits internal children, which gtk_container_foreach would leave
    // out.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), right_to_left_tree, nullptr);
}
} // namespace

void set_right_to_left(wxWindow* control)
{
    if (GtkWidget* widget = control->GetHandle())
        right_to_left_tree(widget, nullptr);
}

void skip_theme_animations()
{
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-enable-animations", FALSE, nullptr);
}

void realize_now(wxFrame* frame)
{
    // Realizing creates the GDK window without mapping it, so code that needs it can run before
    // the frame is shown.
    if (GtkWidget* window = frame->GetHandle())
        gtk_widget_realize(window);
}

void remove_shortcut_marks(wxMenuBar* bar, std::initializer_list<int> ids)
{
    // Clearing the accel closure empties the shortcut text shown by the item's GtkAccelLabel; an
    // item that is not found, or that has no such label, is passed over.
    for (const int id : ids)
        if (wxMenuItem* item = bar->FindItem(id))
            if (GtkWidget* widget = item->GetMenuItem(); widget && GTK_IS_BIN(widget))
                if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
                    label && GTK_IS_ACCEL_LABEL(label))
                    gtk_accel_label_set_accel_closure(GTK_ACCEL_LABEL(label), nullptr);
}

wxString speakable(const wxString& text)
{
    wxString out = text;
    // Every kashida goes, wherever it stands, so "مـرحبا" becomes "مرحبا"; blanks at both ends are
    // then stripped.
    out.Replace(wxString(wxUniChar(0x0640)), wxString());
    return out.Strip(wxString::both);
}

namespace
{
/// The widget that holds a control's text or rows: inside the scroll pane that the toolkit
/// wraps around a list or a multi-line field.
GtkWidget* inner_widget(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    // A scrolled window's child holds the rows or the text; any other handle, or a scroll pane
    // with no child, is used as it is.
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        if (GtkWidget* inner = gtk_bin_get_child(GTK_BIN(widget)))
            return inner;
    return widget;
}
} // namespace

void name_for_screen_readers(wxWindow* control, const wxString& name)
{
    GtkWidget* widget = inner_widget(control);
    if (!widget)
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_set_name(accessible, speakable(name).utf8_str());
}

void describe_for_screen_readers(wxWindow* control, const wxString& description)
{
    GtkWidget* widget = inner_widget(control);
    if (!widget)
        return;
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        atk_object_set_description(accessible, speakable(description).utf8_str());
}

void name_labels_for_screen_readers(wxWindow* root)
{
    for (wxWindow* child : root->GetChildren())
    {
        // Only static texts and buttons are considered, and only when their label holds a kashida;
        // every other widget keeps its accessible name. The recursion still walks every child,
        // whether it matched or not.
        const bool labelled = dynamic_cast<wxStaticText*>(child) != nullptr ||
                              dynamic_cast<wxButton*>(child) != nullptr;
        if (labelled && child->GetLabel().Find(wxUniChar(0x0640)) != wxNOT_FOUND)
            if (GtkWidget* widget = child->GetHandle())
                if (AtkObject* accessible = gtk_widget_get_accessible(widget))
                    atk_object_set_name(accessible, speakable(child->GetLabel()).utf8_str());
        name_labels_for_screen_readers(child);
    }
}

void give_focus_back(wxWindow* control)
{
    GtkWidget* widget = inner_widget(control);
    if (!widget)
        return;
    // Presenting the top-level window first makes the focus land in the active window.
    if (GtkWidget* top = gtk_widget_get_toplevel(widget); top && GTK_IS_WINDOW(top))
        gtk_window_present(GTK_WINDOW(top));
    // The focus is set on the GTK side first, then wxWidgets' SetFocus brings the toolkit's own
    // record into step.
    gtk_widget_grab_focus(widget);
    control->SetFocus();
}

void give_focus_later(wxWindow* control, unsigned ms)
{
    // The weak reference lives on the heap for the timeout, turns null if the window is destroyed
    // first, and is deleted by the callback on its single run.
    auto* target = new wxWeakRef<wxWindow>(control);
    g_timeout_add(
        ms,
        [](gpointer data) -> gboolean
        {
            auto* ref = static_cast<wxWeakRef<wxWindow>*>(data);
            // Nothing is done when the control is gone or not shown on screen.
            if (*ref && (*ref)->IsShownOnScreen())
                give_focus_back(ref->get());
            delete ref;
            // G_SOURCE_REMOVE makes the timeout fire only once.
            return G_SOURCE_REMOVE;
        },
        target);
}

void speak_as_dialog(wxWindow* window)
{
    if (GtkWidget* widget = window->GetHandle())
        if (AtkObject* accessible = gtk_widget_get_accessible(widget))
            atk_object_set_role(accessible, ATK_ROLE_DIALOG);
}

void name_menu_for_screen_readers(wxMenu* menu, const wxString& name)
{
    if (GtkWidget* widget = menu->m_menu)
        if (AtkObject* accessible = gtk_widget_get_accessible(widget))
            atk_object_set_name(accessible, speakable(name).utf8_str());
}

namespace
{
void right_to_left_all(GtkWidget* widget, gpointer)
{
    // Unlike right_to_left_tree, every widget in the subtree turns, containers included.
    gtk_widget_set_direction(widget, GTK_TEXT_DIR_RTL);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), right_to_left_all, nullptr);
}

void selectable_labels(GtkWidget* widget, gpointer)
{
    if (GTK_IS_LABEL(widget))
    {
        gtk_label_set_selectable(GTK_LABEL(widget), TRUE);
        gtk_widget_set_can_focus(widget, FALSE); // the focus stays on the buttons
    }
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), selectable_labels, nullptr);
}
} // namespace

bool finish_message_box(wxWindow* box)
{
    GtkWidget* widget = box->GetHandle();
    // Until the handle is a mapped GtkMessageDialog nothing is changed and false is returned, so a
    // caller can try again later.
    if (!widget || !GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_mapped(widget))
        return false;
    right_to_left_all(widget, nullptr);
    // The alert is announced by its caption, not by GTK's English name of its kind.
    if (AtkObject* accessible = gtk_widget_get_accessible(widget))
        if (const char* title = gtk_window_get_title(GTK_WINDOW(widget)))
            atk_object_set_name(accessible, speakable(wxString::FromUTF8(title)).utf8_str());
    // Only the labels of the message area become selectable; the title and the buttons are left
    // untouched.
    selectable_labels(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(widget)), nullptr);
    if (GtkWidget* button = gtk_window_get_default_widget(GTK_WINDOW(widget)))
        gtk_widget_grab_focus(button);
    // Centred on the screen's work area, whatever the window manager chose.
    GdkDisplay* display = gtk_widget_get_display(widget);
    // Falls back to the first monitor when no primary one is set; with no monitor at all, the box
    // stays where it is.
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor)
    {
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        int width = 0, height = 0;
        gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
        // On a 1920 by 1050 work area at (0, 30), a 400 by 150 box goes to x = (1920 − 400) / 2 =
        // 760 and y = 30 + (1050 − 150) / 2 = 480.
        gtk_window_move(GTK_WINDOW(widget), area.x + (area.width - width) / 2,
                        area.y + (area.height - height) / 2);
    }
    return true;
}

void label_file_dialog_buttons(wxFileDialog* dialog, const wxString& accept, const wxString& cancel)
{
    GtkWidget* widget = dialog->GetHandle();
    if (!widget || !GTK_IS_DIALOG(widget))
        return;
    // Buttons are found by their response codes, so only the ACCEPT and CANCEL buttons are
    // relabelled; a dialog that lacks one is left as it is.
    const std::pair<int, const wxString*> buttons[] = {{GTK_RESPONSE_ACCEPT, &accept},
                                                       {GTK_RESPONSE_CANCEL, &cancel}};
    for (const auto& [response, label] : buttons)
        if (GtkWidget* b = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), response))
            gtk_button_set_label(GTK_BUTTON(b), label->utf8_str());
}

} // namespace vandrel
