// An edit's text room from the GTK entry's style (padding and border) and its text area.
#include "EditTextRoom.h"

#include <gtk/gtk.h>

int EditWidthForText(const wxTextCtrl* edit, int textWidth) {
    GtkWidget* widget = edit->GetHandle();
    if (!GTK_IS_ENTRY(widget)) return edit->GetSizeFromTextSize(textWidth).x;
    // The style's sizes hold from the entry's creation on; its layout offsets only once shown.
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{};
    GtkBorder border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    return textWidth + padding.left + padding.right + border.left + border.right;
}

int EditTextRoom(const wxTextCtrl* edit) {
    GtkWidget* widget = edit->GetHandle();
    if (!GTK_IS_ENTRY(widget) || !gtk_widget_get_realized(widget)) return 0;
    GdkRectangle area{};
    gtk_entry_get_text_area(GTK_ENTRY(widget), &area);
    return area.width;
}
